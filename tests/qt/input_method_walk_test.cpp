// The input method in the real editor window: the mode button clicked, keys typed into the real
// text area, a press on a row label, and the panel following the caret.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "input_method/code_tables.h"
#include "input_method/input_method.h"
#include "input_method/main_window_form.h"
#include "qt_fixture.h"

namespace lange::testing {
namespace {

using input_method::kMainWindow;

class InputMethodWalkTest : public QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    input_method::UseCodeTables(
        runtime, input_method::CodeTables::FromUtf8({{'o', "#oqur欧 #oqurz欧洲 #oqurgt欧共体 #"}}));
  }

  // The editor window switched to Chinese mode by a click on the mode button.
  ui::Window& ChineseEditor() {
    ui::Window& w = Open(kMainWindow);
    QTest::mouseClick(Find(w, "中英文选择框"), Qt::LeftButton);
    EXPECT_EQ(input_method::Ime(runtime).inputMode, 1);
    EXPECT_EQ(Top(w)->focusWidget(), Find(w, "大编辑框"));
    return w;
  }

  // Where the panel and the code frame should stand after a few ticks of the caret follower.
  void ExpectBesideTheCaret(ui::Window& w) {
    QTest::qWait(60);
    const ui::Point caret = runtime.CaretPosition(w.Get("大编辑框")).value();
    const auto place = input_method::PlaceBesideCaret(caret);
    EXPECT_EQ(Find(w, "图片框1")->pos(), QPoint(place.panel.left, place.panel.top));
    EXPECT_EQ(Find(w, "外形框2")->pos(), QPoint(place.frame.left, place.frame.top));
    EXPECT_EQ(Find(w, "图片框1")->y(), caret.y + 109);
  }
};

TEST_F(InputMethodWalkTest, SpacesCommitTheWordAndEndIt) {
  ui::Window& w = ChineseEditor();
  auto* text = Find<QPlainTextEdit>(w, "大编辑框");
  QTest::keyClicks(text, QStringLiteral("oqur z  "));
  EXPECT_EQ(text->toPlainText(), Q("欧洲"));
  EXPECT_EQ(w.Get("大编辑框").Text(), Gbk("欧洲"));
  EXPECT_TRUE(Find<QLineEdit>(w, "输入框")->text().isEmpty());
  EXPECT_TRUE(Find(w, "图片框1")->isHidden());
  EXPECT_TRUE(Find(w, "外形框2")->isHidden());
  // With the word ended, a space goes into the text.
  QTest::keyClick(text, Qt::Key_Space);
  EXPECT_EQ(text->toPlainText(), Q("欧洲 "));
}

TEST_F(InputMethodWalkTest, APressOnARowLabelCommitsItsCandidate) {
  ui::Window& w = ChineseEditor();
  auto* text = Find<QPlainTextEdit>(w, "大编辑框");
  QTest::keyClicks(text, QStringLiteral("oqur"));
  QWidget* panel = Find(w, "图片框1");
  ASSERT_FALSE(panel->isHidden());
  // The middle of the second line of the page, where the user sees 2,z欧洲.
  const QPoint onLine(60, 1 + 22 + 16 + 8);
  QWidget* target = panel->childAt(onLine);
  ASSERT_EQ(target, Find(w, "透明标签2"));
  QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(panel, onLine));
  // The commit is made on the press, before the button is released.
  EXPECT_EQ(text->toPlainText(), Q("欧洲"));
  EXPECT_EQ(Find<QLineEdit>(w, "输入框")->text(), Q("oqurz"));
  QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(panel, onLine));
  EXPECT_EQ(text->toPlainText(), Q("欧洲"));
}

TEST_F(InputMethodWalkTest, PanelAndCodeFrameFollowTheCaret) {
  ui::Window& w = ChineseEditor();
  auto* text = Find<QPlainTextEdit>(w, "大编辑框");
  QTest::keyClicks(text, QStringLiteral("o"));
  ExpectBesideTheCaret(w);
  const QPoint first = Find(w, "图片框1")->pos();

  // Two lines further down and far to the right, where the panel turns to the left.
  QTest::keyClick(text, Qt::Key_Escape);
  QTest::keyClick(text, Qt::Key_Return);
  QTest::keyClick(text, Qt::Key_Return);
  QTest::keyClicks(text, QString(60, QChar(u'-')));
  QTest::keyClicks(text, QStringLiteral("o"));
  ASSERT_GE(runtime.CaretPosition(w.Get("大编辑框")).value().x, 546);
  ExpectBesideTheCaret(w);
  EXPECT_GT(Find(w, "图片框1")->y(), first.y());
  EXPECT_LT(Find(w, "图片框1")->x(), Find(w, "外形框2")->x());
}

// The follower asks the widget again only after something that can move the caret, and
// moves the panel only when the caret moved: scrolling moves it, a still caret does not.
TEST_F(InputMethodWalkTest, ThePanelMovesOnlyWhenTheCaretMovesOnScreen) {
  ui::Window& w = ChineseEditor();
  auto* text = Find<QPlainTextEdit>(w, "大编辑框");
  for (int i = 0; i < 40; ++i) QTest::keyClick(text, Qt::Key_Return);
  QTest::keyClicks(text, QStringLiteral("o"));
  auto expectBesideTheWidgetsCaret = [&] {
    QTest::qWait(60);
    const QRect r = text->cursorRect();
    const auto place = input_method::PlaceBesideCaret({r.left(), r.top()});
    EXPECT_EQ(Find(w, "图片框1")->pos(), QPoint(place.panel.left, place.panel.top));
  };
  expectBesideTheWidgetsCaret();

  EventCounter moves({Find(w, "图片框1"), Find(w, "外形框2")}, {QEvent::Move, QEvent::Resize});
  QTest::qWait(100);
  EXPECT_EQ(moves.Count(), 0) << "ten ticks with the caret still";

  text->verticalScrollBar()->setValue(text->verticalScrollBar()->value() - 3);
  expectBesideTheWidgetsCaret();
  EXPECT_GT(moves.Count(), 0);
  // The caret now lies below the view; a commit brings it back, as the user types there.
  QTest::keyClick(text, Qt::Key_Space);
  EXPECT_EQ(text->verticalScrollBar()->value(), text->verticalScrollBar()->maximum());
}

}  // namespace
}  // namespace lange::testing
