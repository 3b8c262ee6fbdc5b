// Conversion between the model's GBK texts and Unicode, for display and for source literals.
#pragma once

#include <string>
#include <string_view>

namespace lange::text {

// A raw byte that no character stands for is shown as the lone low surrogate
// kRawByteEscape + byte. A lone surrogate is no character, so no decoded text can contain
// one, and encoding gives back exactly the bytes it stood for.
inline constexpr char16_t kRawByteEscape = 0xDC00;

// GBK bytes to UTF-16. Two-byte GBK characters and GB18030 four-byte forms decode to their
// code points when encoding the code point gives back the same bytes; every other byte (a
// stray lead byte, 0x80, 0xFF, a form that encodes back differently) becomes an escape.
std::u16string GbkToUtf16(std::string_view gbk);
// UTF-16 to GBK. A character that GBK cannot hold keeps its GB18030 four-byte form; an escape
// turns back into its raw byte; any other lone surrogate stands for nothing and is dropped.
std::string Utf16ToGbk(std::u16string_view utf16);

// The same through UTF-8, for captions, file names and the clipboard. An escape is written
// as the three-byte form of its surrogate, which no valid UTF-8 contains; invalid UTF-8
// bytes are kept as they are.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// The one way source literals (UTF-8) become model texts: Gbk("英  文").
std::string Gbk(std::string_view utf8Literal);

}  // namespace lange::text
