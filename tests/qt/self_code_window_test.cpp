// The self-code manager in real widgets beside the editor: a phrase added there is found while
// typing its code in the editor, and the key 0 inserts it.
#include <stdlib.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <filesystem>

#include "input_method/code_tables.h"
#include "input_method/input_method.h"
#include "input_method/main_window_form.h"
#include "qt_fixture.h"
#include "self_code/record_file.h"
#include "self_code/self_code_manager.h"

namespace lange::testing {
namespace {

namespace fs = std::filesystem;
using input_method::kMainWindow;
using self_code::kSelfCodeWindow;

// The category files are created in the working directory: a folder of the test's own.
class SelfCodeWindowQtTest : public QtFixture {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string folder = (fs::temp_directory_path() / "lange-qt-self-code-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    folder_ = folder;
    fs::current_path(folder_);
    QtFixture::SetUp();
    // Any message box would be a failure here; close it so that the test goes on.
    platform.onMessageBox = [this](QMessageBox& box) {
      messages << box.text();
      box.done(QMessageBox::Ok);
    };
  }
  void TearDown() override {
    QtFixture::TearDown();
    fs::current_path(home_);
    fs::remove_all(folder_);
  }

  // Characters that no key of the test keyboard yields, typed one key event each.
  static void TypeCharacters(QWidget* widget, const QString& characters) {
    for (QChar c : characters) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &release);
    }
  }

  QStringList messages;

 private:
  fs::path home_, folder_;
};

TEST_F(SelfCodeWindowQtTest, APhraseAddedBesideTheEditorIsTypedThroughItsCode) {
  // ab begins the table code abcd, so typing it reaches the search.
  input_method::UseCodeTables(runtime, input_method::CodeTables::FromUtf8({{'a', "#abcd啊 #"}}));
  ui::Window& editor = Open(kMainWindow);
  QTest::mouseClick(Find(editor, "中英文选择框"), Qt::LeftButton);
  ASSERT_EQ(input_method::Ime(runtime).inputMode, 1);

  QTest::mouseClick(Find(editor, "添加自编码"), Qt::LeftButton);
  QApplication::processEvents();
  ui::Window* manager = runtime.FindWindow(kSelfCodeWindow);
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(Top(*manager)->isVisible());
  EXPECT_TRUE(Top(editor)->isVisible()) << "both windows are in use at once";
  EXPECT_EQ(Top(*manager)->windowTitle(), Q("使用自编码添加查找系统要先选择库名"));
  EXPECT_TRUE(fs::is_regular_file("聊天.kvt"));

  QTest::mouseClick(Find(*manager, "添加选择框2"), Qt::LeftButton);
  EXPECT_TRUE(Find<QCheckBox>(*manager, "添加选择框2")->isChecked());
  auto* phrase = Find<QLineEdit>(*manager, "汉字框");
  auto* code = Find<QLineEdit>(*manager, "编码框");
  QTest::mouseClick(phrase, Qt::LeftButton);
  TypeCharacters(phrase, Q("岚格"));
  QTest::mouseClick(code, Qt::LeftButton);
  QTest::keyClicks(code, Q("ab"));
  QTest::mouseClick(Find(*manager, "添加按钮"), Qt::LeftButton);
  EXPECT_TRUE(phrase->text().isEmpty());
  EXPECT_TRUE(code->text().isEmpty());

  // The manager lists it from its own file.
  QTest::keyClicks(Find<QLineEdit>(*manager, "查找编辑框1"), Q("a"));
  QTest::mouseClick(Find(*manager, "添加查找按钮"), Qt::LeftButton);
  auto* list = Find<QListWidget>(*manager, "添加列表框");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), Q("岚格") + QString(6 + 2, ' ') + "ab" + QString(15, ' '));

  QTest::mouseClick(Find(editor, "选择框2"), Qt::LeftButton);
  auto* text = Find<QPlainTextEdit>(editor, "大编辑框");
  Top(editor)->activateWindow();
  text->setFocus();
  QTest::keyClicks(text, Q("ab"));
  EXPECT_EQ(Find<QLineEdit>(editor, "输入框")->text(), Q("ab"));
  EXPECT_EQ(editor.Get("透明标签10").Caption(), Gbk("  岚格"));
  auto* phrases = Find<QListWidget>(editor, "列表框1");
  ASSERT_EQ(phrases->count(), 1);
  EXPECT_EQ(phrases->item(0)->text(), Q("岚格"));

  QTest::keyClick(text, Qt::Key_0);
  EXPECT_EQ(text->toPlainText(), Q("岚格"));
  EXPECT_TRUE(Find<QLineEdit>(editor, "输入框")->text().isEmpty());
  EXPECT_NE(runtime.FindWindow(kSelfCodeWindow), nullptr) << "the manager stays open";
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

