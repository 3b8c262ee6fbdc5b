// Events in the real windows: the order on button-like controls, message boxes answered while
// timers go on, the common dialogs and the calculator.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <optional>

#include "qt_fixture.h"
#include "ui/form.h"
#include "ui/qt/fonts.h"

namespace lange::testing {
namespace {

using ui::ControlKind;
using ui::Event;

// A small window with one control of each button-like kind, a label and a timer; every
// handler writes to the log.
class WindowEventsTest : public QtFixture {
 protected:
  // Handlers are registered before RegisterForm and Open, so the GotFocus raised while the window
  // opens is already logged when a test starts.
  void SetUp() override {
    QtFixture::SetUp();
    ui::FormSpec form;
    form.name = "测试窗口";
    form.window.outerWidth = 300;
    form.window.outerHeight = 120;
    form.controls = {
        {"按钮", ControlKind::Button, "", 10, 10, 80, 24, {{"Caption", Gbk("问")}}},
        {"选择框", ControlKind::CheckBox, "", 100, 10, 80, 24, {{"Caption", Gbk("选")}}},
        {"标签", ControlKind::Label, "", 190, 10, 80, 24, {{"Caption", Gbk("标")}}},
        {"时钟", ControlKind::Timer, "", 0, 0, 0, 0, {{"Interval", 10}}},
        {"对话框",
         ControlKind::CommonDialog,
         "",
         0,
         0,
         0,
         0,
         {{"DialogKind", ui::DialogKind::Open},
          {"Filter", Gbk("文本文件（*.txt）|*.txt|所有文件|*.*")},
          {"DefaultSuffix", std::string("txt")}}},
    };
    // Nine bindings, three controls times three events; each handler's name is the control name
    // followed by ui::EventName of the event.
    for (const char* control : {"按钮", "选择框", "标签"}) {
      for (Event event : {Event::LeftButtonDown, Event::GotFocus, Event::Clicked}) {
        std::string handler = std::string(control) + ui::EventName(event);
        form.bindings.push_back({control, event, handler});
        runtime.RegisterHandler(
            handler, [this, control, event](ui::Window& w, const ui::EventArgs&) {
              std::string entry = std::string(control) + " " + ui::EventName(event);
              // Only the check box's Clicked entry records its state, read through the window
              // while the handler runs, so the log shows whether the toggle came before Clicked:
              // the first click logs checked=1 and the second logs checked=0.
              if (std::string(control) == "选择框" && event == Event::Clicked) {
                entry += " checked=" + std::to_string(w.Get("选择框").Checked());
              }
              log.push_back(entry);
              // ask is empty unless a test sets it, so by default the button's Clicked handler
              // only logs; when set, the box opens from inside this handler.
              if (std::string(control) == "按钮" && event == Event::Clicked && ask) ask(w);
              return ui::HandlerResult();
            });
      }
    }
    // The Tick handler only counts; the message-box test compares counts before and after a wait
    // to see the timer run while a box is modal.
    form.bindings.push_back({"时钟", Event::Tick, "Tick"});
    runtime.RegisterHandler("Tick", [this](ui::Window&, const ui::EventArgs&) {
      ++ticks;
      return ui::HandlerResult();
    });
    runtime.RegisterForm(form);
    // Open returns a reference; its address is kept for the whole test.
    window = &Open("测试窗口");
  }

  ui::Window* window = nullptr;
  // One entry per handled event, as "control event", in the order the handlers ran.
  std::vector<std::string> log;
  // Empty by default; the message-box test sets it per case.
  std::function<void(ui::Window&)> ask;
  // Never reset; the message-box test reads it only as a difference.
  int ticks = 0;
};

TEST_F(WindowEventsTest, APressRaisesDownThenFocusAndTheReleaseClicked) {
  // A window opens with the focus on its first tab stop.
  EXPECT_EQ(log, std::vector<std::string>{"按钮 GotFocus"});
  // Cleared so that the expectations below see only the clicks.
  log.clear();
  QTest::mouseClick(Find(*window, "选择框"), Qt::LeftButton);
  QTest::mouseClick(Find(*window, "选择框"), Qt::LeftButton);
  QTest::mouseClick(Find(*window, "按钮"), Qt::LeftButton);
  QTest::mouseClick(Find(*window, "标签"), Qt::LeftButton);
  // The second click on the check box logs no GotFocus because the box already holds the focus;
  // the label logs only LeftButtonDown, taking neither the focus nor a Clicked.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "选择框 LeftButtonDown", "选择框 GotFocus", "选择框 Clicked checked=1",
                     "选择框 LeftButtonDown", "选择框 Clicked checked=0", "按钮 LeftButtonDown",
                     "按钮 GotFocus", "按钮 Clicked", "标签 LeftButtonDown"}));
  // Two clicks leave the box unchecked, matching the last logged checked=0.
  EXPECT_FALSE(Find<QCheckBox>(*window, "选择框")->isChecked());
}

