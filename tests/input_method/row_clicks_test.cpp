// Presses on the rows of the candidate panel: rows 1 to 9 commit, row 0 inserts its phrase.
#include "editor_fixture.h"

namespace lange::testing {
namespace {

class RowClickTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // Typing xa, xb, xc or xd lists 5, 12, 20 or 31 candidates, so the last page is 1, 2, 3 or 4,
    // with nine rows to a page.
    UseTables({{'o', "#oqur欧 #oqurz欧洲 #oqurgt欧共体 #"},
               {'x', Entries("xa", 5) + Entries("xb", 12) + Entries("xc", 20) + Entries("xd", 31) +
                         "#"}});
    SetMode(1);
  }

  // Clears the code and the text, types the code, then presses Enter once for each page to turn
  // past page 1.
  void Restart(const std::string& code, int page) {
    C("输入框").SetText("");
    SetTextArea("");
    Type(code);
    for (int p = 1; p < page; ++p) Key(13);
    ASSERT_EQ(Page(), page) << code;
  }

  // Labels 1 to 9 are the candidate rows. Label 10 is the self-code row that the key 0 also acts
  // on.
  void PressRow(int row) { user.LeftPress(C("透明标签" + std::to_string(row))); }
};

TEST_F(RowClickTest, RowsCommitTheCandidateOfTheirPage) {
  constexpr int kNothing = 0;
  struct Case {
    const char* code;
    int page;
    int row;
    int commits;
  } cases[] = {
      {"xa", 1, 3, 3},        {"xa", 1, 6, kNothing}, {"xb", 2, 3, 12},
      {"xb", 2, 4, kNothing}, {"xb", 2, 9, kNothing}, {"xc", 3, 2, 20},
      {"xd", 4, 1, 28},       {"xd", 4, 3, 30},       {"xd", 4, 4, 31},
      {"xd", 4, 5, kNothing}, {"xd", 4, 9, kNothing}, {"xd", 1, 9, 9},
  };
  // Row r on page p commits candidate (p−1)×9+r; for example, xd on page 4, row 3 gives 30. A row
  // past the last candidate does nothing at all and, unlike a digit key, never beeps.
  for (const Case& c : cases) {
    Restart(c.code, c.page);
    const int beeps = platform.beeps;
    PressRow(c.row);
    const std::string where =
        std::string(c.code) + " page " + std::to_string(c.page) + " row " + std::to_string(c.row);
    if (c.commits != kNothing) {
      EXPECT_EQ(TextArea(), EntryCharacter(c.commits)) << where;
      EXPECT_EQ(CodeBox(), EntryCode(c.code, c.commits)) << where;
      EXPECT_EQ(Page(), 1) << where;
    } else {
      EXPECT_EQ(TextArea(), "") << where;
      EXPECT_EQ(CodeBox(), c.code) << where;
      EXPECT_EQ(Page(), c.page) << where;
    }
    EXPECT_EQ(platform.beeps, beeps) << where << ": a press never beeps by itself";
  }
}

TEST_F(RowClickTest, TheRowsButtonCommitsAsThePressDoes) {
  Restart("xb", 2);
  // On page 2 of xb, 按钮2 commits candidate 11 (9+2), just as a press on row 2 would.
  user.Click(C("按钮2"));
  EXPECT_EQ(TextArea(), EntryCharacter(11));
  EXPECT_EQ(CodeBox(), EntryCode("xb", 11));
}

TEST_F(RowClickTest, PressTakesTheSnapshotAndReplacesTheSelection) {
  Restart("oqurz", 1);
  // The selection covers XY, bytes 2 and 3 after the two-byte 欧. After the press, 欧洲 stands alone,
  // the caret at byte 2 and 欧 before it.
  SetTextArea("欧XY", 2, 2);
  PressRow(1);
  EXPECT_EQ(TextArea(), "欧洲");
  EXPECT_EQ(Ime().caretPosition, 2);
  EXPECT_EQ(Utf8(Ime().textBeforeCaret), "欧");
}

TEST_F(RowClickTest, PressCommitsInEnglishModeToo) {
  Restart("oqur", 1);
  SetMode(0);
  // Unlike the digit keys in English mode, a press needs no mode check: row 2 commits 欧洲 and
  // leaves its code, oqurz.
  PressRow(2);
  EXPECT_EQ(TextArea(), "欧洲");
  EXPECT_EQ(CodeBox(), "oqurz");
}

TEST_F(RowClickTest, SelfCodeRowKeepsLettersAndTheCodeWhereTheKeyZeroDoesNot) {
  Restart("xb", 2);
  // What the search while typing leaves in row 0: leading blanks, a blank inside, a letter.
  C("透明标签10").SetCaption(Gbk("  欧 洲a"));
  // The press inserts the row's caption without its blanks but keeps the letter a, and leaves the
  // code and the page alone. The key 0 afterwards drops the letter as well, clears the code and
  // hides the panel.
  PressRow(10);
  EXPECT_EQ(TextArea(), "欧洲a");
  EXPECT_EQ(CodeBox(), "xb");
  EXPECT_EQ(Page(), 2);
  PressRow(10);
  EXPECT_EQ(TextArea(), "欧洲a欧洲a");
  Key('0');
  EXPECT_EQ(TextArea(), "欧洲a欧洲a欧洲");
  EXPECT_EQ(CodeBox(), "");
  EXPECT_FALSE(C("图片框1").Visible());
}

TEST_F(RowClickTest, EmptySelfCodeRowRemovesASelection) {
  Restart("oqur", 1);
  SetTextArea("欧XY", 2, 2);
  // An empty self-code row still replaces the selection, here with nothing, so XY is removed and
  // the code stays.
  PressRow(10);
  EXPECT_EQ(TextArea(), "欧");
  EXPECT_EQ(CodeBox(), "oqur");
}

}  // namespace
}  // namespace lange::testing
