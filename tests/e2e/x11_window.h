// Asking an X window to close, as a window manager's close button does.
#pragma once

#include <string>

namespace lange::testing {

// Sends WM_DELETE_WINDOW to the window; false when the display cannot be opened.
bool AskWindowToClose(const std::string& display, unsigned long window);

}  // namespace lange::testing
