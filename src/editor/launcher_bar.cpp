// Program start and the launcher bar's commands. The buttons 按钮2 and 按钮3 run the
// handlers of the windows they open (OpenSelfCodeManager, OpenAboutWindow), which those
// windows' pieces register.
#include "editor/launcher_bar.h"

#include "editor/editor.h"
#include "input_method/main_window_form.h"

namespace lange::editor {

// The bar always starts at the same place, whatever the screen's size.
void PlaceLauncherBar(ui::Window& bar) { bar.MoveAndSize(50, 530); }

// Every load builds the editor anew, so it opens with an empty text; the command returns
// when the window has been closed.
void OpenEditorWindow(ui::Runtime& runtime) {
  runtime.LoadWindow(input_method::kMainWindow, nullptr, ui::Modality::Modal);
}

// Destroying the start-up window ends the message loop, and so the program.
void CloseLauncherBar(ui::Window& bar) { bar.GetRuntime().DisposeWindow(bar); }

void RegisterLauncherBar(ui::Runtime& runtime) {
  runtime.RegisterForm(LauncherBarForm());
  runtime.RegisterHandler("PlaceLauncherBar", ui::Procedure(PlaceLauncherBar));
  runtime.RegisterHandler("OpenEditorWindow",
                          ui::Procedure([](ui::Window& w) { OpenEditorWindow(w.GetRuntime()); }));
  // The 选 button runs no command.
  runtime.RegisterHandler("IgnoreLauncherButton4", ui::Procedure([](ui::Window&) {}));
  runtime.RegisterHandler("CloseLauncherBar", ui::Procedure(CloseLauncherBar));
}

void ProgramMain(ui::Runtime& runtime) {
  runtime.LoadStartupWindow(kLauncherBar);
  runtime.RunMessageLoop();
  runtime.EndProcess(0);
}

}  // namespace lange::editor
