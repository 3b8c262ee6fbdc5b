// Registers the editor window's form and the input method's handlers with the runtime.
#include "input_method/input_method.h"
#include "input_method/main_window_form.h"

namespace lange::input_method {

void RegisterInputMethod(ui::Runtime& runtime) {
  runtime.RegisterForm(MainWindowForm());
  RegisterCandidatePanel(runtime);
  RegisterKeystrokes(runtime);
  RegisterRowClicks(runtime);
  RegisterInputControls(runtime);
}

}  // namespace lange::input_method
