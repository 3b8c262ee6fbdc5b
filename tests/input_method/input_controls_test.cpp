// The controls around the text area: mode button, category boxes, hints, phrase list, code
// box, space counter and the caret follower.
#include <functional>

#include "editor_fixture.h"

namespace lange::testing {
namespace {

using input_method::Placement;

// Each test starts with one table under the letter o: the code oqur lists 欧 and oqurz lists 欧洲.
// Typing o in Chinese mode therefore leaves a pending code, which is what shows the panel.
class InputControlsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    UseTables({{'o', "#oqur欧 #oqurz欧洲 #"}});
  }
  // Most tests here end with this check, since every control around the text area is expected to
  // hand the focus back to it.
  bool TextAreaHasFocus() { return window->Focused() == &C("大编辑框"); }
  // The members are taken in the order left, top, width, height, which is the order of the
  // literals in the cases below.
  Placement PlaceOf(const std::string& name) {
    ui::Control& c = C(name);
    return {c.Left(), c.Top(), c.Width(), c.Height()};
  }
};

TEST_F(InputControlsTest, ModeButtonFlipsTheModeAndHandsTheFocusBack) {
  struct Click {
    const char* caption;
    int mode;
  } clicks[] = {{"中  文", 1}, {"英文数字", 0}, {"中  文", 1}};
  for (const Click& c : clicks) {
    ClickModeButton();
    EXPECT_EQ(Utf8(C("中英文选择框").Caption()), c.caption);
    EXPECT_EQ(Ime().inputMode, c.mode);
    EXPECT_TRUE(TextAreaHasFocus());
  }
}

// The mode is kept in the runtime's ImeGlobals, so it survives disposing and reloading the window.
// The reloaded button still shows its opening caption.
TEST_F(InputControlsTest, ModeOutlivesTheWindow) {
  SetMode(1);
  runtime.DisposeWindow(*window);
  window = runtime.LoadWindow(input_method::kMainWindow, nullptr, ui::Modality::Modeless);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Utf8(C("中英文选择框").Caption()), "英  文");
  Type("o");
  EXPECT_EQ(CodeBox(), "o") << "still in Chinese mode";
  // Since the mode is already 1, this first click only brings the caption in line and leaves the
  // mode at 1. The second click is the one that flips it to 0.
  ClickModeButton();
  EXPECT_EQ(Utf8(C("中英文选择框").Caption()), "中  文");
  EXPECT_EQ(Ime().inputMode, 1);
  ClickModeButton();
  EXPECT_EQ(Ime().inputMode, 0);
}

TEST_F(InputControlsTest, AtMostOneCategoryIsChecked) {
  struct Step {
    int box;
    int checkedAfter;  // 0: none
  } steps[] = {{1, 1}, {3, 3}, {3, 0}, {6, 6}};
  for (const Step& s : steps) {
    user.Click(C("选择框" + std::to_string(s.box)));
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(C("选择框" + std::to_string(k)).Checked(), k == s.checkedAfter ? 1 : 0)
          << "after box " << s.box << ", box " << k;
    }
    EXPECT_TRUE(TextAreaHasFocus());
  }
}

TEST_F(InputControlsTest, HintsShowAtTheirPlacesAndHideShrunk) {
  struct Case {
    const char* over;
    const char* hint;
    Placement place;
  } cases[] = {
      {"选择框1", "标签12", {399, 57, 98, 24}},  {"选择框2", "标签13", {441, 57, 75, 24}},
      {"选择框3", "标签14", {440, 57, 111, 24}}, {"选择框4", "标签15", {460, 57, 115, 24}},
      {"选择框5", "标签16", {512, 57, 80, 24}},  {"选择框6", "标签17", {506, 57, 111, 24}},
      {"列表框1", "标签18", {222, 57, 226, 24}},
  };
  // Each of the three ways of leaving is tried after hovering every control: over the text area,
  // over 外形框1, or over the bare window. Each one must hide all seven hints and shrink them to zero
  // size.
  const std::function<void()> hiders[] = {
      [&] { user.MouseMove(C("大编辑框")); },
      [&] { user.MouseMove(C("外形框1")); },
      [&] { user.MouseMoveOverWindow(*window); },
  };
  for (const auto& hide : hiders) {
    for (const Case& c : cases) {
      user.MouseMove(C(c.over));
      EXPECT_TRUE(C(c.hint).Visible()) << c.over;
      EXPECT_EQ(PlaceOf(c.hint), c.place) << c.over;
    }
    // Straight from one control to the next, no hint is hidden on the way.
    for (const Case& c : cases) EXPECT_TRUE(C(c.hint).Visible()) << c.hint;
    hide();
    for (const Case& c : cases) {
      EXPECT_FALSE(C(c.hint).Visible()) << c.hint;
      EXPECT_EQ(PlaceOf(c.hint), (Placement{0, 0, 0, 0})) << c.hint;
    }
  }
  // Hiding shrinks 标签15 but leaves its caption as it opened.
  EXPECT_EQ(Utf8(C("标签15").Caption()), "选择:科学 数物化 ");
}

