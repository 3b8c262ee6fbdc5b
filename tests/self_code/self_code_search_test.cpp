// The self-code search while typing: the checked category's phrases whose code begins with
// the code typed fill the phrase list, and the last one becomes row 0 of the panel.
#include "self_code_fixture.h"

namespace lange::testing {
namespace {

using List = std::vector<std::string>;

// Each test adds records to a category's file, checks that category's box, types a code, then
// reads back three things: the phrase list, the row-0 caption and the key mark.
class SelfCodeSearchTest : public SelfCodeFixture {
 protected:
  // Every code typed in these tests (a, ab, abc, abcd) begins the table code abcd.
  void SetUp() override {
    SelfCodeFixture::SetUp();
    // A self-code is found only through codes the tables know.
    UseTables({{'a', "#abcd啊 #acd阿 #"}});
    SetMode(1);
  }

  // A click toggles the box, as the no-box test shows by unchecking with a second click, so the
  // assertion catches a box that was on before and is now off.
  void CheckCategory(int k) {
    user.Click(C("选择框" + std::to_string(k)));
    ASSERT_EQ(C("选择框" + std::to_string(k)).Checked(), 1);
  }
  void Esc() { Key(27); }
  // Captions are GBK (the mark is set with Gbk("?")), so both readers convert them to UTF-8 for
  // comparison.
  std::string Row0() { return Utf8(C("透明标签10").Caption()); }
  std::string KeyMark() { return Utf8(C("标签19").Caption()); }
  // Each list item is converted so the expectations can be written as UTF-8 literals.
  std::vector<std::string> Phrases() {
    std::vector<std::string> phrases;
    for (const std::string& item : C("列表框1").Items()) phrases.push_back(Utf8(item));
    return phrases;
  }
};

// Each category's file gets one record with code ab, so after "ab" the list can only show that
// category's own phrase.
TEST_F(SelfCodeSearchTest, EachBoxSearchesItsOwnFileAndWritesRowZeroItsWay) {
  const char* const phrases[] = {"甲", "乙", "丙", "丁", "戊", "己"};
  for (int k = 1; k <= 6; ++k) AddRecords(k, {{phrases[k - 1], "ab"}});
  // Row 0 is the phrase after blanks: two for categories 1 and 2, three for categories 3 to 6.
  const char* const rows[] = {"  甲", "  乙", "   丙", "   丁", "   戊", "   己"};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("box " + std::to_string(k));
    CheckCategory(k);
    Type("a");
    // The mark is set to "?" between the two keys, so the check below shows whether the search
    // wrote it.
    C("标签19").SetCaption(Gbk("?"));
    Type("b");
    EXPECT_EQ(Phrases(), List{phrases[k - 1]});
    EXPECT_EQ(Row0(), rows[k - 1]);
    EXPECT_EQ(KeyMark(), k == 1 ? "0," : "?") << "only category 1 marks the key 0";
    // Esc empties the code box, so each category starts from an empty code.
    Esc();
    EXPECT_EQ(CodeBox(), "");
  }
}

TEST_F(SelfCodeSearchTest, PrefixesListEveryMatchInFileOrderAndRowZeroShowsTheLast) {
  // 丙's code AB differs from ab only in case, and it never matches.
  AddRecords(2, {{"甲", "ab"}, {"乙", "abc"}, {"丙", "AB"}});
  CheckCategory(2);
  Type("a");
  EXPECT_EQ(Phrases(), (List{"甲", "乙"})) << "the code in capitals is never found";
  // Row 0 takes the last match in file order: for "a" both 甲 and 乙 match, so it shows 乙.
  EXPECT_EQ(Row0(), "  乙");
  Type("b");
  EXPECT_EQ(Phrases(), (List{"甲", "乙"}));
  EXPECT_EQ(Row0(), "  乙");
  // With "abc" typed, 甲's code ab is too short to begin with it, and only 乙 remains.
  Type("c");
  EXPECT_EQ(Phrases(), List{"乙"});
  EXPECT_EQ(Row0(), "  乙");
  EXPECT_EQ(KeyMark(), "");

  // Esc blanks row 0 and the key mark but leaves the list as it was.
  Esc();
  EXPECT_EQ(Row0(), "");
  EXPECT_EQ(KeyMark(), "");
  EXPECT_EQ(Phrases(), List{"乙"}) << "the list keeps the phrases of the last code";

  // A code the tables know but no record's code begins with: the earlier match stays.
  Type("abcd");
  EXPECT_EQ(CodeBox(), "abcd");
  // Row 0 shows 乙 again because typing abcd passed through a, ab and abc, which matched before
  // abcd found nothing.
  EXPECT_EQ(Phrases(), List{});
  EXPECT_EQ(Row0(), "  乙");
}

TEST_F(SelfCodeSearchTest, KeyZeroInsertsRowZero) {
  AddRecords(2, {{"甲", "ab"}, {"乙 丙", "abc"}});
  CheckCategory(2);
  Type("abc");
  ASSERT_EQ(Row0(), "  乙 丙");
  // Key 0 inserts row 0's phrase without its blanks, 乙 丙 becoming 乙丙, and empties the code box.
  EXPECT_FALSE(Key('0'));
  EXPECT_EQ(TextArea(), "乙丙");
  EXPECT_EQ(CodeBox(), "");
}

TEST_F(SelfCodeSearchTest, NoBoxCheckedEmptiesTheListAndLeavesRowZero) {
  AddRecords(2, {{"甲", "ab"}, {"乙", "ac"}});
  CheckCategory(2);
  Type("a");
  ASSERT_EQ(Row0(), "  乙");
  user.Click(C("选择框2"));  // unchecks it
  Type("b");
  EXPECT_EQ(Phrases(), List{});
  // Row 0 still holds 乙 from "a", typed while box 2 was checked.
  EXPECT_EQ(Row0(), "  乙") << "with box 2 checked the code ab would have shown 甲";
}

TEST_F(SelfCodeSearchTest, AnEmptyPhraseStillCountsAsAMatch) {
  AddRecords(1, {{"甲", "ab"}, {"", "ab"}});
  AddRecords(3, {{"乙", "ab"}, {"", "ab"}});
  CheckCategory(1);
  Type("ab");
  EXPECT_EQ(Phrases(), (List{"甲", ""}));
  // Here the empty phrase, the last match, changes nothing in row 0 but blanks the mark; in
  // category 3 the same record leaves row 0 as three blanks.
  EXPECT_EQ(Row0(), "  甲") << "category 1 leaves row 0 for an empty phrase";
  EXPECT_EQ(KeyMark(), "") << "and takes away the key's mark";
  Esc();
  CheckCategory(3);
  Type("ab");
  EXPECT_EQ(Phrases(), (List{"乙", ""}));
  EXPECT_EQ(Row0(), "   ") << "the other categories keep only the blanks";
}

TEST_F(SelfCodeSearchTest, AMissingFileListsNothingAndIsNotCreated) {
  AddRecords(2, {{"甲", "ab"}});
  CheckCategory(2);
  Type("a");
  ASSERT_EQ(Phrases(), List{"甲"});
  Esc();
  CheckCategory(5);
  Type("a");
  EXPECT_EQ(Phrases(), List{}) << "the search does not go on in the file opened before";
  // The search only reads: category 5 has no file before or after.
  EXPECT_FALSE(fs::exists(FileOf(5)));
}

TEST_F(SelfCodeSearchTest, AFileThatCannotBeUsedIsToldOnceAndALockedOneSkipped) {
  AddRecords(2, {{"甲", "ab"}});
  AddRecords(3, {{"乙", "ab"}});
  // Category 5's file exists but holds text instead of records.
  WriteFile(FileOf(5), "not a record file");
  CheckCategory(5);
  Type("a");
  Type("b");
  ASSERT_EQ(platform.messageBoxes.size(), 1u) << "once, not at every key";
  EXPECT_NE(Utf8(platform.messageBoxes[0].text).find("“动植物.kvt”"), std::string::npos);
  EXPECT_EQ(Phrases(), List{});
  Esc();

  // Another program holds the lock: this key finds nothing there, silently, and the next key
  // after it lets go finds the phrases again.
  CheckCategory(2);
  // A second descriptor takes an exclusive flock on category 2's file before the key is typed.
  const int holder = ::open(FileOf(2).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  Type("a");
  EXPECT_EQ(Phrases(), List{});
  ::close(holder);
  // Closing the descriptor releases the lock, so "ab" finds 甲 again.
  Type("b");
  EXPECT_EQ(Phrases(), List{"甲"});
  Esc();

  // Fields of another layout are never read as a phrase and a code.
  fs::remove(FileOf(3));
  // Index 2 is category 3, whose file is rebuilt with its two text fields in the other order; the
  // record then stores ab and 乙 under the swapped fields.
  ASSERT_TRUE(self_code::CreateDatabase(
      self_code::SelfCodeCategories()[2].name,
      {{Gbk("编码"), self_code::kTextField, 15}, {Gbk("汉字"), self_code::kTextField, 30}}));
  {
    self_code::RecordFile swapped;
    ASSERT_TRUE(swapped.OpenDatabase(FileOf(3)));
    ASSERT_TRUE(swapped.AddRecord("ab", Gbk("乙")));
  }
  CheckCategory(3);
  Type("ab");
  EXPECT_EQ(Phrases(), List{});
  // The unusable layout is reported like the bad file, making a second message.
  EXPECT_EQ(platform.messageBoxes.size(), 2u);
}

}  // namespace
}  // namespace lange::testing