TEST_F(WindowEventsTest, AReleaseOffTheButtonIsNoClick) {
  QWidget* box = Find(*window, "选择框");
  log.clear();
  QTest::mousePress(box, Qt::LeftButton);
  // The release at (-20, -20) relative to the box lies outside it, so the press logs down and
  // focus, but there is no Clicked and the box stays unchecked.
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_EQ(log, (std::vector<std::string>{"选择框 LeftButtonDown", "选择框 GotFocus"}));
  EXPECT_EQ(window->Get("选择框").Checked(), 0);
}

// The user answers each box by its button (or Esc); the handler gets the answer, and the
// window's timer ticks on while the box waits.
TEST_F(WindowEventsTest, AMessageBoxAnswerReachesTheHandler) {
  // Each case gives the style passed to ShowMessageBox, the button to press, the icon and button
  // count the box must show, and the code the handler must receive.
  struct Case {
    int style;
    const char* press;  // the button's caption, or "Esc"
    QMessageBox::Icon icon;
    int buttons;
    int result;
  } const cases[] = {
      {ui::kMbOk, "确定", QMessageBox::NoIcon, 1, ui::kIdOk},
      {ui::kMbStopOk, "确定", QMessageBox::Critical, 1, ui::kIdOk},
      {ui::kMbStopOk, "Esc", QMessageBox::Critical, 1, ui::kIdOk},
      {ui::kMbQuestionYesNoCancel, "是(&Y)", QMessageBox::Question, 3, ui::kIdYes},
      {ui::kMbQuestionYesNoCancel, "否(&N)", QMessageBox::Question, 3, ui::kIdNo},
      {ui::kMbQuestionYesNoCancel, "取消", QMessageBox::Question, 3, ui::kIdCancel},
      {ui::kMbQuestionYesNoCancel, "Esc", QMessageBox::Question, 3, ui::kIdCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press) + " on style " + std::to_string(c.style));
    // -1 stands for no answer yet, a value none of the expected results take.
    int answer = -1, ticksWhileOpen = 0;
    // Captured by reference; ShowMessageBox runs inside the button's Clicked handler, so the box
    // is open while that handler is on the stack.
    ask = [&](ui::Window& w) {
      answer =
          w.GetRuntime().ShowMessageBox(Gbk("文件已经被修改，是否保存？"), c.style, Gbk("询问"));
    };
    // Called with the box while it is open: it checks the title, text, icon and button count
    // before answering.
    platform.onMessageBox = [&](QMessageBox& box) {
      EXPECT_EQ(box.windowTitle(), Q("询问"));
      EXPECT_EQ(box.text(), Q("文件已经被修改，是否保存？"));
      EXPECT_EQ(box.icon(), c.icon);
      EXPECT_EQ(static_cast<int>(box.buttons().size()), c.buttons);
      const int before = ticks;
      // Waiting 50 ms against the 10 ms timer interval lets several ticks fall while the box is
      // modal, so a positive difference shows the event loop kept running.
      QTest::qWait(50);
      ticksWhileOpen = ticks - before;
      // Esc gives kIdOk on the OK-only style and kIdCancel on yes/no/cancel, as the table expects.
      if (std::string(c.press) == "Esc") {
        QTest::keyClick(&box, Qt::Key_Escape);
        return;
      }
      // Buttons are matched by their shown caption, accelerator mark included, as in "是(&Y)".
      for (QAbstractButton* button : box.buttons()) {
        if (button->text() == Q(c.press)) button->click();
      }
    };
    // The click reaches ask through the Clicked handler; answer is set once ShowMessageBox has
    // returned.
    QTest::mouseClick(Find(*window, "按钮"), Qt::LeftButton);
    EXPECT_EQ(answer, c.result);
    EXPECT_GT(ticksWhileOpen, 0);
  }
}

