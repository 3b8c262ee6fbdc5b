// Events in the real windows: the order on button-like controls, message boxes answered while
// timers go on, the common dialogs and the calculator.
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "qt_fixture.h"
#include "ui/form.h"

namespace lange::testing {
namespace {

using ui::ControlKind;
using ui::Event;

// A small window with one control of each button-like kind, a label and a timer; every
// handler writes to the log.
class WindowEventsTest : public QtFixture {
 protected:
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
    for (const char* control : {"按钮", "选择框", "标签"}) {
      for (Event event : {Event::LeftButtonDown, Event::GotFocus, Event::Clicked}) {
        std::string handler = std::string(control) + ui::EventName(event);
        form.bindings.push_back({control, event, handler});
        runtime.RegisterHandler(
            handler, [this, control, event](ui::Window& w, const ui::EventArgs&) {
              std::string entry = std::string(control) + " " + ui::EventName(event);
              if (std::string(control) == "选择框" && event == Event::Clicked) {
                entry += " checked=" + std::to_string(w.Get("选择框").Checked());
              }
              log.push_back(entry);
              if (std::string(control) == "按钮" && event == Event::Clicked && ask) ask(w);
              return ui::HandlerResult();
            });
      }
    }
    form.bindings.push_back({"时钟", Event::Tick, "Tick"});
    runtime.RegisterHandler("Tick", [this](ui::Window&, const ui::EventArgs&) {
      ++ticks;
      return ui::HandlerResult();
    });
    runtime.RegisterForm(form);
    window = &Open("测试窗口");
  }

  ui::Window* window = nullptr;
  std::vector<std::string> log;
  std::function<void(ui::Window&)> ask;
  int ticks = 0;
};

TEST_F(WindowEventsTest, APressRaisesDownThenFocusAndTheReleaseClicked) {
  // A window opens with the focus on its first tab stop.
  EXPECT_EQ(log, std::vector<std::string>{"按钮 GotFocus"});
  log.clear();
  QTest::mouseClick(Find(*window, "选择框"), Qt::LeftButton);
  QTest::mouseClick(Find(*window, "选择框"), Qt::LeftButton);
  QTest::mouseClick(Find(*window, "按钮"), Qt::LeftButton);
  QTest::mouseClick(Find(*window, "标签"), Qt::LeftButton);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "选择框 LeftButtonDown", "选择框 GotFocus", "选择框 Clicked checked=1",
                     "选择框 LeftButtonDown", "选择框 Clicked checked=0", "按钮 LeftButtonDown",
                     "按钮 GotFocus", "按钮 Clicked", "标签 LeftButtonDown"}));
  EXPECT_FALSE(Find<QCheckBox>(*window, "选择框")->isChecked());
}

TEST_F(WindowEventsTest, AReleaseOffTheButtonIsNoClick) {
  QWidget* box = Find(*window, "选择框");
  log.clear();
  QTest::mousePress(box, Qt::LeftButton);
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_EQ(log, (std::vector<std::string>{"选择框 LeftButtonDown", "选择框 GotFocus"}));
  EXPECT_EQ(window->Get("选择框").Checked(), 0);
}

// The user answers each box by its button (or Esc); the handler gets the answer, and the
// window's timer ticks on while the box waits.
TEST_F(WindowEventsTest, AMessageBoxAnswerReachesTheHandler) {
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
    int answer = -1, ticksWhileOpen = 0;
    ask = [&](ui::Window& w) {
      answer =
          w.GetRuntime().ShowMessageBox(Gbk("文件已经被修改，是否保存？"), c.style, Gbk("询问"));
    };
    platform.onMessageBox = [&](QMessageBox& box) {
      EXPECT_EQ(box.windowTitle(), Q("询问"));
      EXPECT_EQ(box.text(), Q("文件已经被修改，是否保存？"));
      EXPECT_EQ(box.icon(), c.icon);
      EXPECT_EQ(static_cast<int>(box.buttons().size()), c.buttons);
      const int before = ticks;
      QTest::qWait(50);
      ticksWhileOpen = ticks - before;
      if (std::string(c.press) == "Esc") {
        QTest::keyClick(&box, Qt::Key_Escape);
        return;
      }
      for (QAbstractButton* button : box.buttons()) {
        if (button->text() == Q(c.press)) button->click();
      }
    };
    QTest::mouseClick(Find(*window, "按钮"), Qt::LeftButton);
    EXPECT_EQ(answer, c.result);
    EXPECT_GT(ticksWhileOpen, 0);
  }
}

