// The forms' font faces mapped to the CJK faces that the set-up scripts install.
#pragma once

#include <QFont>
#include <string>

#include "ui/types.h"

namespace lange::ui::qt {

// 宋体 and 新宋体 become the Song face AR PL UMing, 楷体_GB2312 the Kai face AR PL UKai;
// another face is asked for by its own name. `faceUtf8` empty: the default face.
QFont MappedFont(const std::string& faceUtf8);
// A form's font: face, character height in pixels, styles. Empty face and 0 pixels keep the
// default's.
QFont FontFor(const FontSpec& spec);
// The font of every control whose form names none: the Song face at 12 pixels.
QFont DefaultFont();
// What the font dialog gives back, as a form would name it (GBK face, pixel height).
FontSpec SpecFor(const QFont& font);

}  // namespace lange::ui::qt