// A message quotes names from outside: markup in them is shown as typed, never rendered.
TEST_F(WindowEventsTest, AMessageBoxShowsItsTextAsPlainText) {
  // The quoted name carries tags that a rich-text label would render; the box must show them as
  // typed.
  const char* message = "保存文件“/tmp/<b>粗</b><img src=x>.txt”失败！";
  platform.onMessageBox = [&](QMessageBox& box) {
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.text(), Q(message));
    // done(0) closes the box so that ShowMessageBox returns and the test does not block.
    box.done(0);
  };
  runtime.ShowMessageBox(Gbk(message), ui::kMbStopOk, Gbk("错误"));
}

// So does Qt's own warning in the save dialog, which quotes the typed name.
TEST_F(WindowEventsTest, TheSaveDialogsWarningShowsTheNameAsPlainText) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps concurrent runs apart.
  const fs::path folder =
      fs::temp_directory_path() / ("lange-qt-markup-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const char* name = "<b>粗<b>.txt";
  // The file exists beforehand, so saving under its name makes the dialog ask whether to replace
  // it.
  std::ofstream(folder / name) << "x";
  ui::Control& dialog = window->Get("对话框");
  dialog.SetDialogKind(ui::DialogKind::Save);
  std::optional<Qt::TextFormat> format;
  QString warning;
  platform.onDialog = [&](QDialog& shown) {
    auto* files = qobject_cast<QFileDialog*>(&shown);
    ASSERT_NE(files, nullptr);
    files->setDirectory(QString::fromStdString(folder.string()));
    // Qt's widget-based file dialog names its file name field fileNameEdit.
    files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(Q(name));
    // Queued with zero delay so it runs inside the modal loop of the replace warning that accept
    // opens below; it records the warning's format and text, then rejects it, declining the
    // replace.
    QTimer::singleShot(0, files, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        format = box->textFormat();
        warning = box->text();
        box->reject();
      }
    });
    static_cast<QDialog*>(files)->accept();
    // With the replace declined the dialog stays visible and is closed here.
    if (shown.isVisible()) shown.reject();
  };
  // Declining the replace and then closing the dialog makes ShowCommonDialog return false.
  EXPECT_FALSE(runtime.ShowCommonDialog(dialog)) << "the file is not to be replaced";
  EXPECT_EQ(format, Qt::PlainText);
  // contains rather than equality, since the wording around the name is Qt's own.
  EXPECT_TRUE(warning.contains(Q(name))) << warning.toStdString();
  fs::remove_all(folder);
}

// Opening takes a name as typed, one without a suffix too; saving adds the default suffix. The
// filters show their descriptions once.
TEST_F(WindowEventsTest, TheFileDialogsGiveTheFileNameTyped) {
  namespace fs = std::filesystem;
  // A folder name with Chinese characters sends a non-ASCII path through the dialog and back.
  const fs::path folder =
      fs::temp_directory_path() / ("lange-qt-对话框-" + std::to_string(getpid()));
  fs::create_directories(folder);
  // A file without a suffix for the Open case to pick.
  std::ofstream(folder / "noext") << "x";
  ui::Control& dialog = window->Get("对话框");
  dialog.SetDialogTitle(Gbk("请输入欲打开的文本文件名："));
  // typed is entered in the name field; given is the name expected back inside the folder.
  struct Case {
    ui::DialogKind kind;
    const char* typed;
    const char* given;
  } const cases[] = {
      {ui::DialogKind::Open, "noext", "noext"},
      {ui::DialogKind::Save, "新文件", "新文件.txt"},
      {ui::DialogKind::Save, "带后缀.txt", "带后缀.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialog.SetDialogKind(c.kind);
    auto answer = [&](QFileDialog* files) {
      ASSERT_NE(files, nullptr);
      EXPECT_EQ(files->windowTitle(), Q("请输入欲打开的文本文件名："));
      auto* types = files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      QStringList shownTypes;
      for (int i = 0; i < types->count(); ++i) shownTypes << types->itemText(i);
      // The filter from SetUp, description and pattern alternating between bars, becomes two
      // entries that show only the descriptions.
      EXPECT_EQ(shownTypes, (QStringList{Q("文本文件（*.txt）"), Q("所有文件")}));
      files->setDirectory(QString::fromStdString(folder.string()));
      // Every file, so that the one without a suffix is there to open.
      files->selectNameFilter(files->nameFilters().back());
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(Q(c.typed));
      // A name the dialog refuses brings up a warning: answer it, and the test fails below.
      QTimer::singleShot(0, files, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
          box->reject();
      });
      static_cast<QDialog*>(files)->accept();
    };
    platform.onDialog = [&](QDialog& shown) {
      answer(qobject_cast<QFileDialog*>(&shown));
      // A dialog that refused the name stays open: close it, and the test fails below.
      if (shown.isVisible()) shown.reject();
    };
    EXPECT_TRUE(runtime.ShowCommonDialog(dialog));
    // Saving "新文件" yields "新文件.txt" through the DefaultSuffix "txt" from SetUp; a typed ".txt" is
    // not doubled, and Open keeps "noext" unchanged.
    EXPECT_EQ(dialog.FileName(), (folder / c.given).string());
  }
  // A dialog closed without an answer makes ShowCommonDialog return false.
  platform.onDialog = [](QDialog& shown) { shown.reject(); };
  EXPECT_FALSE(runtime.ShowCommonDialog(dialog));
  fs::remove_all(folder);
}

