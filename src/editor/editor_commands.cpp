// The editor window's commands. Only the focus on opening is built yet; the other handlers
// do nothing.
#include "editor/editor.h"

namespace lange::editor {

void RegisterEditorCommands(ui::Runtime& runtime) {
  auto nothing = [](ui::Window&, const ui::EventArgs&) { return ui::HandlerResult(); };
  for (const char* name :
       {"ConfirmCloseMainWindow", "FitTextAreaToWindow", "StoreSelection",
        "PasteStore", "OpenAboutWindowFromButton", "OpenSelfCodeManagerFromEditor",
        "DispatchToolbarButton", "OpenTextFile", "SaveTextFile", "ChooseTextFont",
        "OpenColourWindow", "OpenUsageWindow", "OpenAboutWindowFromMenu"}) {
    runtime.RegisterHandler(name, nothing);
  }
  runtime.RegisterHandler("FocusTextAreaOnOpen", [](ui::Window& w, const ui::EventArgs&) {
    w.GetRuntime().GiveFocus(w.Get("大编辑框"));
    return ui::HandlerResult();
  });
}

}  // namespace lange::editor
