// The find, colour and usage windows as a user meets them.
#include <string>
#include <vector>

#include "../input_method/editor_fixture.h"

namespace lange::testing {
namespace {

class FindWindowTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // Toolbar button 13 opens the find window, and the ASSERT stops the test before any body step
    // can run against a null pointer.
    user.ToolbarClick(C("工具条1"), 13);
    find = runtime.FindWindow("查找窗口");
    ASSERT_NE(find, nullptr);
  }
  ui::Control& F(const std::string& name) { return find->Get(name); }
  // Both direction buttons must agree. The result is taken from the up button, so a mismatch fails
  // the test without stopping it.
  bool DirectionsEnabled() {
    EXPECT_EQ(F("向上单选框").Disabled(), F("向下单选框").Disabled());
    return !F("向上单选框").Disabled();
  }
  // The texts are set directly, not typed, and the beeps are counted as a difference, so beeps
  // from earlier steps do not count toward this one click.
  int Beeps(const std::string& document, const std::string& findText) {
    C("大编辑框").SetText(document);
    F("查找编辑框").SetText(findText);
    int before = platform.beeps;
    user.Click(F("查找下一个按钮"));
    return platform.beeps - before;
  }

  ui::Window* find = nullptr;
};

// A beep marks a find. HELLO WORLD gives none for hello, so the match is case-sensitive, and the
// characters must stand together and in order, so 乙丙 is found and 丙甲 is not.
TEST_F(FindWindowTest, BeepsWhenTheDocumentHoldsTheFindTextByteForByte) {
  const struct {
    const char* document;
    const char* findText;
    int beeps;
  } cases[] = {
      {"HELLO WORLD", "hello", 0},
      {"say hello", "hello", 1},
      {"", "hello", 0},
      {"", "", 1},  // an empty find text is found anywhere, also in nothing
      {"甲乙丙", "乙丙", 1},
      {"甲乙丙", "丙甲", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Beeps(Gbk(c.document), Gbk(c.findText)), c.beeps)
        << c.document << " / " << c.findText;
  }
}

TEST_F(FindWindowTest, CaseBoxAndDirectionChangeNothingAndTheCaretStays) {
  ui::Control& text = C("大编辑框");
  text.SetText("one Two three");
  // Bytes 4 to 6 of "one Two three", the word Two, are selected before any search.
  user.Select(text, 4, 3);
  F("查找编辑框").SetText("two");
  // A click on each of the three controls is followed by a search for the lowercase two, and none
  // of these clicks makes two match Two, so no beep follows.
  for (const char* control : {"区分大小写选择框", "向上单选框", "向下单选框"}) {
    user.Click(F(control));
    user.Click(F("查找下一个按钮"));
  }
  EXPECT_EQ(platform.beeps, 0);
  F("查找编辑框").SetText("Two");
  user.Click(F("查找下一个按钮"));
  user.Click(F("查找下一个按钮"));
  EXPECT_EQ(platform.beeps, 2) << "a beep at every click";
  EXPECT_EQ(text.SelectionStart(), 4);
  EXPECT_EQ(text.SelectionLength(), 3);
}

TEST_F(FindWindowTest, DirectionButtonsFollowTheFindText) {
  EXPECT_TRUE(DirectionsEnabled()) << "enabled on opening, although the box is empty";
  user.TypeText(F("查找编辑框"), "a");
  EXPECT_TRUE(DirectionsEnabled());
  // Key code 8, the backspace, removes the single a, and the emptied box turns the directions off.
  user.Type(F("查找编辑框"), 8);
  EXPECT_FALSE(DirectionsEnabled());

  // An empty store removes the selection in the find box.
  F("查找编辑框").SetText("abc");
  // All three bytes are selected, so the double click with nothing stored leaves the box empty.
  user.Select(F("查找编辑框"), 0, 3);
  user.DoubleClick(F("查找编辑框"));
  EXPECT_EQ(F("查找编辑框").Text(), "");
  EXPECT_FALSE(DirectionsEnabled());

  // A stored text goes in at the caret.
  C("大编辑框").SetText(Gbk("甲乙丙"));
  // Each character is two GBK bytes, so start 2 and length 2 select 乙, which the right press
  // stores and the double click writes into the emptied find box.
  user.Select(C("大编辑框"), 2, 2);
  user.RightPress(C("大编辑框"));
  user.DoubleClick(F("查找编辑框"));
  EXPECT_EQ(Utf8(F("查找编辑框").Text()), "乙");
  EXPECT_TRUE(DirectionsEnabled());
}

