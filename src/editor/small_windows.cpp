// The handlers of the find, colour, usage and about windows.
#include "editor/small_windows.h"

#include "editor/editor.h"
#include "editor/editor_window.h"
#include "text/text_ops.h"

namespace lange::editor {
namespace {

using ui::EventArgs;
using ui::HandlerResult;
using ui::Window;

ui::Control& FindBox(Window& findWindow) { return findWindow.Get("查找编辑框"); }

void SelectFindText(Window& w) { FindBox(w).SetSelectionLength(-1); }

// Without a find text there is no way to go: both direction buttons go grey.
void UpdateFindDirection(Window& w) {
  bool empty = FindBox(w).Text().empty();
  w.Get("向上单选框").SetDisabled(empty);
  w.Get("向下单选框").SetDisabled(empty);
}

// Finding only tells whether the document holds the find text, byte for byte: a beep. It
// reads the document of this moment, since the user may edit it while the window is open.
void FindNext(Window& w) {
  std::string findText = FindBox(w).Text();
  Window* mainWindow = OpenMainWindow(w.GetRuntime());
  if (mainWindow == nullptr) return;
  if (text::FindSubText(TextArea(*mainWindow).Text(), findText) != -1) w.GetRuntime().Beep();
}

void CloseFindWindow(Window& w) { w.GetRuntime().DisposeWindow(w); }

void PasteStoreIntoFindBox(Window& w) {
  Window* mainWindow = OpenMainWindow(w.GetRuntime());
  if (mainWindow == nullptr) return;
  FindBox(w).SetSelectedText(SelectionStoreLabel(*mainWindow).Caption());
}

// Every pick shows at once; there is nothing to confirm or cancel.
void ApplyBackgroundColour(Window& w) {
  Window* mainWindow = OpenMainWindow(w.GetRuntime());
  if (mainWindow == nullptr) return;
  TextArea(*mainWindow).SetBackColour(w.Get("颜色选择器1").Colour());
}

void FillUsagePages(Window& w) {
  w.Get("编辑框1").SetText(UsageText());
  w.Get("编辑框2").SetText(RadicalTable());
  w.Get("编辑框3").SetText(CreditsText());
  w.Get("编辑框4").SetText(SuggestionText());
}

void OpenAboutWindow(Window& w) {
  w.GetRuntime().LoadWindow(kAboutWindow, nullptr, ui::Modality::Modal);
}

void Register(ui::Runtime& runtime, const char* name, void (*handler)(Window&)) {
  runtime.RegisterHandler(name, [handler](Window& w, const EventArgs&) {
    handler(w);
    return HandlerResult();
  });
}

}  // namespace

void RegisterSmallWindows(ui::Runtime& runtime) {
  runtime.RegisterForm(FindWindowForm());
  runtime.RegisterForm(ColourWindowForm());
  runtime.RegisterForm(UsageWindowForm());
  runtime.RegisterForm(AboutWindowForm());
  Register(runtime, "SelectFindText", SelectFindText);
  Register(runtime, "UpdateFindDirection", UpdateFindDirection);
  Register(runtime, "FindNext", FindNext);
  Register(runtime, "CloseFindWindow", CloseFindWindow);
  Register(runtime, "PasteStoreIntoFindBox", PasteStoreIntoFindBox);
  Register(runtime, "ApplyBackgroundColour", ApplyBackgroundColour);
  Register(runtime, "FillUsagePages", FillUsagePages);
  Register(runtime, "OpenAboutWindow", OpenAboutWindow);
}

}  // namespace lange::editor
