// The text operations on GBK byte strings: positions from 1, bytes not characters.
#include "text/text_ops.h"

#include <gtest/gtest.h>

#include "text/gbk.h"

namespace lange::text {
namespace {

// Lengths count GBK bytes, so 欧洲 is 4 and a length of 2 takes one character; a count past the end
// is clamped.
TEST(TextOps, PartsCountBytesAndClampAtTheEnds) {
  const Text ou = Gbk("欧洲");  // four bytes
  EXPECT_EQ(TextByteCount(ou), 4);
  EXPECT_EQ(LeftPart(ou, 2), Gbk("欧"));
  EXPECT_EQ(RightPart(ou, 2), Gbk("洲"));
  EXPECT_EQ(RightPart(ou, 9), ou);
  EXPECT_EQ(LeftPart(ou, 0), "");
  EXPECT_EQ(MiddlePart("abcdef", 3, 2), "cd");
  // Nine bytes from byte 5 of "abcdef" run past the end, so only "ef" comes back; a start past the
  // end or a zero length gives "".
  EXPECT_EQ(MiddlePart("abcdef", 5, 9), "ef");
  EXPECT_EQ(MiddlePart("abc", 4, 1), "");
  EXPECT_EQ(MiddlePart("abc", 1, 0), "");
}

TEST(TextOps, FindIsCaseSensitiveAndOneBased) {
  // The second # of "#oqur#odyh" is byte 6.
  EXPECT_EQ(FindSubText("#oqur#odyh", "#odyh"), 6);
  // The third argument is where the search starts: from 2, the next "abc" is at 4.
  EXPECT_EQ(FindSubText("abcabc", "abc", 2), 4);
  EXPECT_EQ(FindSubText("ABC", "abc"), -1);
  EXPECT_EQ(FindSubText("abc", "d"), -1);
  // An empty needle is found at the start position.
  EXPECT_EQ(FindSubText("abc", "", 1), 1);
}

TEST(TextOps, ReplaceAllOrFirstOnly) {
  EXPECT_EQ(ReplaceSubText("a b a b", "a", ""), " b  b");
  // Only one occurrence is replaced, from position 1: "xaxa" becomes "xxa".
  EXPECT_EQ(ReplaceSubText("xaxa", "a", "", 1, 1), "xxa");
  EXPECT_EQ(ReplaceSubText(Gbk("oqurz欧洲"), Gbk("欧洲"), ""), "oqurz");
}

TEST(TextOps, BlanksAndSplit) {
  EXPECT_EQ(RemoveAllBlanks("  a b  c "), "abc");
  EXPECT_EQ(MakeBlanks(3), "   ");
  EXPECT_EQ(MakeBlanks(-1), "");
  // A separator at the very start yields an empty first piece, and the separator's bytes are
  // dropped from each piece.
  auto pieces = SplitText("1.1,a\r\n1.1,b", "1.");
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], "");
  EXPECT_EQ(pieces[1], "1,a\r\n");
  EXPECT_EQ(pieces[2], "1,b");
  // A limit of 2 leaves the rest, commas included, in the last piece.
  EXPECT_EQ(SplitText("a,b,c,d", ",", 2), (std::vector<Text>{"a", "b,c,d"}));
  // Trailing separators each give an empty piece.
  EXPECT_EQ(SplitText("a,,", ","), (std::vector<Text>{"a", "", ""}));
}

TEST(TextOps, NumbersAndCase) {
  // A whole double prints without a decimal point.
  EXPECT_EQ(ToText(2.0), "2");
  EXPECT_EQ(ToText(31), "31");
  EXPECT_EQ(ToText(2.5), "2.5");
  EXPECT_DOUBLE_EQ(TextToNumber("12"), 12.0);
  // Empty, blank and non-numeric text all give 0.
  EXPECT_DOUBLE_EQ(TextToNumber(""), 0.0);
  EXPECT_DOUBLE_EQ(TextToNumber(" "), 0.0);
  EXPECT_DOUBLE_EQ(TextToNumber("x"), 0.0);
  EXPECT_EQ(IntegerPart(TextToNumber("7")), 7);
  // IntegerPart truncates toward zero: -2.7 gives -2.
  EXPECT_EQ(IntegerPart(-2.7), -2);
  EXPECT_EQ(ToLowerCase("AbC"), "abc");
  // 馬's trail byte has the value of R; it must survive lower-casing.
  EXPECT_EQ(ToLowerCase(Gbk("馬")), Gbk("馬"));
  EXPECT_EQ(CharacterFromCode(97), "a");
}

TEST(TextOps, PinyinOfTheFirstReading) {
  EXPECT_EQ(CharacterPinyin(Gbk("中")), "zhong");
  EXPECT_EQ(PinyinInitial(Gbk("中")), "zh");
  EXPECT_EQ(PinyinInitial(Gbk("华")), "h");
  EXPECT_EQ(PinyinInitial(Gbk("欧")), "o");
  // Text that is empty or has no Chinese character gives no initial.
  EXPECT_EQ(PinyinInitial(""), "");
  EXPECT_EQ(PinyinInitial("ab"), "");
}

}  // namespace
}  // namespace lange::text
