// The codec keeps every byte: GBK pairs, GB18030 four-byte forms and stray bytes.
#include "text/gbk.h"

#include <gtest/gtest.h>

namespace lange::text {
namespace {

TEST(Gbk, LiteralsBecomeTwoBytesPerCharacter) {
  EXPECT_EQ(Gbk("欧"), "\xc5\xb7");
  EXPECT_EQ(Gbk("英  文"), "\xd3\xa2  \xce\xc4");
  EXPECT_EQ(GbkToUtf8("\xc5\xb7"), "欧");
}

TEST(Gbk, RoundTripKeepsEveryByte) {
  const std::string cases[] = {
      std::string("a\r\nb\nc", 6),
      std::string("\0zero", 5),
      "\x80\xff",          // bytes no GBK character uses
      "\xc5",              // a lead byte cut off at the end
      "\xc5\x20",          // a lead byte before a blank
      "\x81\x30\x89\x38",  // a GB18030 four-byte character
      Gbk("馬") + "R",
  };
  for (const auto& bytes : cases) {
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8(bytes)), bytes) << "case of " << bytes.size() << " bytes";
  }
}

// Every four-byte form, assigned or not, in lines as a file holds them, comes back exactly,
// through UTF-16 for the text widgets and through UTF-8 for the clipboard.
TEST(Gbk, EveryFourByteFormRoundTrips) {
  std::string bytes;
  int forms = 0;
  for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
    for (int b2 = 0x30; b2 <= 0x39; ++b2) {
      for (int b3 = 0x81; b3 <= 0xFE; ++b3) {
        for (int b4 = 0x30; b4 <= 0x39; ++b4) {
          bytes += {static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
                    static_cast<char>(b4)};
          if (++forms % 64 == 0) bytes += "\r\n";
        }
      }
    }
  }
  EXPECT_TRUE(Utf16ToGbk(GbkToUtf16(bytes)) == bytes);
  EXPECT_TRUE(Utf8ToGbk(GbkToUtf8(bytes)) == bytes);
}

TEST(Gbk, FormsThatOnceLookedLikeEscapesAreCharactersOrComeBackWhole) {
  struct Case {
    const char* name;
    std::string bytes;
  } const cases[] = {
      {"first of the top of plane 16", "\xE3\x32\x81\x30"},
      {"last of the top of plane 16", "\xE3\x32\x9A\x35"},
      {"signature at the start", "\x84\x31\x95\x33" + Gbk("文")},
      {"forms that share a code point with a two-byte form",
       "\x95\x32\x90\x31\x95\x32\x90\x33\x95\x32\x97\x30\x95\x36\xB9\x37\x96\x30\xBA\x35"
       "\x96\x35\xB6\x30\xFE\x51\xFE\x52"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToGbk(GbkToUtf16(c.bytes)), c.bytes);
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8(c.bytes)), c.bytes);
  }
  // The top of plane 16 is text, not raw bytes.
  EXPECT_EQ(GbkToUtf16("\xE3\x32\x81\x30"), std::u16string({0xDBFF, 0xDF00}));
  EXPECT_EQ(GbkToUtf16("\x84\x31\x95\x33")[0], u'\uFEFF');
}

TEST(Gbk, RawBytesBecomeLoneSurrogates) {
  EXPECT_EQ(GbkToUtf16("\x80x\xFF"), std::u16string({0xDC80, 'x', 0xDCFF}));
  EXPECT_EQ(GbkToUtf16("\x81 "), std::u16string({0xDC81, ' '}));
  // A lone surrogate that stands for no byte is no character and gives nothing.
  EXPECT_EQ(Utf16ToGbk(std::u16string({'a', 0xD800, 'b', 0xDE00})), "ab");
}

TEST(Gbk, CharactersOutsideGbkKeepTheirFourByteForm) {
  std::string emoji = "\xf0\x9f\x98\x80";  // U+1F600
  std::string gbk = Utf8ToGbk(emoji);
  EXPECT_EQ(gbk.size(), 4u);
  EXPECT_EQ(GbkToUtf8(gbk), emoji);
}

}  // namespace
}  // namespace lange::text