// Qt's own dialogs speak Chinese, as the program does.
TEST_F(WindowEventsTest, QtsOwnDialogsSpeakChinese) {
  const QString qm =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
  // Skipped rather than failed, since the check depends on that translation file being installed.
  if (!QFile::exists(qm))
    GTEST_SKIP() << "Qt's Chinese translation is not installed: " << qm.toStdString();
  ui::Control& dialog = window->Get("对话框");
  dialog.SetDialogKind(ui::DialogKind::Save);
  QStringList buttons, labels;
  platform.onDialog = [&](QDialog& shown) {
    // Every push-button caption is collected; the expectations want the Chinese cancel caption and
    // no English one.
    for (QPushButton* button : shown.findChildren<QPushButton*>()) buttons << button->text();
    // If the label is not found, labels stays empty and the last expectation fails.
    if (auto* lookIn = shown.findChild<QLabel*>(QStringLiteral("lookInLabel")))
      labels << lookIn->text();
    shown.reject();
  };
  runtime.ShowCommonDialog(dialog);
  EXPECT_TRUE(buttons.contains(Q("取消"))) << buttons.join(',').toStdString();
  EXPECT_FALSE(buttons.contains(Q("Cancel")));
  EXPECT_EQ(labels, QStringList{Q("查找范围：")});
}

// The font dialog: face, style, size, the two effects and the colour, the usual ones and any
// other through the colour chooser.
TEST_F(WindowEventsTest, TheFontDialogGivesFaceStyleSizeEffectsAndColour) {
  ui::Control& dialog = window->Get("对话框");
  dialog.SetDialogKind(ui::DialogKind::Font);
  // Each case gives the face and style items to select, the size typed, whether both underline and
  // strike-out are set, a named colour entry or nullptr for the chooser, and the font and colour
  // expected back; the face shown as AR PL UKai CN comes back as 楷体_GB2312.
  struct Case {
    const char* face;
    const char* style;
    const char* points;
    bool effects;
    const char* usualColour;  // nullptr: through the colour chooser
    ui::FontSpec font;
    ui::Rgb colour;
  } const cases[] = {
      // clang-format off
      {"AR PL UKai CN", "粗斜体", "18", true, nullptr,
       {Gbk("楷体_GB2312"), 24, true, true, true, true}, {18, 52, 86}},
      {"AR PL UMing CN", "斜体", "15", false, "深红",
       {Gbk("宋体"), 20, false, true, false, false}, {128, 0, 0}},
      {"DejaVu Sans", "粗体", "9", false, "黑色",
       {"DejaVu Sans", 12, true, false, false, false}, {0, 0, 0}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + c.style);
    auto answer = [&](QDialog& shown) {
      EXPECT_EQ(shown.windowTitle(), Q("字体"));
      // The dialog's widgets are looked up by their Chinese object names.
      auto* faces = shown.findChild<QListWidget*>(Q("字体列表"));
      auto* styles = shown.findChild<QListWidget*>(Q("字形列表"));
      ASSERT_TRUE(faces && styles);
      const auto face = faces->findItems(Q(c.face), Qt::MatchExactly);
      ASSERT_EQ(face.size(), 1);
      faces->setCurrentItem(face.front());
      // Bold and italic for every face, drawn by the renderer where the face has none.
      ASSERT_EQ(styles->count(), 4);
      styles->setCurrentItem(styles->findItems(Q(c.style), Qt::MatchExactly).front());
      shown.findChild<QLineEdit*>(Q("大小"))->setText(Q(c.points));
      shown.findChild<QCheckBox*>(Q("下划线"))->setChecked(c.effects);
      shown.findChild<QCheckBox*>(Q("删除线"))->setChecked(c.effects);
      auto* colours = shown.findChild<QComboBox*>(Q("颜色"));
      // The entry "其他颜色…" is the one that opens the colour chooser.
      const int entry = colours->findText(Q(c.usualColour ? c.usualColour : "其他颜色…"));
      ASSERT_GE(entry, 0);
      if (c.usualColour == nullptr) {
        // Queued before activated is emitted, so it runs inside the chooser's modal loop, sets the
        // case's colour and accepts it.
        QTimer::singleShot(0, [&] {
          auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
          ASSERT_NE(chooser, nullptr) << "no colour chooser";
          chooser->setCurrentColor(QColor(c.colour.r, c.colour.g, c.colour.b));
          chooser->accept();
        });
      }
      colours->setCurrentIndex(entry);
      // setCurrentIndex alone does not emit activated, which Qt emits only on a user's pick, so it
      // is emitted here by hand.
      emit colours->activated(entry);
      shown.accept();
    };
    platform.onDialog = [&](QDialog& shown) {
      answer(shown);
      // A dialog that refused the input is closed so that the loop goes on.
      if (shown.isVisible()) shown.reject();
    };
    EXPECT_TRUE(runtime.ShowCommonDialog(dialog));
    EXPECT_EQ(dialog.ChosenFont(), c.font);
    EXPECT_EQ(dialog.ChosenColour(), c.colour);
  }
  platform.onDialog = [](QDialog& shown) { shown.reject(); };
  EXPECT_FALSE(runtime.ShowCommonDialog(dialog));
}

