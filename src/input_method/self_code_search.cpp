// The search of the checked self-code category at the end of every change to a non-empty
// code: its matches fill the phrase list, and the last one becomes row 0 of the panel.
#include <memory>

#include "input_method/input_method.h"
#include "self_code/categories.h"
#include "text/text_ops.h"

namespace lange::input_method {
namespace {

// The editor's own open category file, apart from the manager's, for the whole program.
struct SelfCodeSearchFile {
  std::shared_ptr<self_code::RecordFile> file = std::make_shared<self_code::RecordFile>();
};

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

  self_code::RecordFile& file = *runtime.Global<SelfCodeSearchFile>().file;
  // Nothing in the search writes the code box, so its code stays the same for every record.
  const std::string code = text::RemoveAllBlanks(w.Get("输入框").Text());
  const auto codeBoxPrefixMatches = [&] {
    // Byte for byte and case-sensitive; a record's code shorter than the code never matches.
    return file.FieldView(2).starts_with(code);
  };
  for (const self_code::SelfCodeCategory& category : self_code::SelfCodeCategories()) {
    if (w.Get("选择框" + std::to_string(category.number)).Checked() != 1) continue;
    // A missing file leaves no open database: the search then finds nothing.
    file.OpenDatabase(category.FileName());
    file.GoToFirstRecord();
    while (file.FindRecord(codeBoxPrefixMatches)) {
      runtime.RefreshDisplay(w);
      std::string& match = Ime(runtime).selfCodeMatchText;
      match = file.ReadField(1);
      ShowMatch(w, category.number, match);
      list.AddItem(match);
      file.SkipRecords();
    }
  }
}

}  // namespace lange::input_method
