// Commits: what of a candidate goes into the text, and whether the word goes on or ends.
#include "editor_fixture.h"

namespace lange::testing {
namespace {

const char* const kTableO =
    "#oqur欧 #oqurz欧洲 #oqurgt欧共体 #ozgj欧洲国家 #ozgtt欧洲共同体 #oyrmghgzz欧洲人民共和国之最 "
    "#";
const char* const kTableB = "#bbwu宝 #bbwub宝宝 #bbwubb宝宝贝 #";

// `count` four-character phrases under `code`, all starting 一心一, entry i ending with
// EntryCharacter(i); a four-letter code each, so every entry is 12 bytes long.
std::string FourCharPhrases(const std::string& code, int count) {
  std::string table;
  for (int i = 1; i <= count; ++i) {
    table += "#" + EntryCode(code, i) + "一心一" + EntryCharacter(i) + " ";
  }
  return table;
}

class CommitTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    UseTables({{'o', kTableO},
               {'b', kTableB},
               {'i', "#izhuang壮 #"},
               {'v', "#vab乙 #"},
               {'x', FourCharPhrases("xd", 27) + Entries("xa", 14) + "#"}});
    SetMode(1);
  }

  void Restart(const std::string& text, int caret = -1, int selected = 0) {
    C("输入框").SetText("");
    input_method::SetSpaceCounter(*window, 10);
    SetTextArea(text, caret, selected);
  }
};

TEST_F(CommitTest, SpacesWalkFromOneCharacterToTheWordAndEndIt) {
  SetTextArea("我们");
  struct Step {
    const char* keys;
    const char* text;
    const char* code;
    int spaceCounter;
  } steps[] = {
      {"oqur", "我们", "oqur", 10},   {" ", "我们欧", "oqur", 10},  // 欧 inserted; its code goes on
      {"z", "我们欧", "oqurz", 10},                                 // oqurz lists 欧洲 alone
      {" ", "我们欧洲", "oqurz", 10},  // 欧 stands before the caret: only 洲
      {" ", "我们欧洲", "", 11},       // nothing to insert: the word ends
      {" ", "我们欧洲 ", "", 10},      // no code pending: the space is typed
  };
  for (const Step& s : steps) {
    Type(s.keys);
    EXPECT_EQ(TextArea(), s.text) << "after '" << s.keys << "'";
    EXPECT_EQ(CodeBox(), s.code) << "after '" << s.keys << "'";
    EXPECT_EQ(C("图片框1").Visible(), *s.code != '\0') << "after '" << s.keys << "'";
    EXPECT_EQ(SpaceCount(), s.spaceCounter) << "after '" << s.keys << "'";
  }
}

TEST_F(CommitTest, CommitsLeaveOutWhatStandsBeforeTheCaret) {
  struct Case {
    const char* text;
    int caret;  // bytes; -1 at the end
    int selected;
    const char* keys;
    const char* textAfter;
    const char* codeAfter;
  } cases[] = {
      // A three-character word, of which nothing, one, two or all three stand there.
      {"欧", -1, 0, "oqurgt ", "欧共体", "oqurgt"},
      {"欧共", -1, 0, "oqurgt ", "欧共体", "oqurgt"},
      {"", -1, 0, "oqurgt ", "欧共体", "oqurgt"},
      {"欧共体", -1, 0, "oqurgt ", "欧共体", ""},
      // Its first two characters alike: with both before the caret only the third goes in.
      {"宝宝", -1, 0, "bbwubb ", "宝宝贝", "bbwubb"},
      {"宝", -1, 0, "bbwubb ", "宝宝贝", "bbwubb"},
      // Single characters of codes of five letters, or of seven (a mark of the list).
      {"", -1, 0, "vab ", "乙", "vab"},
      {"乙", -1, 0, "vab ", "乙", ""},
      {"", -1, 0, "izhuang ", "壮", "izhuang"},
      {"壮", -1, 0, "izhuang ", "壮", ""},
      // Only the text before the caret counts, never what follows it.
      {"欧你好", 2, 0, "oqurz ", "欧洲你好", "oqurz"},
      {"你好欧洲", 4, 0, "oqurz ", "你好欧洲欧洲", "oqurz"},
      // A selection is replaced, compared with the text before it; writing nothing over it
      // still changes the text, so the word goes on.
      {"欧XY", 2, 2, "oqurz ", "欧洲", "oqurz"},
      {"欧洲XY", 4, 2, "oqurz ", "欧洲", "oqurz"},
      // A phrase of five characters by key 2 goes on with its own code, which lists it
      // alone; the space then finds it before the caret and ends the word.
      {"", -1, 0, "ozg2", "欧洲共同体", "ozgtt"},
      {"", -1, 0, "ozg2 ", "欧洲共同体", ""},
      {"欧洲共同体", -1, 0, "ozg2", "欧洲共同体欧洲共同体", "ozgtt"},
      {"欧洲共同体", -1, 0, "ozgtt ", "欧洲共同体", ""},
      {"", -1, 0, "ozgtt ", "欧洲共同体", ""},  // five characters or more end the word at once
      // The longest phrase, nine characters, found whole after a longer text.
      {"很长的一段文字欧洲人民共和国之最", -1, 0, "oyrmghgzz ", "很长的一段文字欧洲人民共和国之最",
       ""},
      // A reduplicated word: each space adds one 宝, and the word never ends by itself.
      {"宝", -1, 0, "bbwub ", "宝宝", "bbwub"},
      {"宝宝", -1, 0, "bbwub ", "宝宝宝", "bbwub"},
      {"", -1, 0, "bbwub   ", "宝宝宝宝", "bbwub"},
  };
  for (const Case& c : cases) {
    Restart(c.text, c.caret, c.selected);
    Type(c.keys);
    const std::string where = std::string("'") + c.keys + "' on " + c.text;
    EXPECT_EQ(TextArea(), c.textAfter) << where;
    EXPECT_EQ(CodeBox(), c.codeAfter) << where;
  }
}

