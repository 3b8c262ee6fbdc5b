// Program start and the launcher bar. Not built yet.
#include "editor/editor.h"

namespace lange::editor {

void RegisterLauncherBar(ui::Runtime&) {}

void ProgramMain(ui::Runtime& runtime) {
  runtime.LoadStartupWindow(kLauncherBar);
  runtime.RunMessageLoop();
  runtime.EndProcess(0);
}

}  // namespace lange::editor
