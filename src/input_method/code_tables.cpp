// The built-in code tables, embedded at build time, and tables made for tests.
#include "input_method/code_tables.h"

#include "text/gbk.h"

namespace lange::input_method {

extern const std::array<std::string_view, 26> kBuiltInTableTexts;

const CodeTables& CodeTables::BuiltIn() {
  static const CodeTables tables = [] {
    CodeTables t;
    // The built-in views are copied in once, on the first call; every later call returns that same
    // object.
    t.texts_ = kBuiltInTableTexts;
    return t;
  }();
  return tables;
}

std::shared_ptr<const CodeTables> CodeTables::FromUtf8(const std::map<char, std::string>& tables) {
  auto result = std::make_shared<CodeTables>();
  // Each given letter's text is converted to GBK and kept in owned_, and texts_ views that string,
  // so the view lasts as long as this object; a letter outside kLetters is skipped.
  for (const auto& [letter, utf8] : tables) {
    size_t index = kLetters.find(letter);
    if (index == std::string_view::npos) continue;
    result->owned_[index] = text::Utf8ToGbk(utf8);
    result->texts_[index] = result->owned_[index];
  }
  return result;
}

std::string_view CodeTables::TableFor(char letter) const {
  size_t index = kLetters.find(letter);
  // A letter outside kLetters gets an empty view, which the lookup treats as a table with no
  // entries.
  return index == std::string_view::npos ? std::string_view() : texts_[index];
}

}  // namespace lange::input_method