// A message quotes names from outside: markup in them is shown as typed, never rendered.
TEST_F(WindowEventsTest, AMessageBoxShowsItsTextAsPlainText) {
  const char* message = "保存文件“/tmp/<b>粗</b><img src=x>.txt”失败！";
  platform.onMessageBox = [&](QMessageBox& box) {
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.text(), Q(message));
    box.done(0);
  };
  runtime.ShowMessageBox(Gbk(message), ui::kMbStopOk, Gbk("错误"));
}

TEST_F(WindowEventsTest, TheOpenDialogShowsTheFilterAndGivesTheFileName) {
  ui::Control& dialog = window->Get("对话框");
  dialog.SetDialogTitle(Gbk("请输入欲打开的文本文件名："));
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("lange-qt-对话框-" + std::to_string(getpid()) + ".txt");
  std::ofstream(file) << "x";
  platform.onDialog = [&](QDialog& shown) {
    auto* files = qobject_cast<QFileDialog*>(&shown);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->windowTitle(), Q("请输入欲打开的文本文件名："));
    EXPECT_EQ(files->nameFilters(),
              (QStringList{Q("文本文件（*.txt） (*.txt)"), Q("所有文件 (*)")}));
    EXPECT_EQ(files->defaultSuffix(), Q("txt"));
    files->selectFile(QString::fromStdString(file.string()));
    static_cast<QDialog*>(files)->accept();
  };
  EXPECT_TRUE(runtime.ShowCommonDialog(dialog));
  EXPECT_EQ(dialog.FileName(), file.string()) << "the path as the file system names it";
  platform.onDialog = [](QDialog& shown) { shown.reject(); };
  EXPECT_FALSE(runtime.ShowCommonDialog(dialog));
  std::filesystem::remove(file);
}

TEST_F(WindowEventsTest, TheFontDialogFillsTheChosenFont) {
  ui::Control& dialog = window->Get("对话框");
  dialog.SetDialogKind(ui::DialogKind::Font);
  platform.onDialog = [](QDialog& shown) {
    auto* fonts = qobject_cast<QFontDialog*>(&shown);
    ASSERT_NE(fonts, nullptr);
    QFont chosen(QStringLiteral("AR PL UKai CN"));
    chosen.setPixelSize(24);
    chosen.setUnderline(true);
    fonts->setCurrentFont(chosen);
    fonts->accept();
  };
  ASSERT_TRUE(runtime.ShowCommonDialog(dialog));
  EXPECT_EQ(dialog.ChosenFont().face, Gbk("楷体_GB2312"));
  EXPECT_EQ(dialog.ChosenFont().pixelHeight, 24);
  EXPECT_TRUE(dialog.ChosenFont().underline);
  EXPECT_EQ(dialog.ChosenColour(), (ui::Rgb{0, 0, 0}));
}

// The first calculator on the PATH is started, without a shell; none found goes unreported.
TEST(RunProgramTest, CalcExeStartsTheFirstCalculatorFound) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::temp_directory_path() / ("lange-qt-path-" + std::to_string(getpid()));
  fs::create_directories(bin);
  const fs::path marker = bin / "started";
  for (const char* name : {"galculator", "xcalc"}) {
    std::ofstream(bin / name) << "#!/bin/sh\necho " << name << " > '" << marker.string() << "'\n";
    fs::permissions(bin / name, fs::perms::owner_all);
  }
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(bin.string()));
  ui::qt::QtPlatform platform;
  EXPECT_TRUE(platform.RunProgram("calc.exe"));
  for (int i = 0; i < 200 && !fs::exists(marker); ++i) QTest::qWait(10);
  std::ifstream in(marker);
  std::string started;
  in >> started;
  EXPECT_EQ(started, "galculator");
  qputenv("PATH", QByteArray::fromStdString((bin / "none").string()));
  EXPECT_FALSE(platform.RunProgram("calc.exe"));
  qputenv("PATH", path);
  fs::remove_all(bin);
}

}  // namespace
}  // namespace lange::testing
