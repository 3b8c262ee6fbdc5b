// The text operations every handler uses, on GBK byte strings with 1-based byte positions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Files. A name without a folder lies in the working directory.
bool FileExists(const std::string& name);
// The whole file, or nothing when it cannot be read (missing, no permission, a folder).
std::optional<std::string> ReadWholeFile(const std::string& name);
// Replaces the file's content with exactly these bytes. The new content is written beside
// the file and renamed over it, so a failure half way never leaves a truncated file behind.
bool WriteWholeFile(const std::string& name, std::string_view bytes);

}  // namespace lange::text
