// The text operations every handler uses, on GBK byte strings with 1-based byte positions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_io.h"

namespace lange::text {

// A text of the model: GBK bytes. Lengths and positions count bytes; -1 means not found.
using Text = std::string;

int TextByteCount(std::string_view text);
Text LeftPart(std::string_view text, int n);
Text RightPart(std::string_view text, int n);
Text MiddlePart(std::string_view text, int start, int n);

// Case-sensitive, byte for byte: every caller in the program searches that way.
int FindSubText(std::string_view text, std::string_view sub, int start = 1);

// Replaces `count` occurrences (all when count < 0) at or after `start`.
Text ReplaceSubText(std::string_view text, std::string_view sub, std::string_view replacement,
                    int start = 1, int count = -1);

Text RemoveAllBlanks(std::string_view text);
Text MakeBlanks(int n);
std::vector<Text> SplitText(std::string_view text, std::string_view separator, int maxPieces = -1);
Text CharacterFromCode(int code);
Text ToLowerCase(std::string_view text);

Text ToText(int value);
Text ToText(double value);
Text ToText(std::string_view value);
double TextToNumber(std::string_view text);
long long IntegerPart(double value);

Text TextToBytes(std::string_view text);
Text BytesToValue(std::string_view bytes);

// The pinyin of one two-byte character (toneless, ü written u) and its initial consonant
// (zh, ch, sh stay two letters; a syllable without an initial gives the empty text).
Text CharacterPinyin(std::string_view character, int reading = 1);
Text PinyinInitial(std::string_view character, int reading = 1);

}  // namespace lange::text
