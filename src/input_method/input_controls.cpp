// The input-method controls around the text area: the mode button, the category boxes, the
// hover hints, the phrase list, the code box's helpers, the space counter and the caret
// follower.
#include "input_method/input_method.h"
#include "text/gbk.h"
#include "text/text_ops.h"

namespace lange::input_method {
namespace {

using text::Gbk;

ui::HandlerResult FocusTextArea(ui::Window& w, const ui::EventArgs&) {
  w.GetRuntime().GiveFocus(w.Get("大编辑框"));
  return {};
}

// The caption is the mode's only display; the form's "英  文" counts as English.
ui::HandlerResult ToggleInputMode(ui::Window& w, const ui::EventArgs&) {
  static const std::string kChinese = Gbk("中  文");
  static const std::string kEnglish = Gbk("英文数字");
  ui::Control& button = w.Get("中英文选择框");
  int& mode = Ime(w.GetRuntime()).inputMode;
  if (button.Caption() == kChinese) {
    button.SetCaption(kEnglish);
    mode = 0;
  } else {
    button.SetCaption(kChinese);
    mode = 1;
  }
  return {};
}

ui::HandlerResult ShowModeCaption(ui::Window& w, const ui::EventArgs&) {
  const bool chinese = Ime(w.GetRuntime()).inputMode == 1;
  w.Get("中英文选择框").SetCaption(chinese ? Gbk("中  文") : Gbk("英文数字"));
  return {};
}

// At most one category is searched: checking a box unchecks the others.
void ChooseCategory(ui::Window& w, int k) {
  if (w.Get("选择框" + std::to_string(k)).Checked() == 1) {
    for (int other = 1; other <= 6; ++other) {
      if (other != k) w.Get("选择框" + std::to_string(other)).SetChecked(0);
    }
  }
  w.GetRuntime().GiveFocus(w.Get("大编辑框"));
}

struct Hint {
  const char* label;
  Placement place;
};
// The hints of the category boxes 1 to 6, then of the phrase list.
constexpr Hint kHints[7] = {
    {"标签12", {399, 57, 98, 24}},  {"标签13", {441, 57, 75, 24}}, {"标签14", {440, 57, 111, 24}},
    {"标签15", {460, 57, 115, 24}}, {"标签16", {512, 57, 80, 24}}, {"标签17", {506, 57, 111, 24}},
    {"标签18", {222, 57, 226, 24}},
};

void ShowHint(ui::Window& w, const Hint& hint) {
  ui::Control& label = w.Get(hint.label);
  label.MoveAndSize(hint.place.left, hint.place.top, hint.place.width, hint.place.height);
  label.SetVisible(true);
}

ui::HandlerResult HideHints(ui::Window& w, const ui::EventArgs&) {
  for (const Hint& hint : kHints) {
    ui::Control& label = w.Get(hint.label);
    label.MoveAndSize(0, 0, 0, 0);
    label.SetVisible(false);
  }
  return {};
}

// The phrases go to the end of the text, not to the caret, one after the other.
ui::HandlerResult InsertChosenPhrases(ui::Window& w, const ui::EventArgs&) {
  ui::Control& list = w.Get("列表框1");
  ui::Control& textArea = w.Get("大编辑框");
  for (int index : list.SelectedIndexes()) textArea.AppendText(list.ItemText(index));
  w.GetRuntime().GiveFocus(textArea);
  return {};
}

}  // namespace

CaretFollowerPlacement PlaceBesideCaret(ui::Point caret) {
  CaretFollowerPlacement place;
  place.panelAnchorX = caret.x + 5;
  place.panelAnchorY = caret.y + 60;
  const int top = place.panelAnchorY + 49;
  // Near the right edge the panel goes to the left of the code frame, so that it stays
  // inside the window.
  if (place.panelAnchorX <= 550) {
    place.panel = {place.panelAnchorX + 84, top, 151, 191};
    place.frame = {place.panelAnchorX + 2, top, 81, 29};
  } else {
    place.panel = {place.panelAnchorX - 204, top, 153, 190};
    place.frame = {place.panelAnchorX - 50, top, 81, 29};
  }
  return place;
}

// The caret position is relative to the text area and is added as it is to places in the
// window: the offsets already allow for where the text area lies.
void FollowCaret(ui::Window& w) {
  ui::Runtime& runtime = w.GetRuntime();
  const ui::Point caret = runtime.CaretPosition(w.Get("大编辑框")).value_or(ui::Point{0, 0});
  const CaretFollowerPlacement place = PlaceBesideCaret(caret);
  ImeGlobals& ime = Ime(runtime);
  ime.panelAnchorX = place.panelAnchorX;
  ime.panelAnchorY = place.panelAnchorY;
  w.Get("图片框1").MoveAndSize(place.panel.left, place.panel.top, place.panel.width,
                               place.panel.height);
  w.Get("外形框2").MoveAndSize(place.frame.left, place.frame.top, place.frame.width,
                               place.frame.height);
}

void RegisterInputControls(ui::Runtime& runtime) {
  runtime.RegisterHandler("ToggleInputMode", ToggleInputMode);
  runtime.RegisterHandler("ShowModeCaption", ShowModeCaption);
  runtime.RegisterHandler("FocusTextAreaAfterModeClick", FocusTextArea);
  for (int k = 1; k <= 6; ++k) {
    runtime.RegisterHandler("ChooseCategory" + std::to_string(k),
                            [k](ui::Window& w, const ui::EventArgs&) {
                              ChooseCategory(w, k);
                              return ui::HandlerResult();
                            });
    runtime.RegisterHandler("ShowCategoryHint" + std::to_string(k),
                            [k](ui::Window& w, const ui::EventArgs&) {
                              ShowHint(w, kHints[k - 1]);
                              return ui::HandlerResult();
                            });
  }
  runtime.RegisterHandler("ShowPhraseListHint", [](ui::Window& w, const ui::EventArgs&) {
    ShowHint(w, kHints[6]);
    return ui::HandlerResult();
  });
  for (const char* name : {"HideHintsOverFrame", "HideHintsOverTextArea", "HideHintsOverWindow"}) {
    runtime.RegisterHandler(name, HideHints);
  }
  runtime.RegisterHandler("InsertChosenPhrases", InsertChosenPhrases);
  runtime.RegisterHandler("FocusTextAreaAfterListClick", FocusTextArea);
  runtime.RegisterHandler("FocusTextAreaFromCodeBox", FocusTextArea);
  runtime.RegisterHandler("ClearCodeBox",
                          ui::Procedure([](ui::Window& w) { w.Get("输入框").SetText(""); }));
  runtime.RegisterHandler("ResetSpaceCounter",
                          ui::Procedure([](ui::Window& w) { SetSpaceCounter(w, 10); }));
  // The counter's label is never shown, so this never runs; the binding is the form's.
  runtime.RegisterHandler("SpaceCounterDoubleClicked", ui::Procedure([](ui::Window&) {}));
  runtime.RegisterHandler("FollowCaret", ui::Procedure(FollowCaret));
}

}  // namespace lange::input_method