TEST_F(InputControlsTest, ChosenPhrasesGoToTheEndOfTheText) {
  ui::Control& list = C("列表框1");
  for (const char* phrase : {"欧洲", "你好", "再见"}) list.AddItem(Gbk(phrase));
  // The caret stands at 0, so the checks below show that phrases are appended at the end of the
  // text, not at the caret.
  SetTextArea("甲乙", 0);
  input_method::SetSpaceCounter(*window, 11);
  user.Click(C("图形按钮12"));
  EXPECT_EQ(TextArea(), "甲乙") << "nothing selected: nothing appended";
  EXPECT_TRUE(TextAreaHasFocus());
  // Items 2 and 0 are selected in that order, yet the text receives 欧洲 before 再见. List order
  // decides, not the order of selection.
  user.SelectListItem(list, 2);
  user.SelectListItem(list, 0);
  // The focus is moved to the list first, so the last check shows that the button hands it back.
  user.Focus(list);
  user.Click(C("图形按钮12"));
  EXPECT_EQ(TextArea(), "甲乙欧洲再见");
  EXPECT_EQ(SpaceCount(), 10);
  EXPECT_TRUE(TextAreaHasFocus());
}

TEST_F(InputControlsTest, ListAndCodeBoxHandTheFocusBack) {
  user.Click(C("列表框1"));
  EXPECT_TRUE(TextAreaHasFocus());
  user.Focus(C("输入框"));
  EXPECT_TRUE(TextAreaHasFocus());
}

TEST_F(InputControlsTest, ClearButtonEmptiesTheCodeAndLeavesTheText) {
  SetTextArea("甲");
  SetMode(1);
  Type("oqur");
  ASSERT_TRUE(C("图片框1").Visible());
  // 图形按钮11 drops the pending code, hides both the panel 图片框1 and the frame 外形框2, and leaves the
  // text alone.
  user.Click(C("图形按钮11"));
  EXPECT_EQ(CodeBox(), "");
  EXPECT_FALSE(C("图片框1").Visible());
  EXPECT_FALSE(C("外形框2").Visible());
  EXPECT_EQ(TextArea(), "甲");
}

// Up to caret x 545 the frame sits at x+7 and the panel at x+89, sized 151×191. From 546 the panel
// is 153×190 and goes left: frame at x−45, panel at x−199 (for 546: 501 and 347). Both are at
// y+109 in every case.
TEST(PlaceBesideCaretTest, PanelGoesRightOfTheFrameUpToCaretX545) {
  struct Case {
    ui::Point caret;
    Placement panel, frame;
  } cases[] = {
      {{545, 0}, {634, 109, 151, 191}, {552, 109, 81, 29}},
      {{546, 0}, {347, 109, 153, 190}, {501, 109, 81, 29}},
      {{545, 30}, {634, 139, 151, 191}, {552, 139, 81, 29}},
      {{0, 0}, {89, 109, 151, 191}, {7, 109, 81, 29}},
      {{-20, -200}, {69, -91, 151, 191}, {-13, -91, 81, 29}},  // scrolled: nothing clamped
      {{700, 400}, {501, 509, 153, 190}, {655, 509, 81, 29}},
  };
  for (const Case& c : cases) {
    const auto place = input_method::PlaceBesideCaret(c.caret);
    EXPECT_EQ(place.panel, c.panel) << c.caret.x << "," << c.caret.y;
    EXPECT_EQ(place.frame, c.frame) << c.caret.x << "," << c.caret.y;
    // The anchor is always the caret moved by (5, 60), on either side of the switch.
    EXPECT_EQ(place.panelAnchorX, c.caret.x + 5);
    EXPECT_EQ(place.panelAnchorY, c.caret.y + 60);
  }
}

TEST_F(InputControlsTest, EveryTickPlacesPanelAndFrameBesideTheCaret) {
  // A tick places both boxes from the platform's caret: 546, 40 gives 347, 149 and 501, 149, as in
  // the cases above.
  platform.SetCaret(ui::Point{546, 40});
  user.TickTimers(*window);
  EXPECT_EQ(PlaceOf("图片框1"), (Placement{347, 149, 153, 190}));
  EXPECT_EQ(PlaceOf("外形框2"), (Placement{501, 149, 81, 29}));
  EXPECT_FALSE(C("图片框1").Visible()) << "the ticks place, the code shows";

  // A code shows the panel; emptying it shrinks both until the next tick.
  SetMode(1);
  Type("o");
  EXPECT_TRUE(C("图片框1").Visible());
  // Esc with a code pending clears it, and the panel drops to zero size at once.
  Key(27);
  EXPECT_EQ(PlaceOf("图片框1"), (Placement{0, 0, 0, 0}));
  platform.SetCaret(std::nullopt);  // no caret to be had: taken as 0, 0
  user.TickTimers(*window);
  // With no caret, the tick works from (0, 0): frame at 7, 109, panel at 89, 109, anchor at (5,
  // 60).
  EXPECT_EQ(PlaceOf("图片框1"), (Placement{89, 109, 151, 191}));
  EXPECT_EQ(PlaceOf("外形框2"), (Placement{7, 109, 81, 29}));
  EXPECT_EQ(Ime().panelAnchorX, 5);
  EXPECT_EQ(Ime().panelAnchorY, 60);

  // A code's first letter shows the panel already in its place, before any tick.
  Key(27);
  platform.SetCaret(ui::Point{100, 40});
  Type("o");
  // No tick runs after the caret moves to 100, 40. The first letter itself places the panel at
  // 189, 149 (100+89, 40+109).
  EXPECT_EQ(PlaceOf("图片框1"), (Placement{189, 149, 151, 191}));
  EXPECT_EQ(PlaceOf("外形框2"), (Placement{107, 149, 81, 29}));
}

}  // namespace
}  // namespace lange::testing
