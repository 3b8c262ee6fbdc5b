// The editor window in real widgets: its controls as the form places them, typing through the
// input method, presses on the candidate rows.
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

#include "editor/small_windows.h"
#include "input_method/code_tables.h"
#include "input_method/input_method.h"
#include "input_method/main_window_form.h"
#include "qt_fixture.h"
#include "ui/qt/fonts.h"

namespace lange::testing {
namespace {

using input_method::kMainWindow;

class EditorWindowTest : public QtFixture {
 protected:
  ui::Window& Editor() { return Open(kMainWindow); }
  // Test tables: b holds ten entries, so that every row of the first page is taken.
  void UseTables() {
    input_method::UseCodeTables(
        runtime, input_method::CodeTables::FromUtf8(
                     {{'b',
                       "#baoo巴 #bauu八 #bazz把 #bbaa爸 #bcaa吧 #bdaa拔 #beaa罢 #bfaa坝 "
                       "#bgaa芭 #bhaa疤 #"}}));
  }
};

TEST_F(EditorWindowTest, EveryControlStandsUnderItsNameAtItsPlace) {
  ui::Window& w = Editor();
  for (const auto& control : w.Controls()) {
    SCOPED_TRACE(control->Name());
    QWidget* widget = ui::qt::QtPlatform::WidgetOf(*control);
    // Everything but the timers, dialogs and menus is a widget.
    const ui::ControlKind kind = control->Kind();
    const bool drawn = kind != ui::ControlKind::Timer && kind != ui::ControlKind::CommonDialog &&
                       kind != ui::ControlKind::Menu && kind != ui::ControlKind::MenuItem;
    ASSERT_EQ(widget != nullptr, drawn);
    if (widget == nullptr) continue;
    EXPECT_EQ(Find(w, control->Name()), widget);
    // The panel's children sit inside its one-pixel border.
    const int inset =
        control->Parent() != nullptr && control->Parent()->Name() == "图片框1" ? 1 : 0;
    EXPECT_EQ(widget->geometry(), QRect(control->Left() + inset, control->Top() + inset,
                                        control->Width(), control->Height()));
    EXPECT_EQ(!widget->isHidden(), control->Visible());
    QWidget* expectedParent = control->Parent() != nullptr
                                  ? ui::qt::QtPlatform::WidgetOf(*control->Parent())
                                  : Find(w, "工具条1")->parentWidget();
    EXPECT_EQ(widget->parentWidget(), expectedParent);
  }
  EXPECT_EQ(Top(w)->objectName(), Q("主窗口"));
  EXPECT_EQ(w.ClientWidth(), 782);
  EXPECT_EQ(w.ClientHeight(), 500);
  EXPECT_EQ(Find(w, "工具条1")->parentWidget()->size(), QSize(782, 500));
}

TEST_F(EditorWindowTest, OpensWithTheStartStateOfTheForm) {
  ui::Window& w = Editor();
  auto* text = Find<QPlainTextEdit>(w, "大编辑框");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->toPlainText().isEmpty());
  EXPECT_EQ(Top(w)->focusWidget(), text);
  EXPECT_EQ(text->font().pixelSize(), 20);
  EXPECT_TRUE(text->font().family().startsWith(Q("AR PL UMing")));

