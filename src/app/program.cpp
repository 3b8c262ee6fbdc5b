// Registers every window and handler of the program.
#include "app/program.h"

#include "editor/editor.h"
#include "input_method/input_method.h"
#include "self_code/self_code_manager.h"

namespace lange::app {

void RegisterProgram(ui::Runtime& runtime) {
  input_method::RegisterInputMethod(runtime);
  editor::RegisterEditor(runtime);
  // Last, so that the manager's own handlers replace any stand-in registered before them.
  self_code::RegisterSelfCode(runtime);
}

}  // namespace lange::app
