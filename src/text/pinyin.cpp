// CharacterPinyin and PinyinInitial over the generated readings table.
#include <algorithm>

#include "text/readings_table.h"
#include "text/text_ops.h"

namespace lange::text {

Text CharacterPinyin(std::string_view character, int /*reading*/) {
  // Every caller asks for the first reading, which is the only one the table keeps.
  if (character.size() != 2) return {};
  unsigned code = (static_cast<unsigned char>(character[0]) << 8) |
                  static_cast<unsigned char>(character[1]);
  const Reading* end = kReadings + kReadingCount;
  const Reading* found = std::lower_bound(
      kReadings, end, code, [](const Reading& r, unsigned c) { return r.gbkCode < c; });
  if (found == end || found->gbkCode != code) return {};
  return found->pinyin;
}

Text PinyinInitial(std::string_view character, int reading) {
  Text pinyin = CharacterPinyin(character, reading);
  if (pinyin.empty()) return {};
  if (pinyin.size() >= 2 && pinyin[1] == 'h' &&
      (pinyin[0] == 'z' || pinyin[0] == 'c' || pinyin[0] == 's')) {
    return pinyin.substr(0, 2);
  }
  // A syllable without an initial consonant (an, ou, er) gives its first letter, as the
  // coding scheme does, so that a phrase code derived here matches the code tables.
  return pinyin.substr(0, 1);
}

}  // namespace lange::text