  auto* mode = Find<QPushButton>(w, "中英文选择框");
  EXPECT_EQ(mode->text(), Q("英  文"));
  EXPECT_TRUE(mode->isCheckable());
  EXPECT_FALSE(mode->isChecked());
  for (int k = 1; k <= 6; ++k) {
    auto* box = Find<QPushButton>(w, "选择框" + std::to_string(k));
    EXPECT_EQ(box->text(), QString::number(k));
    EXPECT_FALSE(box->isChecked());
  }
  EXPECT_EQ(Find<QPushButton>(w, "添加自编码")->text(), Q("添加自编码"));
  auto* code = Find<QLineEdit>(w, "输入框");
  EXPECT_TRUE(code->isReadOnly());
  EXPECT_TRUE(code->text().isEmpty());
  EXPECT_EQ(code->font().pixelSize(), 21);
  auto* list = Find<QListWidget>(w, "列表框1");
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0, 255, 255));
  for (const char* hidden :
       {"图片框1", "外形框2", "自编码标签", "标签5", "标签12", "标签13", "标签14", "标签15",
        "标签16", "标签17", "标签18", "标签", "空格键计次标签"}) {
    EXPECT_TRUE(Find(w, hidden)->isHidden()) << hidden;
  }
  // The state-holding labels that are not hidden lie under the text area.
  for (const char* under : {"标签0", "标签10", "标签11"}) {
    QWidget* label = Find(w, under);
    QPoint centre = label->geometry().center();
    EXPECT_EQ(label->parentWidget()->childAt(centre), text->viewport()) << under;
  }

  auto* toolbar = Find<QToolBar>(w, "工具条1");
  const QList<QAction*> entries = toolbar->actions();
  ASSERT_EQ(entries.size(), 16);
  const char* const tips[16] = {"", "新建", "打开", "保存", "另存为", "",     "重复",   "撤消",
                                "", "剪切", "复制", "粘贴", "",       "查找", "计数器", ""};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(entries[i]->isSeparator(), tips[i][0] == '\0') << i;
    if (!entries[i]->isSeparator()) {
      EXPECT_EQ(entries[i]->toolTip(), Q(tips[i])) << i;
    }
  }
  auto* menus = Top(w)->findChild<QMenuBar*>();
  ASSERT_NE(menus, nullptr);
  QStringList titles;
  for (QAction* menu : menus->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{Q("文件(&F)"), Q("编辑(&E)"), Q("帮助(&H)")}));
  QStringList fileItems;
  for (QAction* item : menus->actions()[0]->menu()->actions()) {
    fileItems << (item->isSeparator() ? Q("-") : item->text());
  }
  EXPECT_EQ(fileItems, (QStringList{Q("打开(&O)"), Q("保存(&S)"), Q("-"), Q("退出(&X)")}));
}

// A window made larger (maximised, say) tells the model its client size and raises Resized,
// whose handler refits the text area.
TEST_F(EditorWindowTest, AResizedWindowRefitsTheTextArea) {
  ui::Window& w = Editor();
  QWidget* top = Top(w);
  const int menuBar = top->height() - 500;
  top->resize(900, 600 + menuBar);
  QApplication::processEvents();
  EXPECT_EQ(w.ClientWidth(), 900);
  EXPECT_EQ(w.ClientHeight(), 600);
  EXPECT_EQ(Find(w, "大编辑框")->geometry(), QRect(0, 51, 898, 550));
  EXPECT_EQ(Find(w, "工具条1")->width(), 900);
}

// The text area is fitted to the client area before the user first sees it.
TEST_F(EditorWindowTest, TheTextAreaIsFittedWhenTheWindowOpens) {
  ui::Window& w = Editor();
  EXPECT_EQ(Find(w, "大编辑框")->geometry(), QRect(0, 51, 780, 450));
  const ui::Control& text = w.Get("大编辑框");
  EXPECT_EQ(QRect(text.Left(), text.Top(), text.Width(), text.Height()), QRect(0, 51, 780, 450));
}

// Typing straight after opening the find window goes into the find box.
TEST_F(EditorWindowTest, TheFindWindowOpensWithTheFocusInTheFindBox) {
  ui::Window& w = Editor();
  ui::Window* find = runtime.LoadWindow(editor::kFindWindow, &w, ui::Modality::Modeless);
  ASSERT_NE(find, nullptr);
  QApplication::processEvents();
  auto* box = Find<QLineEdit>(*find, "查找编辑框");
  EXPECT_EQ(Top(*find)->focusWidget(), box);
  EXPECT_EQ(find->Focused(), &find->Get("查找编辑框"));
  QTest::keyClicks(Top(*find)->focusWidget(), QStringLiteral("abc"));
  EXPECT_EQ(find->Get("查找编辑框").Text(), "abc");
}

// The pages of the usage window end inside it, their scroll bars and bottom frames whole. (The
// tab control stands at -1, so the pages' left frames are hidden, as the form has it.)
TEST_F(EditorWindowTest, TheUsagePagesEndInsideTheirWindow) {
  ui::Window& usage = Open(editor::kUsageWindow);
  QWidget* client = Find(usage, "选择夹1")->parentWidget();
  for (const char* page : {"编辑框1", "编辑框2", "编辑框3", "编辑框4"}) {
    QWidget* box = Find(usage, page);
    const QPoint end = box->mapTo(client, QPoint(box->width(), box->height()));
    EXPECT_LE(end.x(), client->width()) << page;
    EXPECT_LE(end.y(), client->height()) << page;
  }
}