TEST_F(FindWindowTest, CancelClosesTheWindow) {
  user.Click(F("取消按钮"));
  EXPECT_TRUE(find->Disposed());
  EXPECT_FALSE(window->Disposed());
}

TEST_F(EditorFixture, EachColourPickSetsTheTextAreasBackground) {
  const ui::Rgb before = C("大编辑框").BackColour();
  std::vector<ui::Rgb> seen;
  // The first opening reads the text area's colour after each pick, so each pick must take effect
  // while the window is still open. The second opening picks nothing.
  platform.ScriptModal("颜色窗口", [&](ui::Window& colours) {
    for (ui::Rgb pick : {ui::Rgb{255, 255, 0}, ui::Rgb{0, 128, 255}}) {
      user.PickColour(colours.Get("颜色选择器1"), pick);
      seen.push_back(C("大编辑框").BackColour());
    }
  });
  platform.ScriptModal("颜色窗口", [](ui::Window&) {});
  user.MenuSelect(C("颜色菜单项"));
  EXPECT_EQ(seen, (std::vector<ui::Rgb>{{255, 255, 0}, {0, 128, 255}}));
  user.MenuSelect(C("颜色菜单项"));
  EXPECT_EQ(C("大编辑框").BackColour(), (ui::Rgb{0, 128, 255})) << "closing keeps the last pick";
  EXPECT_NE(before, C("大编辑框").BackColour());
}

class UsageWindowTest : public EditorFixture {
 protected:
  // The four pages as the window shows them when opened from the menu.
  std::vector<std::string> OpenPages() {
    std::vector<std::string> pages;
    // The script is queued before the menu selection that opens the window, and it reads 编辑框1 to
    // 编辑框4 in order, each of which must be read-only.
    platform.ScriptModal("说明窗口", [&](ui::Window& usage) {
      for (int k = 1; k <= 4; ++k) {
        ui::Control& page = usage.Get("编辑框" + std::to_string(k));
        EXPECT_TRUE(page.ReadOnly());
        pages.push_back(page.Text());
      }
    });
    user.MenuSelect(C("使用说明菜单项"));
    return pages;
  }

  static std::vector<std::string> LinesOf(const std::string& text) {
    // A text that ends in CR LF gives an empty last element, which the tests below count as a
    // line.
    return text::SplitText(text, "\r\n");
  }
};

TEST_F(UsageWindowTest, SameTextsAtEveryOpening) {
  std::vector<std::string> first = OpenPages();
  ASSERT_EQ(first.size(), 4u);
  for (const std::string& page : first) EXPECT_FALSE(page.empty());
  EXPECT_EQ(OpenPages(), first);
}

