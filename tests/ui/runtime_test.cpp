// The runtime's promises: change events inside writes, event order of a click, form checks.
#include "ui/runtime.h"

#include <gtest/gtest.h>

#include <random>

#include "text/gbk.h"
#include "ui/headless/headless_platform.h"
#include "ui/user_input.h"

namespace lange::ui {
namespace {

using text::Gbk;

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormSpec form;
    form.name = "w";
    // A 790 by 550 outer size with a menu bar gives the 782 by 500 client area checked below, so
    // frame, title and menu bar take 8 across and 50 down.
    form.window.outerWidth = 790;
    form.window.outerHeight = 550;
    form.window.menuBar = true;
    // Each entry is name, kind, parent, x, y, width, height and properties. Both timers have the
    // same interval, but only "ticking" gets a Tick binding below; the timer test relies on that
    // difference.
    form.controls = {
        {"a", ControlKind::EditBox, "", 0, 0, 100, 20, {{"MultiLine", true}}},
        {"b", ControlKind::EditBox, "", 0, 30, 100, 20, {}},
        {"box", ControlKind::CheckBox, "", 0, 60, 20, 20, {{"Caption", std::string("x")}}},
        {"label", ControlKind::Label, "", 0, 90, 20, 20, {}},
        {"ticking", ControlKind::Timer, "", 0, 0, 0, 0, {{"Interval", 10}}},
        {"idle", ControlKind::Timer, "", 0, 0, 0, 0, {{"Interval", 10}}},
    };
    // A binding joins a control (or the window "w" itself) and an event to a handler name. "idle"
    // and "label" have no bindings.
    form.bindings = {
        {"a", Event::TextChanged, "OnA"},       {"b", Event::TextChanged, "OnB"},
        {"box", Event::LeftButtonDown, "Down"}, {"box", Event::GotFocus, "Focus"},
        {"box", Event::Clicked, "Clicked"},     {"w", Event::MayClose, "MayClose"},
        {"ticking", Event::Tick, "Tick"},
    };
    // Writing b from inside a's handler makes the log show "B:went" between "A:go" and "A-end",
    // which is how the tests see re-entry.
    runtime.RegisterHandler("OnA", [this](Window& w, const EventArgs&) -> HandlerResult {
      log.push_back("A:" + w.Get("a").Text());
      // A write from inside a change handler re-enters: b's handler runs before this returns.
      if (w.Get("a").Text() == "go") w.Get("b").SetText("went");
      log.push_back("A-end");
      return std::nullopt;
    });
    runtime.RegisterHandler("OnB", [this](Window& w, const EventArgs&) -> HandlerResult {
      log.push_back("B:" + w.Get("b").Text());
      return std::nullopt;
    });
    // Down and Clicked both log the check state, so the click test can see that the toggle happens
    // between the two events.
    runtime.RegisterHandler("Down", [this](Window& w, const EventArgs&) -> HandlerResult {
      log.push_back("down checked=" + std::to_string(w.Get("box").Checked()));
      return std::nullopt;
    });
    runtime.RegisterHandler("Focus", [this](Window&, const EventArgs&) -> HandlerResult {
      log.push_back("focus");
      return std::nullopt;
    });
    runtime.RegisterHandler("Clicked", [this](Window& w, const EventArgs&) -> HandlerResult {
      log.push_back("clicked checked=" + std::to_string(w.Get("box").Checked()));
      return std::nullopt;
    });
    runtime.RegisterHandler(
        "Tick", [](Window&, const EventArgs&) -> HandlerResult { return std::nullopt; });
    // A result of 0 keeps the window open and 1 lets it close, as the modal test shows by flipping
    // mayClose between two closes.
    runtime.RegisterHandler("MayClose", [this](Window&, const EventArgs&) -> HandlerResult {
      return mayClose ? 1 : 0;
    });
    runtime.RegisterForm(form);
  }

  // Members are built in declaration order: the runtime needs the platform, and the user input
  // needs the runtime, so these three lines must keep this order.
  headless::HeadlessPlatform platform;
  Runtime runtime{platform};
  UserInput user{runtime};
  std::vector<std::string> log;
  // Starts true so that windows in tests that never touch it can close.
  bool mayClose = true;
};

// Trace: "x" logs A:x and A-end. The repeated "x" and the empty insert at an empty selection log
// nothing. "go" logs A:go, then B:went from the nested write, then A-end.
TEST_F(RuntimeTest, WritesRaiseChangeEventsInsideTheWriteAndOnlyOnChange) {
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  ASSERT_NE(w, nullptr);
  Control& a = w->Get("a");
  a.SetText("x");
  a.SetText("x");         // unchanged: nothing
  a.SetSelectedText("");  // nothing selected, nothing inserted: nothing
  a.SetText("go");
  EXPECT_EQ(log, (std::vector<std::string>{"A:x", "A-end", "A:go", "B:went", "A-end"}))
      << "b's handler must run inside a's write, and the unchanged writes raise nothing";
}