TEST_F(CommitTest, FourCharacterPhraseBeepsOnItsPaths) {
  struct Case {
    int page;
    char key;  // 0: a press on `row` instead
    int row;
    int beeps;
  } cases[] = {
      {1, ' ', 0, 0}, {3, ' ', 0, 1}, {3, '1', 0, 1}, {3, '2', 0, 1},
      {3, '3', 0, 1}, {3, '4', 0, 0}, {3, 0, 1, 0},   {3, 0, 3, 0},
      {2, '9', 0, 1}, {2, 0, 9, 1},   {2, '8', 0, 0}, {2, 0, 8, 0},
  };
  for (bool alreadyThere : {false, true}) {
    for (const Case& c : cases) {
      const int candidate = 9 * (c.page - 1) + (c.key == 0     ? c.row
                                                : c.key == ' ' ? 1
                                                               : c.key - '0');
      const std::string phrase = "一心一" + EntryCharacter(candidate);
      Restart(alreadyThere ? phrase : "");
      Type("xd");
      for (int p = 1; p < c.page; ++p) Key(13);
      ASSERT_EQ(Page(), c.page);
      ASSERT_EQ(Ime().fourCharWordMark, 8);
      const int beeps = platform.beeps;
      if (c.key != 0) {
        Key(c.key);
      } else {
        user.LeftPress(C("透明标签" + std::to_string(c.row)));
      }
      const std::string where = "candidate " + std::to_string(candidate) +
                                (c.key ? " by key" : " by press") +
                                (alreadyThere ? ", already there" : "");
      EXPECT_EQ(TextArea(), phrase) << where;
      EXPECT_EQ(platform.beeps - beeps, alreadyThere ? 0 : c.beeps) << where;
    }
  }
}

TEST_F(CommitTest, OnlyCandidateOneOfPageOneEndsTheWord) {
  // Each commit finds its character already before the caret after a counted space, so
  // nothing is inserted and only the word-end test decides what the code box keeps.
  struct Case {
    int page;
    char key;  // 0: a press on `row`
    int row;
    bool ends;
  } cases[] = {
      {1, ' ', 0, true},  {1, 0, 1, true},  {1, '2', 0, false}, {1, 0, 2, false},
      {2, '5', 0, false}, {2, 0, 5, false}, {2, ' ', 0, false},
  };
  for (const Case& c : cases) {
    const int candidate = 9 * (c.page - 1) + (c.key == 0 ? c.row : c.key == ' ' ? 1 : c.key - '0');
    Restart(EntryCharacter(candidate));
    Type("xa");
    for (int p = 1; p < c.page; ++p) Key(13);
    // A space counted earlier that changed nothing, as after a commit that inserted nothing.
    input_method::SetSpaceCounter(*window, 11);
    if (c.key != 0) {
      Key(c.key);
    } else {
      user.LeftPress(C("透明标签" + std::to_string(c.row)));
    }
    const std::string where =
        "candidate " + std::to_string(candidate) + (c.key ? " by key" : " by press");
    EXPECT_EQ(TextArea(), EntryCharacter(candidate)) << where;
    EXPECT_EQ(CodeBox(), c.ends ? "" : EntryCode("xa", candidate)) << where;
  }
}

TEST_F(CommitTest, EnglishModeSpaceIsNotCountedSoTheWordGoesOn) {
  Type("oqurz");
  SetMode(0);
  Type(" ");
  EXPECT_EQ(TextArea(), "欧洲");
  EXPECT_EQ(SpaceCount(), 10);
  Type(" ");  // 欧洲 stands there: nothing inserted, and nothing counted either
  EXPECT_EQ(TextArea(), "欧洲");
  EXPECT_EQ(SpaceCount(), 10);
  EXPECT_EQ(CodeBox(), "oqurz");
  EXPECT_TRUE(C("图片框1").Visible());
}

TEST_F(CommitTest, CodeLeftUnchangedKeepsThePage) {
  // Twelve entries with the same whole code: a commit from page 2 leaves that same code.
  std::string table;
  for (int i = 1; i <= 12; ++i) table += "#xq" + EntryCharacter(i) + " ";
  UseTables({{'x', table + "#"}});
  Type("xq");
  Key(13);
  ASSERT_EQ(Page(), 2);
  const int refreshes = platform.refreshes;
  Key('2');
  EXPECT_EQ(TextArea(), EntryCharacter(11));
  EXPECT_EQ(CodeBox(), "xq");
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(platform.refreshes, refreshes) << "the panel was not rebuilt";
}

}  // namespace
}  // namespace lange::testing