// Row 1 and row 4 are given in full; row 53 ends in two blanks. The code starts at byte 40.
TEST_F(UsageWindowTest, RadicalTableRowsByteForByte) {
  std::vector<std::string> lines = LinesOf(OpenPages()[1]);
  // 53 rows, each followed by a dash line, plus the empty element after the final CR LF, give 107.
  ASSERT_EQ(lines.size(), 2u * 53 + 1);
  EXPECT_EQ(lines.back(), "") << "the last line ends too";
  EXPECT_EQ(lines[0], Gbk("  1     冫  两点水儿(liangdianshuir)   ldsr"));
  EXPECT_EQ(lines[6], Gbk("  4     厂  偏厂儿 (pianchangr)        pcr"));
  EXPECT_EQ(lines[104], Gbk("  53    足  足字旁儿(zuzipangr)        zzpr  "));
  EXPECT_EQ(lines[32], Gbk("  17    宀  宝盖儿(baogair)            bgr"));
  EXPECT_EQ(lines[38], Gbk("  20    土  提土旁儿(titupangr)        ttpr"));
  EXPECT_EQ(lines[88], Gbk("  45    皿  皿字底儿(minzidir)         mzdr"));

  const std::vector<std::string> codes = text::SplitText(
      "ldsr tbgr yzpr pcr skr ldr tzkr drpr bztr szr jzpr depr sepr sdsr jzpr sxpr bgr gzpr "
      "zzpr ttpr cztr nzdr yzpr tspr fkr srpr spr zwr fqpr szpr zzpr jspr sgr sdr hzpr szpr "
      "wzpr mzpr nzpr fwpr bzpr yzpr czpr sztr mzdr jzpr hmpr dztr jztr mzpr hzpr zztr zzpr",
      " ");
  ASSERT_EQ(codes.size(), 53u);
  for (int row = 1; row <= 53; ++row) {
    // Row r lies at index 2(r-1) and its dash line right after it: row 4 at index 6, its dashes at
    // index 7.
    const std::string& line = lines[2 * (row - 1)];
    SCOPED_TRACE(row);
    std::string number = std::to_string(row);
    // The first eight bytes are two blanks and the row number padded with blanks: row 4 is three
    // bytes plus five blanks, row 53 four bytes plus four blanks.
    EXPECT_EQ(text::LeftPart(line, 8), "  " + number + text::MakeBlanks(6 - int(number.size())));
    auto lead = static_cast<unsigned char>(line[8]);
    EXPECT_GE(lead, 0x81) << "the radical is one two-byte character";
    // MiddlePart counts from 1: in row 1 the radical fills bytes 9 and 10, and bytes 11 and 12 are
    // the two blanks after it.
    EXPECT_EQ(text::MiddlePart(line, 11, 2), "  ");
    // The ten bytes from byte 40 cover the code and any padding, which RemoveAllBlanks drops, so
    // the trailing blanks of row 53 do not enter the code.
    std::string code = text::RemoveAllBlanks(text::MiddlePart(line, 40, 10));
    EXPECT_EQ(code, codes[row - 1]);
    EXPECT_EQ(text::MiddlePart(line, 39, 1), " ");
    // The code follows the first 39 bytes, so row 1 with ldsr is 43 bytes long, and row 53 adds
    // its two trailing blanks.
    EXPECT_EQ(text::TextByteCount(line), 39 + int(code.size()) + (row == 53 ? 2 : 0));
    EXPECT_EQ(lines[2 * row - 1], std::string(47, '-'));
  }
}

TEST_F(UsageWindowTest, UsageTextHasThirteenItemsInShortLines) {
  std::vector<std::string> lines = LinesOf(OpenPages()[0]);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], Gbk("岚格使用方法 ："));
  EXPECT_EQ(lines[1], "");
  // Eight line ends close the text.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 9, lines.end()), std::vector<std::string>(9));
  // The tenth element from the end must hold text, so exactly nine empty elements close the split.
  EXPECT_NE(lines[lines.size() - 10], "");

  int item = 0;
  bool exampleEnds = false;
  // item advances on each line that starts with the next number and a comma. The line of item 12
  // must also hold 13, so item jumps to 13 there, and only that line skips the 48-byte limit.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << "every line ends in CR LF";
    std::string next = std::to_string(item + 1) + ",";
    if (line.starts_with(next)) ++item;
    if (item == 12) {
      EXPECT_NE(line.find(Gbk("13,")), std::string::npos) << "item 13 follows on the same line";
      ++item;
      continue;
    }
    EXPECT_LE(text::TextByteCount(line), 48) << Utf8(line);
    // The worked example line is looked for only while item 5 is current.
    if (item == 5 && line.ends_with(Gbk("所以全码是(uaoo)可以查出该字拼音读作gen。"))) {
      exampleEnds = true;
    }
  }
  EXPECT_EQ(item, 13);
  EXPECT_TRUE(exampleEnds);
}

TEST_F(UsageWindowTest, SuggestionTextHasNoLineEndAfterIt) {
  std::string suggestion = OpenPages()[3];
  EXPECT_TRUE(suggestion.starts_with(Gbk("\r\n自编码添加查询系统:\r\n    用户在使用时,")));
  EXPECT_TRUE(suggestion.ends_with(Gbk("方便他人也方便自己吗 !")));
}

}  // namespace
}  // namespace lange::testing