// Positions and lengths count GBK bytes, and each of these characters is two bytes long.
TEST_F(RuntimeTest, SelectedTextAndAppendWorkInBytes) {
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  Control& a = w->Get("a");
  a.SetText(Gbk("我们"));
  // Bytes 2 and 3 of the four-byte text are 们. Replacing them with the four bytes of 欧洲 gives six
  // bytes, with the caret after the insert at 2 + 4 = 6.
  user.Select(a, 2, 2);
  EXPECT_EQ(a.SelectedText(), Gbk("们"));
  a.SetSelectedText(Gbk("欧洲"));
  EXPECT_EQ(a.Text(), Gbk("我欧洲"));
  EXPECT_EQ(a.SelectionStart(), 6);
  // A length of -1 reads back as 6, the full byte length of the text.
  a.SetSelectionLength(-1);
  EXPECT_EQ(a.SelectionLength(), 6);
  // Clearing the log makes its first entry the change event raised by the append, carrying the
  // text that already includes "!".
  log.clear();
  a.AppendText("!");
  EXPECT_EQ(a.Text(), Gbk("我欧洲") + "!");
  EXPECT_EQ(log.front(), "A:" + Gbk("我欧洲") + "!");
}

// The caret goes after the two bytes of 欧. Enter adds "\n" because the text has no line end to
// copy. The four Backspaces remove "\n", "b", "a" and then both bytes of 欧.
TEST_F(RuntimeTest, TypingEditsWholeCharactersAndUndoIsSingleLevel) {
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  Control& a = w->Get("a");
  a.SetText(Gbk("欧"));
  user.Select(a, 2);
  user.TypeText(a, "ab");
  user.Type(a, 13);
  EXPECT_EQ(a.Text(), Gbk("欧") + "ab\n");
  user.Type(a, 8);
  user.Type(a, 8);
  user.Type(a, 8);
  user.Type(a, 8);  // removes both bytes of 欧
  EXPECT_EQ(a.Text(), "");
  runtime.SendControlMessage(a, kEmUndo);
  EXPECT_EQ(a.Text(), Gbk("欧")) << "undo takes back the last Backspace";
  // With a single undo level, this second undo takes back the first undo, so the text is "" again.
  runtime.SendControlMessage(a, kEmUndo);
  EXPECT_EQ(a.Text(), "") << "a second undo takes back the first";
}

// An undo step keeps the bytes it replaced, wherever in the text; a typed run is one step.
TEST_F(RuntimeTest, UndoTakesBackEditsInTheMiddleAndNeverAWholeTextWrite) {
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  Control& a = w->Get("a");
  a.SetText(Gbk("我们走"));
  runtime.SendControlMessage(a, kEmUndo);
  EXPECT_EQ(a.Text(), Gbk("我们走")) << "a whole-text write leaves nothing to undo";
  // 们 (bytes 2 and 3) becomes "xy". The caret then moves to byte 3, between x and y, so "z" gives
  // 我xzy走 as a new step.
  user.Select(a, 2, 2);
  user.TypeText(a, "xy");
  user.Select(a, 3);
  user.TypeText(a, "z");
  EXPECT_EQ(a.Text(), Gbk("我") + "xzy" + Gbk("走"));
  runtime.SendControlMessage(a, kEmUndo);
  EXPECT_EQ(a.Text(), Gbk("我") + "xy" + Gbk("走")) << "a caret move starts a new step";
  // A second undo re-applies the insertion of "z", which shows that only one level is kept.
  runtime.SendControlMessage(a, kEmUndo);
  EXPECT_EQ(a.Text(), Gbk("我") + "xzy" + Gbk("走"));
  // Selecting the three bytes "xzy" and typing "ab" plus Enter counts as one step. Undo restores
  // "xzy" and puts the caret back at byte 2.
  user.Select(a, 2, 3);
  user.TypeText(a, "ab");
  user.Type(a, 13);
  EXPECT_EQ(a.Text(), Gbk("我") + "ab\n" + Gbk("走"));
  runtime.SendControlMessage(a, kEmUndo);
  EXPECT_EQ(a.Text(), Gbk("我") + "xzy" + Gbk("走")) << "the typed run is one step";
  EXPECT_EQ(a.SelectionStart(), 2);
  a.SetText("");
  runtime.SendControlMessage(a, kEmUndo);
  EXPECT_EQ(a.Text(), "") << "undo after a new text must not bring back the discarded one";
}

