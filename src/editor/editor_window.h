// The controls of the editor window that the editor's commands and small windows share,
// named in one place.
#pragma once

#include "input_method/main_window_form.h"
#include "ui/runtime.h"

namespace lange::editor {

// The document: the editor window's text area.
inline ui::Control& TextArea(ui::Window& mainWindow) { return mainWindow.Get("大编辑框"); }

// The private copy store lives in the caption of a label that the text area covers, so it
// starts empty at every load of the window and goes with it.
inline ui::Control& SelectionStoreLabel(ui::Window& mainWindow) { return mainWindow.Get("标签10"); }

// The open editor window, from a window that serves it; nullptr when it is not open.
inline ui::Window* OpenMainWindow(ui::Runtime& runtime) {
  return runtime.FindWindow(input_method::kMainWindow);
}

}  // namespace lange::editor
