// Conversion between the model's GBK texts and UTF-8 for display and for source literals.
#pragma once

#include <string>
#include <string_view>

namespace lange::text {

// GBK bytes to UTF-8. Two-byte GBK characters and GB18030 four-byte sequences decode to
// their code points. Every byte that is no part of a valid character (a stray lead byte,
// 0x80, 0xFF) decodes to the escape code point kRawByteBase + byte, so that encoding the
// result gives back the same bytes.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. A character that GBK cannot hold keeps its GB18030 four-byte form; an
// escape code point turns back into its raw byte. Invalid UTF-8 bytes are kept as they are.
std::string Utf8ToGbk(std::string_view utf8);

// Escapes for raw bytes live at the top of plane 16 (private use), where no GBK text lands.
inline constexpr char32_t kRawByteBase = 0x10FF00;

// The one way source literals (UTF-8) become model texts: Gbk("英  文").
std::string Gbk(std::string_view utf8Literal);

}  // namespace lange::text
