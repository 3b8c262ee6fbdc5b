// Writing the code box builds the panel: page texts, rows, marks and paging beeps.
#include "editor_fixture.h"

namespace lange::testing {
namespace {

class PanelTest : public EditorFixture {
 protected:
  // Code writes the code box directly, which runs its change handler, as the nested-run test
  // shows. PageText reads 标签k in UTF-8 so that the expected texts can be UTF-8 literals.
  void Code(const std::string& code) { C("输入框").SetText(code); }
  std::string PageText(int k) { return Utf8(C("标签" + std::to_string(k)).Caption()); }
};

TEST_F(PanelTest, OdyhListsNineEntriesOnOnePage) {
  Code("odyh");
  // Each row is the number, a comma, what the entry's code has beyond the typed code, the
  // characters and a blank: the entry odyhe gives 2,e偶尔.
  EXPECT_EQ(PageText(1),
            "1,偶 \r\n2,e偶尔 \r\n3,h偶合 \r\n4,r偶然 \r\n5,s偶数 \r\n6,x偶像 \r\n"
            "7,fx偶发性 \r\n8,rd偶然地 \r\n9,rx偶然性 \r\n");
  EXPECT_EQ(C("标签").Caption(), "9");
  EXPECT_EQ(Ime().sevenLetterCodeMark, 0);
  EXPECT_TRUE(C("图片框1").Visible());
  EXPECT_TRUE(C("外形框2").Visible());
  EXPECT_TRUE(C("自编码标签").Visible());
  for (int k = 1; k <= 9; ++k) EXPECT_TRUE(C("透明标签" + std::to_string(k)).Visible()) << k;
  EXPECT_TRUE(C("标签1").Visible());
  EXPECT_FALSE(C("标签2").Visible());
}

TEST_F(PanelTest, BaoFillsTwoPages) {
  Code("bao");
  EXPECT_EQ(PageText(1),
            "1,o巴 \r\n2,o匕 \r\n3,oj巴结 \r\n4,ol巴黎 \r\n5,os巴士 \r\n6,ow巴望 \r\n"
            "7,ox巴西 \r\n8,oz巴掌 \r\n9,os匕首 \r\n");
  EXPECT_EQ(PageText(2), "1,obd巴不得 \r\n2,olg巴拉圭 \r\n3,onm巴拿马 \r\n");
  EXPECT_EQ(C("标签").Caption(), "12");
  // A -1 press on the spin control moves to the next page, and only that page's label stays
  // visible.
  user.SpinPress(C("调节器1"), -1);
  EXPECT_EQ(Page(), 2);
  EXPECT_FALSE(C("标签1").Visible());
  EXPECT_TRUE(C("标签2").Visible());
  Code("ba");
  EXPECT_EQ(Page(), 1) << "any change of the code returns to page 1";
  EXPECT_TRUE(C("标签1").Visible());
}

TEST_F(PanelTest, WordMarksComeFromTheFirstCandidate) {
  Code("oqurgt");
  // A three-character first candidate sets its mark to 6 and clears the four-character mark, and a
  // four-character one sets 8 and clears the other.
  EXPECT_EQ(Ime().threeCharWordMark, 6);
  EXPECT_EQ(Ime().fourCharWordMark, 0);
  Code("ozgj");
  EXPECT_EQ(Ime().fourCharWordMark, 8);
  EXPECT_EQ(Ime().threeCharWordMark, 0);
  Code("odyh");  // one character first: both marks stay
  EXPECT_EQ(Ime().fourCharWordMark, 8);
  EXPECT_EQ(Ime().threeCharWordMark, 0);
}

TEST_F(PanelTest, SevenLetterMarkComesFromTheLastCandidate) {
  // i gets two entries, and izhuang matches only the second, so the list holds one candidate and
  // only row 1 shows.
  UseTables({{'i', "#iai爱#izhuang壮#"}});
  Code("izhuang");
  EXPECT_EQ(Ime().sevenLetterCodeMark, 7);
  EXPECT_EQ(C("标签").Caption(), "1");
  EXPECT_TRUE(C("透明标签1").Visible());
  EXPECT_FALSE(C("透明标签2").Visible());
}

TEST_F(PanelTest, CandidateCountsAndPages) {
  UseTables({{'x', Entries("xa", 1) + Entries("xb", 9) + Entries("xc", 10) + Entries("xd", 40) + "#"}});
  struct Case {
    const char* code;
    int count;
    int pages;
    int visibleRows;
  } cases[] = {{"xa", 1, 1, 1}, {"xb", 9, 1, 9}, {"xc", 10, 2, 9}, {"xd", 31, 4, 9}};
  for (const auto& c : cases) {
    Code(c.code);
    EXPECT_EQ(input_method::CandidateCount(*window), c.count) << c.code;
    for (int k = 1; k <= 9; ++k) {
      EXPECT_EQ(C("透明标签" + std::to_string(k)).Visible(), k <= c.visibleRows) << c.code << k;
    }
    // The last page starts with row 1 and holds the remaining rows.
    int lastRows = c.count - 9 * (c.pages - 1);
    std::string last = C("标签" + std::to_string(c.pages)).Caption();
    EXPECT_EQ(last.substr(0, 2), "1,") << c.code;
    EXPECT_EQ(text::SplitText(last, "\r\n").size(), static_cast<size_t>(lastRows + 1)) << c.code;
  }
  EXPECT_FALSE(C("标签5").Visible());
  // The 32nd entry of xd is never listed: page 4 ends with the 31st, code xdbe.
  EXPECT_NE(C("标签4").Caption().find("4,be"), std::string::npos);
  EXPECT_EQ(C("标签4").Caption().find("5,"), std::string::npos);
}

TEST_F(PanelTest, DownArrowBeepsByCountAndPage) {
  UseTables({{'x', Entries("xa", 5) + Entries("xb", 12) + Entries("xc", 20) + Entries("xd", 31) +
                       Entries("xe", 18) + Entries("xf", 27) + "#"}});
  // xe and xf exactly fill their last page: the arrow stops there, and at 27 it still beeps.
  struct Step {
    const char* code;
    int pageBefore, pageAfter, beeps;
  } steps[] = {
      {"xa", 1, 1, 1}, {"xb", 1, 2, 2}, {"xb", 2, 2, 1}, {"xc", 1, 2, 1}, {"xc", 2, 3, 2},
      {"xc", 3, 3, 1}, {"xd", 1, 2, 0}, {"xd", 2, 3, 0}, {"xd", 3, 4, 1}, {"xd", 4, 4, 0},
      {"xe", 2, 2, 1}, {"xf", 1, 2, 1}, {"xf", 3, 3, 1},
  };
  for (const auto& s : steps) {
    // Each step empties the code box first, so it starts from page 1 even when the same code is
    // written twice in a row.
    Code("");
    Code(s.code);
    // The loop presses down until pageBefore is reached, and only the single press after it is
    // measured.
    for (int p = 1; p < s.pageBefore; ++p) user.SpinPress(C("调节器1"), -1);
    ASSERT_EQ(Page(), s.pageBefore) << s.code;
    int before = platform.beeps;
    user.SpinPress(C("调节器1"), -1);
    EXPECT_EQ(Page(), s.pageAfter) << s.code << " from page " << s.pageBefore;
    EXPECT_EQ(platform.beeps - before, s.beeps) << s.code << " from page " << s.pageBefore;
    for (int k = 1; k <= 5; ++k) {
      // Only the label of the page that was reached is visible.
      EXPECT_EQ(C("标签" + std::to_string(k)).Visible(), k == s.pageAfter);
    }
  }
  // Up: a beep on page 1, a silent move back from page 2.
  Code("");
  Code("xb");
  int before = platform.beeps;
  user.SpinPress(C("调节器1"), 1);
  EXPECT_EQ(platform.beeps - before, 1);
  EXPECT_EQ(Page(), 1);
  user.SpinPress(C("调节器1"), -1);
  before = platform.beeps;
  user.SpinPress(C("调节器1"), 1);
  EXPECT_EQ(platform.beeps, before);
  EXPECT_EQ(Page(), 1);
}

TEST_F(PanelTest, AMissEmptiesTheCodeBoxThroughANestedRun) {
  int runs = 0;
  std::vector<std::string> codesSeen;
  // The wrapper counts the runs and records the code box at each run, then calls the real handler.
  // The window is reloaded so that its code box is bound to the wrapper.
  runtime.RegisterHandler("OnCodeBoxChanged", [&](ui::Window& w, const ui::EventArgs&) {
    ++runs;
    codesSeen.push_back(w.Get("输入框").Text());
    input_method::OnCodeBoxChanged(w);
    return ui::HandlerResult();
  });
  runtime.DisposeWindow(*window);
  window = runtime.LoadWindow("主窗口", nullptr, ui::Modality::Modeless);  // rebinds
  ui::Control& list = C("列表框1");
  Code("odyh");
  list.AddItem("kept");  // after the code: every non-empty code starts the phrase list afresh
  runs = 0;
  codesSeen.clear();
  Code("odyhq");
  EXPECT_EQ(runs, 2) << "the miss writes the code box, which runs the handler inside the lookup";
  EXPECT_EQ(codesSeen, (std::vector<std::string>{"odyhq", ""}));
  EXPECT_EQ(C("输入框").Text(), "");
  EXPECT_FALSE(C("图片框1").Visible());
  // After the nested emptying, the picture box is left hidden and with width 0.
  EXPECT_EQ(C("图片框1").Width(), 0);
  EXPECT_FALSE(C("外形框2").Visible());
  EXPECT_EQ(C("标签").Caption(), "9") << "the count of the last listed code stays";
  EXPECT_EQ(list.Items().size(), 1u) << "the phrase list keeps its items";
}

TEST_F(PanelTest, UCodesShowPinyinUntilTheBoxEmpties) {
  Code("unzdr");
  // The u code sets the flag to 9, and its row shows the reading after the character where other
  // rows have a blank.
  EXPECT_EQ(Ime().unknownReadingFlag, 9);
  EXPECT_EQ(PageText(1), "1,廾 gong\r\n");
  Code("");
  EXPECT_EQ(Ime().unknownReadingFlag, 0);
  Code("odyh");
  // Seven bytes cover the 1, the comma, 偶 as three UTF-8 bytes, the blank and the CR, so after
  // emptying the row has a blank after the character again.
  EXPECT_EQ(PageText(1).substr(0, 7), "1,偶 \r");
}

TEST_F(PanelTest, LookupOfBlanksGivesFalseAndChangesNothing) {
  C("输入框").SetText("oqur");
  input_method::CandidateList list;
  std::string code = "   ";
  // A code made only of blanks gives false. The code, passed by reference, comes back empty, the
  // list stays empty and the code box keeps oqur.
  EXPECT_FALSE(input_method::LookupCandidates(*window, code, list));
  EXPECT_EQ(code, "");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(C("输入框").Text(), "oqur");
}

TEST(StripCodeLetters, KeepsWholeCharacters) {
  struct Case {
    std::string entry, characters;
  } cases[] = {
      {Gbk("odyhe偶尔 "), Gbk("偶尔")},
      {Gbk("muso馬"), Gbk("馬")},    // 馬's second byte is the value of R
      {Gbk("ab丄亃"), Gbk("丄亃")},  // the lowest lead byte, second bytes the values of A and z
      {"", ""},
      {Gbk("Ab 中\r\n"), Gbk("中") + "\r\n"},
  };
  // Letters and blanks are removed, while CR LF and both bytes of each double-byte character stay,
  // even where a second byte equals a letter's value. Empty input gives empty output.
  for (auto& c : cases) {
    std::string argument = c.entry;
    EXPECT_EQ(input_method::StripCodeLetters(argument), c.characters);
    EXPECT_EQ(argument, c.characters) << "the argument receives the result";
  }
}

}  // namespace
}  // namespace lange::testing
