// The program's pictures, icons and cursors, drawn in code at the sizes the forms give.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <optional>
#include <string>

#include "ui/types.h"

namespace lange::ui::qt {

// A picture by the key a form names ("panel_face", "launcher_close", ...); a null pixmap for
// an unknown key.
QPixmap Picture(const std::string& key);
// The same picture with every pixel of `transparent` made see-through.
QPixmap PictureWithTransparency(const std::string& key, std::optional<Rgb> transparent);
// Image `number` of the toolbar's image list, 16 x 16 on white; white is its mask.
QPixmap ToolbarImage(int number);
// The character 岚 in red on a transparent ground.
QIcon ProgramIcon();
// A two-colour pointing hand, 32 x 32, its hot spot the tip of the index finger at 5, 0.
QCursor HandCursor();

}  // namespace lange::ui::qt
