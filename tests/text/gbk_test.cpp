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
      "\x80\xff",                  // bytes no GBK character uses
      "\xc5",                      // a lead byte cut off at the end
      "\xc5\x20",                  // a lead byte before a blank
      "\x81\x30\x89\x38",          // a GB18030 four-byte character
      Gbk("馬") + "R",
  };
  for (const auto& bytes : cases) {
    EXPECT_EQ(Utf8ToGbk(GbkToUtf8(bytes)), bytes) << "case of " << bytes.size() << " bytes";
  }
}

TEST(Gbk, CharactersOutsideGbkKeepTheirFourByteForm) {
  std::string emoji = "\xf0\x9f\x98\x80";  // U+1F600
  std::string gbk = Utf8ToGbk(emoji);
  EXPECT_EQ(gbk.size(), 4u);
  EXPECT_EQ(GbkToUtf8(gbk), emoji);
}

}  // namespace
}  // namespace lange::text
