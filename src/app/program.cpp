// Registers every window and handler of the program.
#include "app/program.h"

#include "editor/editor.h"
#include "input_method/input_method.h"

namespace lange::app {

void RegisterProgram(ui::Runtime& runtime) {
  input_method::RegisterInputMethod(runtime);
  editor::RegisterEditor(runtime);
}

}  // namespace lange::app