// Edits anywhere, with reads between them now and then, against a plain string; undo takes
// back each one.
TEST_F(RuntimeTest, EditsAnywhereKeepEveryOtherByte) {
  // A change handler that reads the whole text would hide how edits keep the bytes.
  runtime.RegisterHandler("OnA", [](Window&, const EventArgs&) -> HandlerResult { return {}; });
  // The fixed seed 11 makes the 2000 random edits the same on every run.
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  Control& a = w->Get("a");
  std::mt19937 random(11);
  // 5000 bytes cycling a to z, so a misplaced byte shows up as a wrong letter.
  std::string plain(5000, 'x');
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>('a' + i % 26);
  a.SetText(plain);
  for (int step = 0; step < 2000; ++step) {
    const int size = static_cast<int>(plain.size());
    // The edit position is anywhere from 0 to the end. It removes up to 8 bytes, never past the
    // end, and inserts 0 to 4 copies of a letter chosen by the step.
    const int at = static_cast<int>(random() % (size + 1));
    const int length = static_cast<int>(random() % (std::min(size - at, 8) + 1));
    std::string with(random() % 5, static_cast<char>('A' + step % 26));
    if (step % 97 == 0) with.assign(3000, '#');  // more than the room kept for typing
    user.Select(a, at, length);
    const std::string before = plain;
    a.SetSelectedText(with);
    plain.replace(static_cast<size_t>(at), static_cast<size_t>(length), with);
    // Size and a random 20-byte window are checked on every step. The whole text is compared only
    // every 10th step, so most steps test edits without full reads.
    ASSERT_EQ(a.TextSize(), static_cast<int>(plain.size()));
    const int from = static_cast<int>(random() % (plain.size() + 1));
    ASSERT_EQ(a.TextRange(from, 20), plain.substr(static_cast<size_t>(from), 20));
    if (step % 10 == 0) {
      ASSERT_EQ(a.Text(), plain);
    }
    // On every 13th step, undo must restore the text from before this edit, and a second undo must
    // bring the edit back.
    if (step % 13 == 0) {
      runtime.SendControlMessage(a, kEmUndo);
      ASSERT_EQ(a.Text(), before);
      runtime.SendControlMessage(a, kEmUndo);
      ASSERT_EQ(a.Text(), plain);
    }
  }
  // A text written from a range of itself.
  user.Select(a, 10, 0);
  // An empty selection at byte 10 receives the whole current text, so the result is the first 10
  // bytes, then the old text, then the rest.
  a.SetSelectedText(a.Text());
  EXPECT_EQ(a.Text(), plain.substr(0, 10) + plain + plain.substr(10));
}

// The platform hears of each change as an edit, not as a new text.
TEST_F(RuntimeTest, EachChangeIsReportedAsTheEditItMade) {
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  Control& a = w->Get("a");
  // A whole-text write is reported with wholeText set.
  a.SetText("abcdef");
  EXPECT_TRUE(a.LastEdit().wholeText);
  // Replacing "bc" (bytes 1 to 2) with "XYZ" is reported as at 1, removed 2, inserted 3.
  user.Select(a, 1, 2);
  a.SetSelectedText("XYZ");
  EXPECT_EQ(a.LastEdit().at, 1);
  EXPECT_EQ(a.LastEdit().removed, 2);
  EXPECT_EQ(a.LastEdit().inserted, 3);
  EXPECT_FALSE(a.LastEdit().wholeText);
  const auto version = a.ContentVersion();
  a.SetSelectedText("");
  a.AppendText("");
  EXPECT_EQ(a.ContentVersion(), version) << "no change, no version";
}

TEST_F(RuntimeTest, EnterTypesTheLineEndOfTheText) {
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  Control& a = w->Get("a");
  // Enter copies the first CR LF or LF found in the text. A lone CR does not count, and an empty
  // text gets "\n".
  struct Case {
    std::string text, after;
  } const cases[] = {
      {"", "\n"},
      {"a\r\nb", "a\r\nb\r\n"},
      {"a\nb\r\n", "a\nb\r\n\n"},
      {"a\rb", "a\rb\n"},
  };
  for (const Case& c : cases) {
    a.SetText(c.text);
    user.Select(a, static_cast<int>(c.text.size()));
    user.Type(a, 13);
    EXPECT_EQ(a.Text(), c.after);
  }
  // Backspace after a CR LF takes the whole line break, as in the real text area.
  user.Type(a, 8);
  EXPECT_EQ(a.Text(), "a\rb");
}

// Only "ticking" is armed, because "idle" has the same interval but no bound handler.
TEST_F(RuntimeTest, OnlyATimerWithAHandlerIsArmed) {
  runtime.LoadWindow("w", nullptr, Modality::Modeless);
  EXPECT_EQ(platform.startedTimers, std::vector<std::string>{"ticking"});
}

