// Registers the editor and shell with the runtime.
#include "editor/editor.h"

namespace lange::editor {

void RegisterEditor(ui::Runtime& runtime) {
  RegisterLauncherBar(runtime);
  RegisterEditorCommands(runtime);
  RegisterSmallWindows(runtime);
}

}  // namespace lange::editor
