// The search of the checked self-code category at the end of every change to a non-empty
// code: its matches fill the phrase list, and the last one becomes row 0 of the panel.
#include <memory>
#include <set>
#include <string>

#include "input_method/input_method.h"
#include "self_code/categories.h"
#include "text/gbk.h"
#include "text/text_ops.h"

namespace lange::input_method {
namespace {

// The editor's own open category file, apart from the manager's, for the whole program.
struct SelfCodeSearchFile {
  std::shared_ptr<self_code::RecordFile> file = std::make_shared<self_code::RecordFile>();
  std::shared_ptr<std::set<std::string>> told = std::make_shared<std::set<std::string>>();
};

// A file that cannot be used is told about once, not at every key. A missing file finds
// nothing, silently; one whose lock another program holds is skipped for this key.
void TellOnce(ui::Window& w, SelfCodeSearchFile& search) {
  const self_code::RecordFile& file = *search.file;
  const self_code::FileError kind = file.LastErrorKind();
  if (kind == self_code::FileError::Missing || kind == self_code::FileError::Busy) return;
  if (!search.told->insert(file.LastError()).second) return;
  w.GetRuntime().ShowMessageBox(text::Gbk(file.LastError()), ui::kMbStopOk, text::Gbk("错误"));
}

// Row 0 and 标签19 after a match in this category.
void ShowMatch(ui::Window& w, int category, const std::string& phrase) {
  if (category == 1) {
    // An empty phrase leaves row 0 as it was and takes away the key's mark.
    if (phrase.empty()) {
      w.Get("标签19").SetCaption("");
    } else {
      w.Get("透明标签10").SetCaption(text::MakeBlanks(2) + phrase);
      w.Get("标签19").SetCaption("0,");
    }
    return;
  }
  w.Get("透明标签10").SetCaption(text::MakeBlanks(category == 2 ? 2 : 3) + phrase);
}

}  // namespace

void SearchSelfCodesWhileTyping(ui::Window& w) {
  ui::Runtime& runtime = w.GetRuntime();
  ui::Control& list = w.Get("列表框1");
  list.ClearItems();
  runtime.RefreshDisplay(w);

  SelfCodeSearchFile& search = runtime.Global<SelfCodeSearchFile>();
  self_code::RecordFile& file = *search.file;
  // Nothing in the search writes the code box, so its code stays the same for every record.
  const std::string code = text::RemoveAllBlanks(w.Get("输入框").Text());
  const auto codeBoxPrefixMatches = [&] {
    // Byte for byte and case-sensitive; a record's code shorter than the code never matches.
    return file.FieldView(2).starts_with(code);
  };
  static const std::vector<self_code::FieldDescription> kFields = self_code::SelfCodeRecordFields();
  for (const self_code::SelfCodeCategory& category : self_code::SelfCodeCategories()) {
    if (w.Get("选择框" + std::to_string(category.number)).Checked() != 1) continue;
    // A file that cannot be opened leaves no open database: the search then finds nothing.
    if (!file.OpenDatabase(category.FileName(), kFields)) {
      TellOnce(w, search);
      continue;
    }
    file.GoToFirstRecord();
    while (file.FindRecord(codeBoxPrefixMatches)) {
      runtime.RefreshDisplay(w);
      std::string& match = Ime(runtime).selfCodeMatchText;
      match = file.ReadField(1);
      ShowMatch(w, category.number, match);
      list.AddItem(match);
      file.SkipRecords();
    }
    if (!file.HasCurrentDatabase()) TellOnce(w, search);
  }
}

}  // namespace lange::input_method