// The mode button by a real click, then letters typed into the real text area.
TEST_F(EditorWindowTest, TypedLettersInChineseModeFillTheCodeBoxAndShowThePanel) {
  UseTables();
  ui::Window& w = Editor();
  auto* text = Find<QPlainTextEdit>(w, "大编辑框");
  QTest::mouseClick(Find(w, "中英文选择框"), Qt::LeftButton);
  EXPECT_EQ(Find<QPushButton>(w, "中英文选择框")->text(), Q("中  文"));
  EXPECT_EQ(Top(w)->focusWidget(), text);

  QTest::keyClicks(text, QStringLiteral("ba"));
  EXPECT_EQ(Find<QLineEdit>(w, "输入框")->text(), Q("ba"));
  EXPECT_TRUE(text->toPlainText().isEmpty());
  EXPECT_FALSE(Find(w, "图片框1")->isHidden());
  EXPECT_FALSE(Find(w, "外形框2")->isHidden());
  EXPECT_TRUE(w.Get("标签1").Caption().rfind(Gbk("1,oo巴 "), 0) == 0);

  // The caret follower places the panel beside the caret within a few ticks.
  QTest::qWait(60);
  const ui::Point caret = runtime.CaretPosition(w.Get("大编辑框")).value();
  EXPECT_EQ(Find(w, "图片框1")->pos(), QPoint(caret.x + 89, caret.y + 109));
  EXPECT_EQ(Find(w, "外形框2")->pos(), QPoint(caret.x + 7, caret.y + 109));

  QTest::keyClick(text, Qt::Key_Space);
  EXPECT_EQ(text->toPlainText(), Q("巴"));
  EXPECT_EQ(w.Get("大编辑框").Text(), Gbk("巴"));
}

// The refreshes a code letter asks for wait for the next frame: no paint is made inside the
// key, and the panel is painted as soon as the loop runs.
TEST_F(EditorWindowTest, ACodeLetterIsPaintedWithTheNextFrame) {
  UseTables();
  ui::Window& w = Editor();
  auto* text = Find<QPlainTextEdit>(w, "大编辑框");
  QTest::mouseClick(Find(w, "中英文选择框"), Qt::LeftButton);
  QApplication::processEvents();
  QWidget* panel = Find(w, "图片框1");
  EventCounter paints({panel, Top(w)}, {QEvent::Paint});
  QTest::keyClick(text, 'b');
  EXPECT_FALSE(panel->isHidden());
  EXPECT_EQ(paints.Count(), 0) << "a paint made inside the key waits on the display";
  QTest::qWait(50);
  EXPECT_GE(paints.Count(), 1);
}

// A press on a visible line of a page lands on the row label lying over it.
TEST_F(EditorWindowTest, APressOnACandidateRowReachesItsRowHandler) {
  UseTables();
  std::vector<int> pressed;
  for (int k = 1; k <= 9; ++k) {
    runtime.RegisterHandler("CandidateRow" + std::to_string(k) + "MouseDown",
                            [&pressed, k](ui::Window&, const ui::EventArgs&) {
                              pressed.push_back(k);
                              return ui::HandlerResult();
                            });
  }
  ui::Window& w = Editor();
  w.Get("输入框").SetText("b");
  QWidget* panel = Find(w, "图片框1");
  ASSERT_FALSE(panel->isHidden());
  const int rowTops[10] = {0, 22, 38, 54, 70, 87, 103, 120, 136, 152};
  for (int k = 1; k <= 9; ++k) {
    // The middle of line k of the page text, 16-pixel lines from the top of the page label.
    QPoint onLine(60, 1 + 22 + (k - 1) * 16 + 8);
    QWidget* row = Find(w, "透明标签" + std::to_string(k));
    EXPECT_EQ(panel->childAt(onLine), row) << k;
    EXPECT_TRUE(row->geometry().contains(onLine)) << rowTops[k];
    // Qt delivers a press to the topmost widget under the pointer.
    QWidget* target = panel->childAt(onLine);
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(panel, onLine));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(panel, onLine));
  }
  EXPECT_EQ(pressed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace lange::testing
