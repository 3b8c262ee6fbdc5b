// Keys typed into the text area: what each one does to the text, the code and the panel.
#include "editor_fixture.h"

namespace lange::testing {
namespace {

// The code oqur lists three candidates: 欧, 欧洲, 欧共体.
const char* const kTableO = "#oqur欧 #oqurz欧洲 #oqurgt欧共体 #";

class KeystrokeTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    UseTables({{'o', kTableO},
               {'x', Entries("xa", 12) + Entries("xb", 20) + Entries("xc", 31) + "#"},
               {'z', "#zz中 #"}});
  }

  // A fresh start: empty code box, this text with the caret at its end, in this mode with
  // this code pending (typed in Chinese mode).
  void Start(int mode, const std::string& code, const std::string& text) {
    C("输入框").SetText("");
    input_method::SetSpaceCounter(*window, 10);
    SetTextArea(text);
    SetMode(1);
    Type(code);
    SetMode(mode);
    ASSERT_EQ(CodeBox(), code);
  }
};

TEST_F(KeystrokeTest, DecisionTableRows) {
  constexpr int kBackspace = 8, kEnter = 13, kEsc = 27;
  struct Case {
    int mode;
    const char* code;  // pending before the key
    int key;
    bool letThrough;
    const char* text;  // the text area after the key (it held 甲, the caret at its end)
    const char* codeAfter;
    int beeps;
  } cases[] = {
      // Chinese mode, nothing pending: letters start a code, the double quote is swallowed,
      // everything else goes into the text.
      {1, "", 'o', false, "甲", "o", 0},
      {1, "", 'z', false, "甲", "z", 0},
      {1, "", 'A', true, "甲A", "", 0},
      {1, "", '5', true, "甲5", "", 0},
      {1, "", '0', true, "甲0", "", 0},
      {1, "", ',', true, "甲,", "", 0},
      {1, "", ' ', true, "甲 ", "", 0},
      {1, "", kEnter, true, "甲\n", "", 0},
      {1, "", kEsc, true, "甲", "", 0},
      {1, "", kBackspace, true, "", "", 0},
      {1, "", '"', false, "甲", "", 0},
      // Chinese mode, a code with three candidates pending.
      {1, "oqur", 'z', false, "甲", "oqurz", 0},
      {1, "oqur", '2', false, "甲欧洲", "oqurz", 0},
      {1, "oqur", '5', false, "甲", "oqur", 1},
      {1, "oqur", ',', true, "甲,", "oqur", 0},
      {1, "oqur", 'A', true, "甲A", "oqur", 0},
      {1, "oqur", ' ', false, "甲欧", "oqur", 0},
      {1, "oqur", '"', false, "甲欧", "oqur", 0},
      {1, "oqur", '0', false, "甲", "", 0},
      {1, "oqur", kEsc, false, "甲", "", 0},
      {1, "oqur", kBackspace, false, "甲", "oqu", 0},
      {1, "o", kBackspace, false, "甲", "", 0},
      {1, "oqur", kEnter, false, "甲", "oqur", 1},
      // English mode, a code pending: only the space and the digits act on it.
      {0, "oqur", ' ', false, "甲欧", "oqur", 0},
      {0, "oqur", '2', false, "甲欧洲", "oqurz", 0},
      {0, "oqur", '5', false, "甲", "oqur", 1},
      {0, "oqur", 'b', true, "甲b", "oqur", 0},
      {0, "oqur", '0', true, "甲0", "oqur", 0},
      {0, "oqur", '"', true, "甲\"", "oqur", 0},
      {0, "oqur", kEnter, true, "甲\n", "oqur", 0},
      {0, "oqur", kEsc, true, "甲", "oqur", 0},
      {0, "oqur", kBackspace, true, "", "oqur", 0},
      // English mode, nothing pending: everything goes into the text.
      {0, "", 'o', true, "甲o", "", 0},
      {0, "", '"', true, "甲\"", "", 0},
  };
  for (const Case& c : cases) {
    Start(c.mode, c.code, "甲");
    const int beeps = platform.beeps;
    const std::string where = std::string(c.mode ? "Chinese" : "English") + " code '" + c.code +
                              "' key " + std::to_string(c.key);
    EXPECT_EQ(Key(c.key), c.letThrough) << where;
    EXPECT_EQ(TextArea(), c.text) << where;
    EXPECT_EQ(CodeBox(), c.codeAfter) << where;
    EXPECT_EQ(C("图片框1").Visible(), *c.codeAfter != '\0') << where;
    EXPECT_EQ(platform.beeps - beeps, c.beeps) << where;
  }
}

