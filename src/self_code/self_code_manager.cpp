// The self-code manager's handlers: search, add, delete, recall and clear of the self-codes
// of the chosen category, and the code derived from a phrase as it is typed.
#include "self_code/self_code_manager.h"

#include "self_code/categories.h"
#include "text/gbk.h"
#include "text/text_ops.h"

namespace lange::self_code {
namespace {

using text::Gbk;
using text::LeftPart;
using text::RemoveAllBlanks;
using text::TextByteCount;
using ui::Control;
using ui::Window;

constexpr int kPhraseColumn = 10;
constexpr int kCodeColumn = 17;

Control& SearchBox(Window& w) { return w.Get("查找编辑框1"); }
Control& PhraseBox(Window& w) { return w.Get("汉字框"); }
Control& CodeBox(Window& w) { return w.Get("编码框"); }
Control& List(Window& w) { return w.Get("添加列表框"); }

void ShowError(Window& w, const char* utf8) {
  w.GetRuntime().ShowMessageBox(Gbk(utf8), ui::kMbStopOk, Gbk("错误"));
}

bool AnyCategoryChecked(Window& w) {
  for (int k = 1; k <= 6; ++k) {
    if (w.Get("添加选择框" + std::to_string(k)).Checked() == 1) return true;
  }
  return false;
}

std::string FillTo(const std::string& value, int bytes) {
  return value + text::MakeBlanks(bytes - TextByteCount(value));
}

// The record's code begins with the search text, blanks left out and case counting.
bool SelfCodePrefixMatches(Window& w) {
  const std::string wanted = RemoveAllBlanks(SearchBox(w).Text());
  return LeftPart(ManagerFile(w).ReadField(2), TextByteCount(wanted)) == wanted;
}

void ListMatchingSelfCodes(Window& w) {
  RecordFile& file = ManagerFile(w);
  LastListedSelfCode& last = w.GetRuntime().Global<LastListedSelfCode>();
  while (file.FindRecord([&w] { return SelfCodePrefixMatches(w); })) {
    const std::string phrase = file.ReadField(1);
    const std::string code = file.ReadField(2);
    last.phrase = FillTo(phrase, kPhraseColumn);
    last.code = FillTo(code, kCodeColumn);
    List(w).AddItem(SelfCodeListLine(phrase, code));
    file.SkipRecords();
  }
}

void SearchSelfCodes(Window& w) {
  List(w).ClearItems();
  if (SearchBox(w).Text().empty()) {
    ShowError(w, "请输入自编码！");
    w.GetRuntime().GiveFocus(SearchBox(w));
    return;
  }
  if (!AnyCategoryChecked(w)) {
    ShowError(w, "请您先选择要查找的那一类自编码词库！");
    return;
  }
  ManagerFile(w).GoToFirstRecord();
  ListMatchingSelfCodes(w);
  w.GetRuntime().RefreshDisplay(w);
}

bool AppendSelfCodeRecord(Window& w) {
  if (!ManagerFile(w).AddRecord(PhraseBox(w).Text(), RemoveAllBlanks(CodeBox(w).Text()))) {
    ShowError(w, "添加自编码失败了耶！");
    return false;
  }
  return true;
}

void AddSelfCode(Window& w) {
  ui::Runtime& runtime = w.GetRuntime();
  const bool noPhrase = PhraseBox(w).Text().empty();
  const bool noCode = CodeBox(w).Text().empty();
  if (noPhrase && noCode) {
    ShowError(w, "没有输入汉字和编码！");
    runtime.GiveFocus(PhraseBox(w));
    return;
  }
  if (noPhrase) {
    ShowError(w, "您还没有输入汉字！");
    runtime.GiveFocus(PhraseBox(w));
    return;
  }
  if (noCode) {
    ShowError(w, "没有输入编码！");
    runtime.GiveFocus(CodeBox(w));
    return;
  }
  if (!AnyCategoryChecked(w)) {
    ShowError(w, "请您先选择要添加到那一类自编码词库！");
    return;
  }
  // The boxes allow one checked category at a time, so this adds one record.
  for (int k = 1; k <= 6; ++k) {
    if (w.Get("添加选择框" + std::to_string(k)).Checked() != 1) continue;
    if (AppendSelfCodeRecord(w)) {
      PhraseBox(w).SetText("");
      CodeBox(w).SetText("");
      runtime.GiveFocus(PhraseBox(w));
    }
  }
}

// The selected line, all its blanks gone, is the record's phrase and code run together; a
// phrase that holds a blank therefore never matches its own line.
bool SelectedLineMatchesRecord(Window& w, int selected) {
  const RecordFile& file = ManagerFile(w);
  return RemoveAllBlanks(List(w).ItemText(selected)) == file.ReadField(1) + file.ReadField(2);
}

void DeleteSelectedSelfCode(Window& w) {
  const std::vector<int> selection = List(w).SelectedIndexes();
  if (selection.empty()) return;
  const int selected = selection.front();
  RecordFile& file = ManagerFile(w);
  file.GoToFirstRecord();
  if (file.FindRecord([&] { return SelectedLineMatchesRecord(w, selected); })) {
    file.DeleteRecord();
    file.PurgeDeletedRecords();
  }
  List(w).DeleteItem(selected);
}

void RecallLastListedSelfCode(Window& w) {
  const LastListedSelfCode& last = w.GetRuntime().Global<LastListedSelfCode>();
  // The phrase first: its change appends a derived code, which the code then replaces.
  PhraseBox(w).SetText(last.phrase);
  CodeBox(w).SetText(last.code);
}

void ClearSelfCodeInputs(Window& w) {
  SearchBox(w).SetText("");
  PhraseBox(w).SetText("");
  CodeBox(w).SetText("");
  w.GetRuntime().GiveFocus(PhraseBox(w));
}

// Once the phrase reaches 7 bytes, every change appends the first letter of the pinyin
// initial of each of its first nine byte pairs to the code box; it never empties that box.
void DerivePhraseCode(Window& w) {
  const std::string phrase = PhraseBox(w).Text();
  std::string letters;
  if (TextByteCount(phrase) >= 7) {
    for (int k = 1; k <= 9; ++k) {
      const std::string piece = text::MiddlePart(phrase, 2 * k - 1, 2);
      letters += LeftPart(text::PinyinInitial(piece, 1), 1);
    }
  }
  CodeBox(w).SetText(CodeBox(w).Text() + letters);
}

void FillPhraseBoxFromBuffer(Window& w) { PhraseBox(w).SetText(""); }

void OpenSelfCodeManager(Window& w) {
  w.GetRuntime().LoadWindow(kSelfCodeWindow, nullptr, ui::Modality::Modal);
}

}  // namespace

std::string SelfCodeListLine(const std::string& phrase, const std::string& code) {
  return FillTo(phrase, kPhraseColumn) + "  " + FillTo(code, kCodeColumn);
}

void RegisterSelfCode(ui::Runtime& runtime) {
  runtime.RegisterForm(SelfCodeManagerForm());
  RegisterCategoryHandlers(runtime);
  runtime.RegisterHandler("SearchSelfCodes", ui::Procedure(SearchSelfCodes));
  runtime.RegisterHandler("AddSelfCode", ui::Procedure(AddSelfCode));
  runtime.RegisterHandler("DeleteSelectedSelfCode", ui::Procedure(DeleteSelectedSelfCode));
  runtime.RegisterHandler("RecallLastListedSelfCode", ui::Procedure(RecallLastListedSelfCode));
  runtime.RegisterHandler("ClearSelfCodeInputs", ui::Procedure(ClearSelfCodeInputs));
  runtime.RegisterHandler("DerivePhraseCode", ui::Procedure(DerivePhraseCode));
  runtime.RegisterHandler("FillPhraseBoxFromBuffer", ui::Procedure(FillPhraseBoxFromBuffer));
  runtime.RegisterHandler("OpenSelfCodeManager", ui::Procedure(OpenSelfCodeManager));
}

}  // namespace lange::self_code
