// The X11 display check, in a file of its own because Xlib's macros clash with other headers.
#include "app/display_check.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace lange::app {

bool DisplayReachable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::string(platform).rfind("xcb", 0) != 0) {
    return true;  // offscreen, wayland, ...: Qt reports its own failures
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace lange::app
