// The editor window's commands: the document file, the edit commands, the private copy
// store, the font, the layout, and the windows and programs opened from the editor.
#include <algorithm>
#include <optional>
#include <string>

#include "editor/editor.h"
#include "editor/editor_window.h"
#include "editor/small_windows.h"
#include "text/gbk.h"
#include "text/text_ops.h"

namespace lange::editor {
namespace {

using text::Gbk;
using ui::Control;
using ui::EventArgs;
using ui::HandlerResult;
using ui::Window;

constexpr const char* kSelfCodeWindow = "自编码窗口";

// Whether a command that asked about the changes may go on.
enum class Next { GoOn, Stop };
// What became of the document when the user was asked for a file name to save it to.
enum class Saving { Saved, NotSaved };

Control& OpenDialog(Window& w) { return w.Get("通用对话框1"); }
Control& SaveDialog(Window& w) { return w.Get("通用对话框2"); }
Control& FontDialog(Window& w) { return w.Get("通用对话框3"); }

int AskQuestion(Window& w) {
  return w.GetRuntime().ShowMessageBox(Gbk("文件已经被修改，是否保存？"),
                                       ui::kMbQuestionYesNoCancel, Gbk("询问"));
}

// File names come from the platform's dialog as file-system paths (UTF-8 on Linux); the
// message shows them as the model's GBK text.
void ReportFileError(Window& w, const char* messageStart, const std::string& path) {
  w.GetRuntime().ShowMessageBox(Gbk(messageStart) + text::Utf8ToGbk(path) + Gbk("”失败！"),
                                ui::kMbStopOk, Gbk("错误"));
}

void ReportTooLarge(Window& w, const std::string& path) {
  w.GetRuntime().ShowMessageBox(
      Gbk("文件“") + text::Utf8ToGbk(path) + Gbk("”大于 ") +
          text::ToText(static_cast<int>(text::kLargestReadableFile >> 20)) + Gbk(" MB，不能打开！"),
      ui::kMbStopOk, Gbk("错误"));
}

// The document file is the text's bytes exactly. A failed write is reported, so that no
// command takes it for a save and drops the text; the old file stays whole.
bool WriteDocument(Window& w, const std::string& path) {
  if (text::WriteWholeFile(path, text::TextToBytes(TextArea(w).Text()))) return true;
  ReportFileError(w, "保存文件“", path);
  return false;
}

Saving AskSaveFileName(Window& w) {
  Control& dialog = OpenDialog(w);
  dialog.SetDialogTitle(Gbk("请输入欲保存到的文件名："));
  dialog.SetDialogKind(ui::DialogKind::Save);
  if (!w.GetRuntime().ShowCommonDialog(dialog)) return Saving::NotSaved;
  return WriteDocument(w, dialog.FileName()) ? Saving::Saved : Saving::NotSaved;
}

// The editor keeps no modified flag: any text counts as changed.
Next AskSaveChanges(Window& w) {
  if (TextArea(w).TextSize() == 0) return Next::GoOn;
  switch (AskQuestion(w)) {
    case ui::kIdNo:
      return Next::GoOn;
    case ui::kIdYes:
      return AskSaveFileName(w) == Saving::Saved ? Next::GoOn : Next::Stop;
    default:
      return Next::Stop;
  }
}

void NewText(Window& w) {
  if (TextArea(w).TextSize() == 0) return;
  if (AskSaveChanges(w) == Next::Stop) return;
  TextArea(w).SetText("");
}

void OpenTextFile(Window& w) {
  if (AskSaveChanges(w) == Next::Stop) return;
  Control& dialog = OpenDialog(w);
  dialog.SetDialogTitle(Gbk("请输入欲打开的文本文件名："));
  dialog.SetDialogKind(ui::DialogKind::Open);
  if (!w.GetRuntime().ShowCommonDialog(dialog)) return;
  // A file that cannot be read must not pass for an empty one: the text stays.
  text::ReadFailure failure{};
  std::optional<std::string> bytes = text::ReadWholeFile(dialog.FileName(), &failure);
  if (!bytes) {
    if (failure == text::ReadFailure::TooLarge) {
      ReportTooLarge(w, dialog.FileName());
    } else {
      ReportFileError(w, "读取文件“", dialog.FileName());
    }
    return;
  }
  TextArea(w).SetText(text::BytesToValue(*bytes));
}

// The save dialog keeps whatever title the last save-as gave it.
void SaveTextFile(Window& w) {
  Control& dialog = SaveDialog(w);
  if (!w.GetRuntime().ShowCommonDialog(dialog)) return;
  WriteDocument(w, dialog.FileName());
}

void SaveTextFileAs(Window& w) {
  SaveDialog(w).SetDialogTitle(Gbk("请输入欲另存的文件名："));
  SaveTextFile(w);
}

bool ConfirmCloseMainWindow(Window& w) {
  if (TextArea(w).TextSize() == 0) return true;
  switch (AskQuestion(w)) {
    case ui::kIdNo:
      return true;
    case ui::kIdYes:
      return AskSaveFileName(w) == Saving::Saved;
    default:
      return false;
  }
}

// The text area's undo is single level, and undoing again takes the undo back. Redo is that
// taking back, offered only while the text is still as the last undo left it: after any
// other change there is nothing to redo, and redo must not undo the user's new edit.
struct RedoState {
  bool undoToTakeBack = false;
  unsigned long long versionAfterUndo = 0;
};

void SendToTextArea(Window& w, int message) {
  w.GetRuntime().SendControlMessage(TextArea(w), message, 0, 0);
}

void UndoEdit(Window& w) {
  SendToTextArea(w, ui::kEmUndo);
  auto& redo = w.State<RedoState>();
  redo.undoToTakeBack = true;
  redo.versionAfterUndo = TextArea(w).ContentVersion();
}

void RedoEdit(Window& w) {
  auto& redo = w.State<RedoState>();
  bool takeBack = redo.undoToTakeBack && TextArea(w).ContentVersion() == redo.versionAfterUndo;
  redo.undoToTakeBack = false;
  if (takeBack) SendToTextArea(w, ui::kEmUndo);
}

void StoreSelection(Window& w) {
  std::string selected = TextArea(w).SelectedText();
  if (!selected.empty()) SelectionStoreLabel(w).SetCaption(std::move(selected));
}

void PasteStore(Window& w) { TextArea(w).SetSelectedText(SelectionStoreLabel(w).Caption()); }

void ChooseTextFont(Window& w) {
  Control& dialog = FontDialog(w);
  if (!w.GetRuntime().ShowCommonDialog(dialog)) return;
  TextArea(w).SetFont(dialog.ChosenFont());
  TextArea(w).SetTextColour(dialog.ChosenColour());
}

// The bottom edge lies one pixel below the client area and the right edge two inside it.
// A minimised window's tiny client area gives no negative size.
void FitTextAreaToWindow(Window& w) {
  int width = std::max(0, w.ClientWidth() - 2);
  int height = std::max(0, w.ClientHeight() - 50);
  TextArea(w).MoveAndSize(0, 51, width, height);
}

void RunCalculator(Window& w) { w.GetRuntime().RunProgram("calc.exe"); }

void OpenFindWindow(Window& w) {
  w.GetRuntime().LoadWindow(kFindWindow, &w, ui::Modality::Modeless);
}

void OpenSelfCodeManagerFromEditor(Window& w) {
  ui::Runtime& runtime = w.GetRuntime();
  if (runtime.HasForm(kSelfCodeWindow))
    runtime.LoadWindow(kSelfCodeWindow, &w, ui::Modality::Modeless);
}

void DispatchToolbarButton(Window& w, int index) {
  switch (index) {
    case 1:
      NewText(w);
      break;
    case 2:
      OpenTextFile(w);
      break;
    case 3:
      SaveTextFile(w);
      break;
    case 4:
      SaveTextFileAs(w);
      break;
    case 6:
      RedoEdit(w);
      break;
    case 7:
      UndoEdit(w);
      break;
    case 9:
      SendToTextArea(w, ui::kWmCut);
      break;
    case 10:
      SendToTextArea(w, ui::kWmCopy);
      break;
    case 11:
      SendToTextArea(w, ui::kWmPaste);
      break;
    case 13:
      OpenFindWindow(w);
      break;
    case 14:
      RunCalculator(w);
      break;
    default:
      break;  // the separators, and any index the toolbar does not have
  }
}

// 退出 closes the editor as its close button does, through the same question.
void ExitEditor(Window& w) {
  ui::Runtime& runtime = w.GetRuntime();
  HandlerResult mayClose = runtime.Raise(w, nullptr, ui::Event::MayClose);
  if (mayClose.has_value() && *mayClose == 0) return;
  runtime.DisposeWindow(w);
}

ui::Handler OpenWindow(const char* name, ui::Modality modality) {
  return [name, modality](Window& w, const EventArgs&) {
    w.GetRuntime().LoadWindow(name, nullptr, modality);
    return HandlerResult();
  };
}

}  // namespace

void RegisterEditorCommands(ui::Runtime& runtime) {
  runtime.RegisterHandler("FocusTextAreaOnOpen", [](Window& w, const EventArgs&) {
    w.GetRuntime().GiveFocus(TextArea(w));
    return HandlerResult();
  });
  runtime.RegisterHandler("ConfirmCloseMainWindow", [](Window& w, const EventArgs&) {
    return HandlerResult(ConfirmCloseMainWindow(w) ? 1 : 0);
  });
  runtime.RegisterHandler("DispatchToolbarButton", [](Window& w, const EventArgs& args) {
    DispatchToolbarButton(w, args.index);
    return HandlerResult();
  });
  runtime.RegisterHandler("FitTextAreaToWindow", ui::Procedure(FitTextAreaToWindow));
  runtime.RegisterHandler("StoreSelection", ui::Procedure(StoreSelection));
  runtime.RegisterHandler("PasteStore", ui::Procedure(PasteStore));
  runtime.RegisterHandler("OpenTextFile", ui::Procedure(OpenTextFile));
  runtime.RegisterHandler("SaveTextFile", ui::Procedure(SaveTextFile));
  runtime.RegisterHandler("ChooseTextFont", ui::Procedure(ChooseTextFont));
  runtime.RegisterHandler("ExitEditor", ui::Procedure(ExitEditor));
  runtime.RegisterHandler("OpenSelfCodeManagerFromEditor",
                          ui::Procedure(OpenSelfCodeManagerFromEditor));
  runtime.RegisterHandler("OpenColourWindow", OpenWindow(kColourWindow, ui::Modality::Modal));
  runtime.RegisterHandler("OpenUsageWindow", OpenWindow(kUsageWindow, ui::Modality::Modal));
  runtime.RegisterHandler("OpenAboutWindowFromMenu", OpenWindow(kAboutWindow, ui::Modality::Modal));
  runtime.RegisterHandler("OpenAboutWindowFromButton",
                          OpenWindow(kAboutWindow, ui::Modality::Modeless));
}

}  // namespace lange::editor