// A face without a bold or italic of its own still draws them: the strokes thicken or slant.
TEST(FontStylesTest, TheKaiFaceDrawsBoldAndItalic) {
  // Draws "汉字" in the Kai face at size 40, centred on a white 120 by 60 image.
  auto draw = [](bool bold, bool italic) {
    ui::FontSpec spec{Gbk("楷体_GB2312"), 40, bold, italic, false, false};
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(ui::qt::FontFor(spec));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8("汉字"));
    return image;
  };
  // Counts the pixels whose grey value is below 128.
  auto ink = [](const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
  };
  const QImage regular = draw(false, false);
  // Bold must darken over a tenth more pixels, in integer arithmetic: with 500 regular dark
  // pixels, bold needs more than 550.
  EXPECT_GT(ink(draw(true, false)), ink(regular) * 11 / 10);
  // Italic is only required to differ from regular, since a slant need not change how many pixels
  // are dark.
  EXPECT_NE(draw(false, true), regular);
}

// The first calculator on the PATH is started, without a shell; none found goes unreported.
TEST(RunProgramTest, CalcExeStartsTheFirstCalculatorFound) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::temp_directory_path() / ("lange-qt-path-" + std::to_string(getpid()));
  fs::create_directories(bin);
  const fs::path marker = bin / "started";
  for (const char* name : {"galculator", "xcalc"}) {
    std::ofstream(bin / name) << "#!/bin/sh\necho " << name << " > '" << marker.string() << "'\n";
    // owner_all includes execute permission, without which neither script could be started.
    fs::permissions(bin / name, fs::perms::owner_all);
  }
  // Kept so that PATH is restored at the end.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(bin.string()));
  ui::qt::QtPlatform platform;
  EXPECT_TRUE(platform.RunProgram("calc.exe"));
  // The program starts on its own; the loop polls for the marker up to 200 times at 10 ms.
  for (int i = 0; i < 200 && !fs::exists(marker); ++i) QTest::qWait(10);
  std::ifstream in(marker);
  std::string started;
  in >> started;
  // With both scripts present, galculator is the one expected to run.
  EXPECT_EQ(started, "galculator");
  // A PATH naming a folder that does not exist finds no calculator, and RunProgram returns false.
  qputenv("PATH", QByteArray::fromStdString((bin / "none").string()));
  EXPECT_FALSE(platform.RunProgram("calc.exe"));
  qputenv("PATH", path);
  fs::remove_all(bin);
}

}  // namespace
}  // namespace lange::testing