TEST_F(RuntimeTest, CutCopyPasteGoThroughTheClipboard) {
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  Control& a = w->Get("a");
  a.SetText("hello");
  // Cut moves bytes 0 to 1, "he", to the clipboard. Paste at the end (byte 3) gives "llohe", and
  // copying byte 0 leaves the text unchanged.
  user.Select(a, 0, 2);
  runtime.SendControlMessage(a, kWmCut);
  EXPECT_EQ(platform.Clipboard(), "he");
  EXPECT_EQ(a.Text(), "llo");
  user.Select(a, 3);
  runtime.SendControlMessage(a, kWmPaste);
  EXPECT_EQ(a.Text(), "llohe");
  user.Select(a, 0, 1);
  runtime.SendControlMessage(a, kWmCopy);
  EXPECT_EQ(platform.Clipboard(), "l");
}

TEST_F(RuntimeTest, ALeftClickRaisesDownFocusThenClickedAfterTheToggle) {
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  // First click: down with the box unchecked, focus, then clicked after the toggle to 1. The
  // second click has the focus already, so it logs only down at 1 and clicked at 0.
  user.Click(w->Get("box"));
  user.Click(w->Get("box"));
  EXPECT_EQ(log, (std::vector<std::string>{"down checked=0", "focus", "clicked checked=1",
                                           "down checked=1", "clicked checked=0"}))
      << "a control that has the focus already raises no second GotFocus";
}

TEST_F(RuntimeTest, MayCloseDecidesAndModalLoadsReturnWhenDisposed) {
  bool scriptRan = false;
  // The script runs while the modal load is in progress. The first close is refused by MayClose,
  // and the second one disposes the window.
  platform.ScriptModal("w", [&](Window& w) {
    scriptRan = true;
    mayClose = false;
    user.CloseWindow(w);
    EXPECT_FALSE(w.Disposed());
    mayClose = true;
    user.CloseWindow(w);
    EXPECT_TRUE(w.Disposed());
  });
  // A modal load returns null once its window has been disposed, and the window is no longer found
  // by name.
  EXPECT_EQ(runtime.LoadWindow("w", nullptr, Modality::Modal), nullptr);
  EXPECT_TRUE(scriptRan);
  EXPECT_EQ(runtime.FindWindow("w"), nullptr);
}

TEST_F(RuntimeTest, ClientAreaLeavesFrameTitleAndMenuBar) {
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  EXPECT_EQ(w->ClientWidth(), 782);
  EXPECT_EQ(w->ClientHeight(), 500);
}

// The owned form has no controls. Disposing the owner w also disposes the window loaded with w as
// its owner.
TEST_F(RuntimeTest, OwnedWindowsGoWithTheirOwner) {
  FormSpec other;
  other.name = "owned";
  runtime.RegisterForm(other);
  Window* w = runtime.LoadWindow("w", nullptr, Modality::Modeless);
  Window* owned = runtime.LoadWindow("owned", w, Modality::Modeless);
  runtime.DisposeWindow(*w);
  EXPECT_TRUE(owned->Disposed());
}

// Builds a window spec with only the first-focus name set, for use as a form's window field.
WindowSpec FirstFocusOn(const char* control) {
  WindowSpec spec;
  spec.firstFocus = control;
  return spec;
}

// Every form gets its own name, f1 to f7, because all of them are registered on one runtime.
// Registering succeeds, and the bad name is refused only when BuildWindow runs.
TEST(FormCheck, UnknownNamesAreRefusedAtLoad) {
  headless::HeadlessPlatform platform;
  Runtime runtime(platform);
  runtime.RegisterHandler("H", [](Window&, const EventArgs&) -> HandlerResult { return {}; });
  struct Case {
    const char* what;
    FormSpec form;
  } cases[] = {
      {"property",
       {"f1", {}, {{"c", ControlKind::Label, "", 0, 0, 1, 1, {{"Colour", Rgb{}}}}}, {}}},
      {"property of another kind",
       {"f2", {}, {{"c", ControlKind::Label, "", 0, 0, 1, 1, {{"Text", std::string()}}}}, {}}},
      {"value type", {"f3", {}, {{"c", ControlKind::Label, "", 0, 0, 1, 1, {{"Caption", 3}}}}, {}}},
      {"control", {"f4", {}, {}, {{"nobody", Event::Clicked, "H"}}}},
      {"handler",
       {"f5",
        {},
        {{"c", ControlKind::Button, "", 0, 0, 1, 1, {}}},
        {{"c", Event::Clicked, "Nope"}}}},
      {"parent", {"f6", {}, {{"c", ControlKind::Button, "nobody", 0, 0, 1, 1, {}}}, {}}},
      {"first focus", {"f7", FirstFocusOn("nobody"), {}, {}}},
  };
  for (auto& c : cases) {
    runtime.RegisterForm(c.form);
    EXPECT_THROW(runtime.BuildWindow(c.form.name), FormError) << c.what;
  }
}

}  // namespace
}  // namespace lange::ui
