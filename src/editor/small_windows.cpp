// The find, colour, usage and about windows. Not built yet.
#include "editor/editor.h"

namespace lange::editor {

void RegisterSmallWindows(ui::Runtime&) {}

}  // namespace lange::editor