// A category file that cannot be created: the stop message, then only the manager closes.
TEST_F(SelfCodeWindowQtTest, AFailedCreationClosesTheManagerAndLeavesTheEditorItsText) {
  fs::create_symlink("no such folder/x", "文学 写作.kvt");
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  platform.onMessageBox = [&](QMessageBox& box) {
    messages << box.text();
    icon = box.icon();
    title = box.windowTitle();
    box.done(QMessageBox::Ok);
  };
  ui::Window& editor = Open(kMainWindow);
  auto* text = Find<QPlainTextEdit>(editor, "大编辑框");
  QTest::keyClicks(text, Q("unsaved"));

  QTest::mouseClick(Find(editor, "添加自编码"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(messages, QStringList{Q("创建自编码数据库“文学 写作.kvt”失败！")});
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(title, Q("错误"));
  EXPECT_EQ(runtime.FindWindow(kSelfCodeWindow), nullptr);
  EXPECT_EQ(runtime.FindWindow(kMainWindow), &editor);
  EXPECT_TRUE(Top(editor)->isVisible());
  EXPECT_EQ(text->toPlainText(), Q("unsaved"));
  EXPECT_FALSE(fs::exists("科学 数物化.kvt"));
}

// The list's widget follows each change of its items in place: the items already shown stay
// the same widget items, so adding a match never redraws the whole list.
TEST_F(SelfCodeWindowQtTest, AListAddsAndDeletesItemsInPlace) {
  ui::Window& editor = Open(kMainWindow);
  ui::Control& list = editor.Get("列表框1");
  auto* widget = Find<QListWidget>(editor, "列表框1");
  auto shown = [&] {
    std::vector<std::string> texts;
    for (int i = 0; i < widget->count(); ++i) {
      texts.push_back(Gbk(widget->item(i)->text().toStdString()));
    }
    return texts;
  };
  for (const char* item : {"甲", "乙", "乙", "丙"}) list.AddItem(Gbk(item));
  ASSERT_EQ(shown(), list.Items());
  const QListWidgetItem* first = widget->item(0);
  const QListWidgetItem* last = widget->item(3);

  list.AddItem(Gbk("丁"));
  EXPECT_EQ(shown(), list.Items());
  EXPECT_EQ(widget->item(0), first);
  EXPECT_EQ(widget->item(3), last);

  user.SelectListItem(list, 4);
  list.DeleteItem(2);  // one of two equal items
  EXPECT_EQ(shown(), list.Items());
  EXPECT_EQ(widget->item(0), first);
  EXPECT_EQ(widget->item(2), last);
  ASSERT_EQ(widget->selectedItems().size(), 1);
  EXPECT_EQ(widget->row(widget->selectedItems()[0]), 3) << "the selection moves with its item";

  list.ClearItems();
  EXPECT_EQ(widget->count(), 0);
  list.AddItem(Gbk("戊"));
  EXPECT_EQ(shown(), list.Items());
}

// Every match of a long search asks for a repaint; the window paints at once at most once a
// display frame, and still paints while the search goes on.
TEST_F(SelfCodeWindowQtTest, RepaintsAskedForByEveryMatchComeAtMostOnceAFrame) {
  ui::Window& editor = Open(kMainWindow);
  QWidget* top = Top(editor);
  ASSERT_TRUE(top->isVisible());
  EventCounter paints({top}, {QEvent::Paint});
  const QScreen* screen = top->screen();
  const double frameMs =
      1000.0 / (screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0);
  // A search that goes on for a few frames without returning to the loop.
  QElapsedTimer clock;
  clock.start();
  while (static_cast<double>(clock.nsecsElapsed()) / 1e6 < 3 * frameMs) {
    runtime.RefreshDisplay(editor);
  }
  const double elapsedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  const int painted = paints.Count();
  EXPECT_GE(painted, 1) << "the window shows that the search goes on";
  EXPECT_LE(painted, 1 + static_cast<int>(elapsedMs / frameMs)) << elapsedMs << " ms";
}

}  // namespace
}  // namespace lange::testing
