// Whether the windows have a display to go on, asked before Qt would abort without one.
#pragma once

namespace lange::app {

// True when the Qt platform chosen is not the X11 one, or the X display can be opened.
bool DisplayReachable();

}  // namespace lange::app
