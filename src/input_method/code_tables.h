// The 26 code tables: one GBK text per initial letter, searched by plain byte search.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lange::input_method {

class CodeTables {
 public:
  // The stored order of the tables, which is also the order a lookup tests the first letter.
  static constexpr std::string_view kLetters = "abcdefghjklmnopqrstuvwxyzi";

  // The tables built into the program.
  static const CodeTables& BuiltIn();
  // Tables given as UTF-8 texts by letter (for tests); a letter not given has no entries.
  static std::shared_ptr<const CodeTables> FromUtf8(const std::map<char, std::string>& tables);

  // The GBK text of the table for that letter; empty for a letter without a table.
  std::string_view TableFor(char letter) const;

 private:
  std::array<std::string_view, 26> texts_{};
  std::array<std::string, 26> owned_;
};

}  // namespace lange::input_method
