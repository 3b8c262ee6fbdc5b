// The input-method controls around the text area. Only the space-counter reset and the
// code box's focus hand-back are built yet; the other handlers do nothing.
#include "input_method/input_method.h"

namespace lange::input_method {

void RegisterInputControls(ui::Runtime& runtime) {
  auto nothing = [](ui::Window&, const ui::EventArgs&) { return ui::HandlerResult(); };
  for (const char* name :
       {"ToggleInputMode", "ShowModeCaption", "FocusTextAreaAfterModeClick", "ShowPhraseListHint",
        "HideHintsOverFrame", "HideHintsOverTextArea", "HideHintsOverWindow",
        "InsertChosenPhrases", "FocusTextAreaAfterListClick", "ClearCodeBox",
        "SpaceCounterDoubleClicked", "FollowCaret"}) {
    runtime.RegisterHandler(name, nothing);
  }
  for (int k = 1; k <= 6; ++k) {
    runtime.RegisterHandler("ChooseCategory" + std::to_string(k), nothing);
    runtime.RegisterHandler("ShowCategoryHint" + std::to_string(k), nothing);
  }
  runtime.RegisterHandler("ResetSpaceCounter", [](ui::Window& w, const ui::EventArgs&) {
    SetSpaceCounter(w, 10);
    return ui::HandlerResult();
  });
  runtime.RegisterHandler("FocusTextAreaFromCodeBox", [](ui::Window& w, const ui::EventArgs&) {
    w.GetRuntime().GiveFocus(w.Get("大编辑框"));
    return ui::HandlerResult();
  });
}

}  // namespace lange::input_method