TEST_F(KeystrokeTest, KeysCommitByPage) {
  constexpr int kBeep = -1, kTyped = -2;
  struct Case {
    const char* code;
    int page;
    char key;
    int commits;  // the candidate committed, or kBeep, or kTyped
  } cases[] = {
      {"xa", 2, ' ', 10},     {"xa", 2, '1', 10}, {"xa", 2, '3', 12}, {"xa", 2, '5', kBeep},
      {"xa", 2, ',', kTyped}, {"xb", 3, ' ', 19}, {"xb", 3, '2', 20}, {"xb", 3, '3', kBeep},
      {"xc", 4, ' ', 28},     {"xc", 4, '1', 28}, {"xc", 4, '4', 31}, {"xc", 4, '5', kTyped},
      {"xc", 4, '9', kTyped}, {"xc", 1, '9', 9},
  };
  for (const Case& c : cases) {
    Start(1, "", "");
    Type(c.code);
    // Enter turns the page while a code is pending.
    for (int p = 1; p < c.page; ++p) Key(13);
    ASSERT_EQ(Page(), c.page) << c.code;
    const std::string where =
        std::string(c.code) + " page " + std::to_string(c.page) + " key '" + c.key + "'";
    const int beeps = platform.beeps;
    Key(c.key);
    if (c.commits > 0) {
      EXPECT_EQ(TextArea(), EntryCharacter(c.commits)) << where;
      // Only candidate 1 of page 1 may end the word: the others leave their own code.
      EXPECT_EQ(CodeBox(), EntryCode(c.code, c.commits)) << where;
      EXPECT_EQ(Page(), 1) << where;
      EXPECT_EQ(platform.beeps - beeps, 0) << where;
    } else {
      EXPECT_EQ(TextArea(), c.commits == kTyped ? std::string(1, c.key) : "") << where;
      EXPECT_EQ(CodeBox(), c.code) << where;
      EXPECT_EQ(Page(), c.page) << where;
      EXPECT_EQ(platform.beeps - beeps, c.commits == kBeep ? 1 : 0) << where;
    }
  }
}

TEST_F(KeystrokeTest, DoubleQuoteInsertsCandidateOneWhateverThePage) {
  Start(1, "xb", "");
  Key(13);
  Key(13);
  ASSERT_EQ(Page(), 3);
  EXPECT_FALSE(Key('"'));
  EXPECT_EQ(TextArea(), EntryCharacter(1));
  EXPECT_EQ(CodeBox(), "xb");
  EXPECT_EQ(Page(), 3);
  EXPECT_TRUE(C("标签3").Visible());
}

TEST_F(KeystrokeTest, ZeroInsertsTheSelfCodeRowWithoutBlanksAndLetters) {
  Start(1, "oqur", "");
  // What the search while typing leaves in row 0.
  C("透明标签10").SetCaption(Gbk("  欧 洲a"));
  EXPECT_FALSE(Key('0'));
  EXPECT_EQ(TextArea(), "欧洲");
  EXPECT_EQ(CodeBox(), "");
  EXPECT_FALSE(C("图片框1").Visible());
}

TEST_F(KeystrokeTest, SpaceIsCountedOnlyInChineseModeWithACodePending) {
  struct Case {
    int mode;
    const char* code;
    const char* textBefore;
    int counterAfter;
  } cases[] = {
      {1, "oqur", "", 10},    // the commit changed the text and reset the count
      {1, "oqur", "欧", 11},  // 欧 already stands there: nothing changed
      {0, "oqur", "欧", 10},  // English mode: not counted
  };
  for (const Case& c : cases) {
    Start(c.mode, c.code, c.textBefore);
    ASSERT_EQ(SpaceCount(), 10);
    Key(' ');
    EXPECT_EQ(SpaceCount(), c.counterAfter) << c.mode << " " << c.textBefore;
  }
}

TEST_F(KeystrokeTest, CodeOfBlanksLetsTheSpaceAndOneThroughOnPageOne) {
  for (int key : {' ', '1', '2'}) {
    Start(1, "oqur", "");
    C("输入框").SetText("  ");
    const bool through = Key(key);
    EXPECT_EQ(through, key != '2') << key;
    EXPECT_EQ(CodeBox(), "  ") << key;
  }
}

}  // namespace
}  // namespace lange::testing
