// The launcher bar in real widgets: place, look, the modal editor it opens, its end.
#include <QPushButton>
#include <QTimer>

#include "editor/editor.h"
#include "input_method/main_window_form.h"
#include "qt_fixture.h"

namespace lange::testing {
namespace {

using input_method::kMainWindow;

class LauncherBarQtTest : public QtFixture {};

TEST_F(LauncherBarQtTest, AFramelessBlueStripAt50530WithHandCursors) {
  ui::Window& bar = Open(editor::kLauncherBar);
  QWidget* top = Top(bar);
  EXPECT_EQ(top->pos(), QPoint(50, 530));
  EXPECT_EQ(top->size(), QSize(150, 26));
  EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(top->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(top->windowTitle(), Q("岚格"));
  for (const char* name : {"窗口4按钮", "按钮2", "按钮3", "按钮4", "按钮5"}) {
    QWidget* button = Find(bar, name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->cursor().shape(), Qt::BitmapCursor) << name;
    EXPECT_EQ(button->cursor().hotSpot(), QPoint(5, 0)) << name;
    EXPECT_EQ(button->cursor().bitmap().size(), QSize(32, 32)) << name;
  }
  // The window's own ground is blue where the board leaves it, its top two rows.
  QImage shot = top->grab().toImage();
  EXPECT_EQ(shot.pixelColor(75, 0), QColor(0, 0, 255));
  // Each picture is the button's glyph on silver.
  EXPECT_EQ(shot.pixelColor(60, 5), QColor(192, 192, 192));
}

// 窗口4按钮 opens the editor modally: the bar takes no clicks until the editor is closed,
// and then the command returns and the bar is idle again.
TEST_F(LauncherBarQtTest, TheEditorOpensModallyAndTheBarWaits) {
  ui::Window& bar = Open(editor::kLauncherBar);
  bool editorShown = false, barOpenWhileModal = false;
  QTimer::singleShot(0, [&] {
    ui::Window* editor = runtime.FindWindow(kMainWindow);
    ASSERT_NE(editor, nullptr);
    editorShown = Top(*editor)->isVisible();
    QTest::mouseClick(Find(bar, "按钮5"), Qt::LeftButton);
    barOpenWhileModal = !bar.Disposed();
    user.CloseWindow(*editor);
  });
  QTest::mouseClick(Find(bar, "窗口4按钮"), Qt::LeftButton);
  EXPECT_TRUE(editorShown);
  EXPECT_TRUE(barOpenWhileModal);
  EXPECT_EQ(runtime.FindWindow(kMainWindow), nullptr);
  ASSERT_FALSE(bar.Disposed());
  QTest::mouseClick(Find(bar, "按钮5"), Qt::LeftButton);
  EXPECT_TRUE(bar.Disposed());
}

}  // namespace
}  // namespace lange::testing
