// The self-code manager's handlers: search, add, delete, recall and clear of the self-codes
// of the chosen category, and the code derived from a phrase as it is typed.
#include "self_code/self_code_manager.h"

#include <string_view>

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

// A character that GBK cannot hold is kept in its GB18030 four-byte form, whose second byte is
// a digit; a GBK dBase reader refuses a file holding one.
bool HoldsCharacterOutsideGbk(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    if (byte(i) < 0x81 || byte(i) == 0xFF || i + 1 == text.size()) {
      ++i;
      continue;
    }
    if (byte(i + 1) >= 0x30 && byte(i + 1) <= 0x39) return true;
    i += 2;
  }
  return false;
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
  if (!ManagerFile(w).HasCurrentDatabase()) TellFileProblem(w);
  w.GetRuntime().RefreshDisplay(w);
}

bool AppendSelfCodeRecord(Window& w) {
  const std::string phrase = PhraseBox(w).Text();
  const std::string code = RemoveAllBlanks(CodeBox(w).Text());
  if (HoldsCharacterOutsideGbk(phrase) || HoldsCharacterOutsideGbk(code)) {
    ShowError(w, "汉字或编码里有GBK以外的字符（如表情符号），不能添加！");
    return false;
  }
  RecordFile& file = ManagerFile(w);
  if (!file.AddRecord(phrase, code)) {
    ShowError(w, "添加自编码失败了耶！");
    // A value that does not fit is what the message says; a file that failed is told apart.
    if (file.LastErrorKind() != FileError::Value) TellFileProblem(w);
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

// A delete that did not reach the file keeps its line and says why.
void DeleteSelectedSelfCode(Window& w) {
  const std::vector<int> selection = List(w).SelectedIndexes();
  if (selection.empty()) return;
  const int selected = selection.front();
  RecordFile& file = ManagerFile(w);
  auto failed = [&] {
    w.GetRuntime().ShowMessageBox(Gbk("删除自编码失败了：") + Gbk(file.LastError()), ui::kMbStopOk,
                                  Gbk("错误"));
  };
  // A file that was opened and then refused, or failed while being read, is not "no match".
  auto unusable = [&] {
    return !file.HasCurrentDatabase() && !file.LastError().empty() &&
           file.LastErrorKind() != FileError::Missing;
  };
  if (unusable()) return failed();
  file.GoToFirstRecord();
  if (file.FindRecord([&] { return SelectedLineMatchesRecord(w, selected); })) {
    if (!file.DeleteRecord()) return failed();
    // The record is marked and gone for every reader; a failed purge only leaves the space it
    // took for the next one to reclaim.
    file.PurgeDeletedRecords();
  } else if (unusable()) {
    return failed();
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
