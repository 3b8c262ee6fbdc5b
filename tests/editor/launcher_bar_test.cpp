// The launcher bar: its form, its place, and program start and end as a user goes through it.
#include <gtest/gtest.h>

#include "app/program.h"
#include "editor/editor.h"
#include "input_method/main_window_form.h"
#include "text/gbk.h"
#include "ui/headless/headless_platform.h"
#include "ui/runtime.h"
#include "ui/user_input.h"

namespace lange::testing {
namespace {

using text::Gbk;

// The members are built in declaration order, each from the one before it, and SetUp registers the
// program on the runtime before any test body builds a window.
class LauncherBarTest : public ::testing::Test {
 protected:
  void SetUp() override { app::RegisterProgram(runtime); }

  ui::headless::HeadlessPlatform platform;
  ui::Runtime runtime{platform};
  ui::UserInput user{runtime};
};

TEST_F(LauncherBarTest, FiveButtonsStandEdgeToEdgeOnTheBoard) {
  auto bar = runtime.BuildWindow(editor::kLauncherBar);
  EXPECT_EQ(bar->Caption(), Gbk("岚格"));
  EXPECT_EQ(bar->OuterWidth(), 150);
  EXPECT_EQ(bar->OuterHeight(), 26);
  EXPECT_EQ(bar->Settings().frame, ui::FrameStyle::None);
  EXPECT_FALSE(bar->Settings().stayOnTop);
  EXPECT_EQ(bar->Settings().backColour, (ui::Rgb{0, 0, 255}));
  // right starts at -1, the first button's Left, and each button must begin where the previous one
  // ended, so the five sit with no gap and their last edge, 144, stays inside the outer width of
  // 150.
  int right = -1;
  for (const char* name : {"窗口4按钮", "按钮2", "按钮3", "按钮4", "按钮5"}) {
    SCOPED_TRACE(name);
    ui::Control& button = bar->Get(name);
    EXPECT_EQ(button.Parent(), &bar->Get("画板1"));
    EXPECT_EQ(button.Left(), right);
    EXPECT_EQ(button.Top(), -2);
    EXPECT_EQ(button.Height(), 22);
    EXPECT_EQ(button.Cursor(), ui::CursorShape::Hand);
    EXPECT_TRUE(button.TabStop());
    EXPECT_FALSE(button.Picture().empty());
    right = button.Left() + button.Width();
  }
  EXPECT_EQ(right, 144);
  EXPECT_EQ(bar->Get("按钮4").Caption(), Gbk("选"));
  // The board lies under the buttons.
  EXPECT_EQ(bar->Controls().back()->Name(), "画板1");
}

TEST_F(LauncherBarTest, TheBarIsPlacedAt50530AndKeepsItsSize) {
  // Loaded modeless without an owner, unlike the BuildWindow above, so the test reads the position
  // the window has once it is loaded.
  ui::Window* bar = runtime.LoadWindow(editor::kLauncherBar, nullptr, ui::Modality::Modeless);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Left(), 50);
  EXPECT_EQ(bar->Top(), 530);
  EXPECT_EQ(bar->OuterWidth(), 150);
  EXPECT_EQ(bar->OuterHeight(), 26);
}

// The editor opens fresh at every click, its closing leaves the bar, and 按钮5 ends the
// program with 0 even while a window without owner that the editor opened is still open.
TEST_F(LauncherBarTest, TheProgramRunsUntilTheBarIsClosed) {
  std::vector<std::string> editorTexts;
  // The editor scripts serve the openings in the order they were queued. Both record the text area
  // as it is at opening, so the expected pair of empty strings shows that the abc typed into the
  // first editor does not carry over into the second.
  platform.ScriptModal(input_method::kMainWindow, [&](ui::Window& editor) {
    editorTexts.push_back(editor.Get("大编辑框").Text());
    user.TypeText(editor.Get("大编辑框"), "abc");
    platform.AnswerMessageBox(ui::kIdNo);  // keep nothing
    user.CloseWindow(editor);
  });
  platform.ScriptModal(input_method::kMainWindow, [&](ui::Window& editor) {
    editorTexts.push_back(editor.Get("大编辑框").Text());
    user.Click(editor.Get("图形按钮20"));
    user.CloseWindow(editor);
  });
  bool barOpenAfterEditor = false, aboutOpenAtEnd = false;
  // The bar runs modally inside ProgramMain, and each click on 窗口4按钮 comes back only after the
  // scripted editor has closed, which is why the check right after it expects no main window.
  platform.ScriptModal(editor::kLauncherBar, [&](ui::Window& bar) {
    user.Click(bar.Get("按钮4"));
    user.Click(bar.Get("窗口4按钮"));
    barOpenAfterEditor =
        !bar.Disposed() && runtime.FindWindow(input_method::kMainWindow) == nullptr;
    // The second opening runs the second editor script, whose click on 图形按钮20 comes before the
    // check that 关于窗口 is still found after that editor has closed.
    user.Click(bar.Get("窗口4按钮"));
    aboutOpenAtEnd = runtime.FindWindow("关于窗口") != nullptr;
    user.Click(bar.Get("按钮5"));
  });
  // ProgramMain must not return: the headless platform ends the process by throwing ProcessEnded,
  // which carries the exit code.
  try {
    editor::ProgramMain(runtime);
    FAIL() << "ProgramMain returned";
  } catch (const ui::headless::ProcessEnded& ended) {
    EXPECT_EQ(ended.code, 0);
  }
  EXPECT_EQ(editorTexts, (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(barOpenAfterEditor);
  EXPECT_TRUE(aboutOpenAtEnd);
  // After the exit the bar can no longer be found, although 关于窗口 was still open just before 按钮5.
  EXPECT_EQ(runtime.FindWindow(editor::kLauncherBar), nullptr);
}

}  // namespace
}  // namespace lange::testing
