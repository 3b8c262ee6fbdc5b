// The byte-string operations of the model texts.
#include "text/text_ops.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lange::text {

int TextByteCount(std::string_view text) { return static_cast<int>(text.size()); }

// A count past the end keeps the whole text, since substr clamps it: LeftPart("abc", 5) gives
// "abc".
Text LeftPart(std::string_view text, int n) {
  if (n <= 0) return {};
  return Text(text.substr(0, static_cast<size_t>(n)));
}

Text RightPart(std::string_view text, int n) {
  if (n <= 0) return {};
  // Clamping the count keeps text.size() - count from wrapping below zero: RightPart("ab", 5)
  // gives "ab".
  size_t count = std::min(text.size(), static_cast<size_t>(n));
  return Text(text.substr(text.size() - count));
}

Text MiddlePart(std::string_view text, int start, int n) {
  // Start is 1-based and must fall on a byte. MiddlePart("abcde", 2, 3) gives "bcd", and a length
  // past the end stops at the end.
  if (start < 1 || n <= 0 || static_cast<size_t>(start) > text.size()) return {};
  return Text(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(n)));
}

int FindSubText(std::string_view text, std::string_view sub, int start) {
  if (start < 1) start = 1;
  // A start one past the last byte is still allowed, so an empty sub is found there and gives size
  // + 1.
  if (static_cast<size_t>(start - 1) > text.size()) return -1;
  size_t at = text.find(sub, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

Text ReplaceSubText(std::string_view text, std::string_view sub, std::string_view replacement,
                    int start, int count) {
  // An empty sub would match at every position without advancing, so the text comes back
  // unchanged.
  if (sub.empty()) return Text(text);
  if (start < 1) start = 1;
  Text result;
  result.reserve(text.size());
  size_t from = std::min(text.size(), static_cast<size_t>(start - 1));
  // Bytes before start are copied as they are, and count 0 replaces nothing.
  // ReplaceSubText("aaaa", "a", "b", 3, 1) copies "aa", replaces the third byte and gives "aaba".
  result.append(text.substr(0, from));
  int done = 0;
  while (count < 0 || done < count) {
    size_t at = text.find(sub, from);
    if (at == std::string_view::npos) break;
    result.append(text.substr(from, at - from));
    result.append(replacement);
    // The search resumes after the match, so inserted text is never searched again and overlapping
    // matches count once: "aaa" with "aa" replaced is one replacement.
    from = at + sub.size();
    ++done;
  }
  result.append(text.substr(from));
  return result;
}

Text RemoveAllBlanks(std::string_view text) {
  Text result;
  result.reserve(text.size());
  for (char c : text) {
    // Only the space byte is dropped; tabs and line ends stay.
    if (c != ' ') result.push_back(c);
  }
  return result;
}

Text MakeBlanks(int n) { return n <= 0 ? Text() : Text(static_cast<size_t>(n), ' '); }

std::vector<Text> SplitText(std::string_view text, std::string_view separator, int maxPieces) {
  std::vector<Text> pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  size_t from = 0;
  while (true) {
    // With maxPieces n > 0, the nth piece takes the rest unsplit: SplitText("a,b,c", ",", 2) gives
    // "a" and "b,c". Zero or less means no limit.
    if (maxPieces > 0 && static_cast<int>(pieces.size()) == maxPieces - 1) {
      pieces.emplace_back(text.substr(from));
      break;
    }
    size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      // An empty text, or a trailing separator, still yields a final empty piece.
      pieces.emplace_back(text.substr(from));
      break;
    }
    pieces.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  return pieces;
}

// Only the low byte is kept, so 0x1FF gives the byte 0xFF.
Text CharacterFromCode(int code) { return Text(1, static_cast<char>(code & 0xFF)); }

Text ToLowerCase(std::string_view text) {
  // Only ASCII capitals change; a GBK trail byte with a capital's value stays, because
  // every byte of a two-byte character is skipped as a pair.
  Text result(text);
  for (size_t i = 0; i < result.size(); ++i) {
    auto byte = static_cast<unsigned char>(result[i]);
    if (byte >= 0x81 && i + 1 < result.size()) {
      ++i;
      continue;
    }
    if (byte >= 'A' && byte <= 'Z') result[i] = static_cast<char>(byte - 'A' + 'a');
  }
  return result;
}

Text ToText(int value) { return std::to_string(value); }

Text ToText(double value) {
  // Whole values below 1e15 print without a fraction, so 3.0 gives "3". Others use %.15g, so 0.1
  // gives "0.1".
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

Text ToText(std::string_view value) { return Text(value); }

double TextToNumber(std::string_view text) {
  // Leading blanks are skipped and the longest numeric prefix counts; a text that spells no
  // number is 0.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // strtod needs a terminated string, which a string_view does not promise.
  std::string digits(text.substr(i));
  if (digits.empty()) return 0.0;
  const char* begin = digits.c_str();
  char* end = nullptr;
  double value = std::strtod(begin, &end);
  // A value that overflows to infinity, or a spelled "inf" or "nan", counts as no number.
  if (end == begin || !std::isfinite(value)) return 0.0;
  return value;
}

long long IntegerPart(double value) {
  if (!std::isfinite(value)) return 0;
  // Truncation goes toward zero: -2.7 gives -2.
  return static_cast<long long>(std::trunc(value));
}

Text TextToBytes(std::string_view text) { return Text(text); }

Text BytesToValue(std::string_view bytes) { return Text(bytes); }

}  // namespace lange::text
