// Keys typed into the text area. Not built yet: every key is let through.
#include "input_method/input_method.h"

namespace lange::input_method {

void RegisterKeystrokes(ui::Runtime& runtime) {
  runtime.RegisterHandler("OnEditorCharTyped",
                          [](ui::Window&, const ui::EventArgs&) { return ui::HandlerResult(); });
}

}  // namespace lange::input_method
