// The editor's commands as a user meets them: the question about changes, files, undo, the
// private copy store, the font, the layout and the windows opened from the editor.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor_test_support.h"

namespace lange::testing {
namespace {

using ui::DialogKind;
using ui::headless::DialogCall;

// The titles the editor gives its file dialogs, in UTF-8; the dialog calls hold them in GBK and
// are compared through Utf8.
const char* const kSaveToTitle = "请输入欲保存到的文件名：";
const char* const kOpenTitle = "请输入欲打开的文本文件名：";
const char* const kSaveAsTitle = "请输入欲另存的文件名：";

// What the user does in each file dialog that comes up, in order.
enum class InDialog { Cancel, SaveToFile };

// One command run on a non-empty text with the message box answered by answer, and each file
// dialog that follows answered in turn from dialogs.
struct AnswerCase {
  const char* name;
  Command command;
  int answer;
  std::vector<InDialog> dialogs;
  // What the user sees afterwards: the dialogs shown (control and UTF-8 title), whether the
  // text is still there, whether the window is still open, whether the file was written.
  std::vector<std::pair<const char*, const char*>> dialogsShown;
  bool textKept;
  bool windowOpen;
  bool fileWritten;
};

// gtest then prints the case's name, not the struct's bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class EditorAnswers : public EditorWithFiles, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(EditorAnswers, QuestionAnswered) {
  const AnswerCase& c = GetParam();
  const std::string document = Gbk("岚格\r\n文本");
  TextArea().SetText(document);
  const std::string file = Path("保存.txt");
  platform.AnswerMessageBox(c.answer);
  // The answers are queued before Run because the dialogs come up inside the command.
  for (InDialog d : c.dialogs) d == InDialog::Cancel ? CancelDialog() : SaveTo(file);

  Run(c.command);

  // Exactly one question, since the text is never empty here.
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0].text, Gbk("文件已经被修改，是否保存？"));
  EXPECT_EQ(platform.messageBoxes[0].style, ui::kMbQuestionYesNoCancel);
  EXPECT_EQ(platform.messageBoxes[0].title, Gbk("询问"));
  ASSERT_EQ(platform.dialogs.size(), c.dialogsShown.size());
  for (size_t i = 0; i < c.dialogsShown.size(); ++i) {
    const DialogCall& shown = platform.dialogs[i];
    const std::string title = c.dialogsShown[i].second;
    EXPECT_EQ(shown.control, c.dialogsShown[i].first);
    // The kind is taken from the expected title: the open title means an open dialog, any other a
    // save dialog.
    EXPECT_EQ(shown.kind, title == kOpenTitle ? DialogKind::Open : DialogKind::Save);
    EXPECT_EQ(Utf8(shown.title), title);
  }
  EXPECT_EQ(MainWindowOpen(), c.windowOpen);
  if (c.windowOpen) {
    // The text is only checked while the window is still open to hold it.
    EXPECT_EQ(TextArea().Text(), c.textKept ? document : "");
  }
  EXPECT_EQ(std::filesystem::exists(file), c.fileWritten);
  if (c.fileWritten) {
    EXPECT_EQ(FileBytes(file), document);
  }
}

// Both file dialogs are the same control, told apart only by their titles.
const std::pair<const char*, const char*> kSaveDialog{"通用对话框1", kSaveToTitle};
const std::pair<const char*, const char*> kOpenDialog{"通用对话框1", kOpenTitle};
using ui::kIdCancel;
using ui::kIdNo;
using ui::kIdYes;
using enum InDialog;

// Yes then a completed save writes the file before the command goes on: NewYesSaved empties the
// text, CloseYesSaved disposes the window, OpenYesSaved shows the open dialog, whose cancel keeps
// the text.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditorAnswers,
    ::testing::Values(
        AnswerCase{"NewCancel", Command::New, kIdCancel, {}, {}, true, true, false},
        AnswerCase{"NewNo", Command::New, kIdNo, {}, {}, false, true, false},
        AnswerCase{"NewYesDialogCancelled",
                   Command::New,
                   kIdYes,
                   {Cancel},
                   {kSaveDialog},
                   true,
                   true,
                   false},
        AnswerCase{
            "NewYesSaved", Command::New, kIdYes, {SaveToFile}, {kSaveDialog}, false, true, true},
        AnswerCase{"OpenCancel", Command::Open, kIdCancel, {}, {}, true, true, false},
        // The open dialog comes up; cancelling it keeps the old text also after No.
        AnswerCase{"OpenNo", Command::Open, kIdNo, {Cancel}, {kOpenDialog}, true, true, false},
        AnswerCase{"OpenYesDialogCancelled",
                   Command::Open,
                   kIdYes,
                   {Cancel},
                   {kSaveDialog},
                   true,
                   true,
                   false},
        AnswerCase{"OpenYesSaved",
                   Command::Open,
                   kIdYes,
                   {SaveToFile, Cancel},
                   {kSaveDialog, kOpenDialog},
                   true,
                   true,
                   true},
        AnswerCase{"CloseCancel", Command::Close, kIdCancel, {}, {}, true, true, false},
        AnswerCase{"CloseNo", Command::Close, kIdNo, {}, {}, false, false, false},
        AnswerCase{"CloseYesDialogCancelled",
                   Command::Close,
                   kIdYes,
                   {Cancel},
                   {kSaveDialog},
                   true,
                   true,
                   false},
        AnswerCase{"CloseYesSaved",
                   Command::Close,
                   kIdYes,
                   {SaveToFile},
                   {kSaveDialog},
                   false,
                   false,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

using EditorFiles = EditorWithFiles;

TEST_F(EditorFiles, EmptyTextAsksNothing) {
  Run(Command::New);
  EXPECT_TRUE(platform.dialogs.empty());
  // Queued before Open, because with an empty text the open dialog comes up at once with no
  // question.
  CancelDialog();
  Run(Command::Open);
  ASSERT_EQ(platform.dialogs.size(), 1u) << "the open dialog comes up at once";
  EXPECT_EQ(Utf8(platform.dialogs[0].title), kOpenTitle);
  Run(Command::Close);
  EXPECT_FALSE(MainWindowOpen());
  EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(EditorFiles, QuestionAskedAgainRightAfterAnOpenAndASave) {
  const std::string file = Path("文档.txt");
  WriteFile(file, Gbk("已有的文本"));
  SaveTo(file);  // the open dialog confirms this file
  Run(Command::Open);
  EXPECT_EQ(TextArea().Text(), Gbk("已有的文本"));
  EXPECT_TRUE(platform.messageBoxes.empty());

  // The text is unchanged since the open, yet the question comes; Cancel leaves everything as it
  // is.
  platform.AnswerMessageBox(ui::kIdCancel);
  Run(Command::New);
  EXPECT_EQ(platform.messageBoxes.size(), 1u) << "asked right after the open";

  // Answers the save dialog that Save brings up; then No lets Close dispose the window.
  SaveTo(file);
  Run(Command::Save);
  platform.AnswerMessageBox(ui::kIdNo);
  Run(Command::Close);
  EXPECT_EQ(platform.messageBoxes.size(), 2u) << "asked right after the save";
  EXPECT_FALSE(MainWindowOpen());
}

// 新建 and 打开 write the whole text, which empties the undo: the discarded text is gone.
TEST_F(EditorFiles, UndoAfterNewOrOpenKeepsTheNewText) {
  user.TypeText(TextArea(), "old");
  platform.AnswerMessageBox(ui::kIdNo);
  Run(Command::New);
  // Entry 7 undoes; after 新建 nothing of "old" comes back.
  user.ToolbarClick(C("工具条1"), 7);
  EXPECT_EQ(TextArea().Text(), "");

  const std::string file = Path("opened.txt");
  WriteFile(file, "opened");
  SaveTo(file);
  Run(Command::Open);
  user.ToolbarClick(C("工具条1"), 7);
  EXPECT_EQ(TextArea().Text(), "opened");
}

// A document file is the text's bytes exactly, whatever they are, both ways.
TEST_F(EditorFiles, SavedAndOpenedByteForByte) {
  // An empty text, mixed line ends, and an embedded NUL with high bytes that are no valid text.
  const std::string contents[] = {
      "",
      Gbk("第一行\r\n第二行\n第三行"),
      std::string("a\0b", 3) + "\x80\xff\x81",
  };
  for (const std::string& content : contents) {
    const std::string file = Path("往返.txt");
    TextArea().SetText(content);
    SaveTo(file);
    Run(Command::Save);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(FileBytes(file), content);

    TextArea().SetText("x");
    // The text "x" is not empty, so Open asks first; No skips the save.
    platform.AnswerMessageBox(ui::kIdNo);
    SaveTo(file);
    Run(Command::Open);
    EXPECT_EQ(TextArea().Text(), content);
  }
  TextArea().SetText("");
  SaveTo(Path("空.txt"));
  Run(Command::Save);
  EXPECT_EQ(std::filesystem::file_size(Path("空.txt")), 0u) << "an empty text is a 0-byte file";
  // Three questions from the three opens; the saves and the empty-text save ask none.
  EXPECT_EQ(platform.messageBoxes.size(), 3u) << "one question per open, none else";
}

// A save that fails is reported and stops the command that asked for it, as a cancel would.
TEST_F(EditorFiles, FailedSaveIsReportedAndKeepsTheText) {
  // The folder does not exist, so every write fails.
  const std::string unwritable = Path("没有的文件夹/文档.txt");
  for (Command command : {Command::New, Command::Open, Command::Close, Command::Save}) {
    SCOPED_TRACE(static_cast<int>(command));
    platform.messageBoxes.clear();
    const std::string document = Gbk("要保存的文本");
    TextArea().SetText(document);
    // Save asks no question; the other commands are answered Yes so that they try to save.
    if (command != Command::Save) platform.AnswerMessageBox(ui::kIdYes);
    SaveTo(unwritable);

    Run(command);

    ASSERT_FALSE(platform.messageBoxes.empty());
    const auto& error = platform.messageBoxes.back();
    EXPECT_EQ(error.title, Gbk("错误"));
    EXPECT_EQ(error.style, ui::kMbStopOk);
    EXPECT_EQ(error.text, Gbk("保存文件“") + text::Utf8ToGbk(unwritable) + Gbk("”失败！"));
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ(TextArea().Text(), document);
  }
  // Four save dialogs, one per command, and no open dialog: the failed save stopped Open before
  // it.
  EXPECT_EQ(platform.dialogs.size(), 4u) << "no open dialog after the failed save";
}

// A file that cannot be read is no empty file: the text stays. An empty file opens empty.
// Nothing waits on a pipe or device; the alarm turns such a hang into a failure.
TEST_F(EditorFiles, UnreadableFileIsReportedAndKeepsTheText) {
  std::filesystem::create_directory(Path("文件夹"));
  WriteFile(Path("空.txt"), "");
  ASSERT_EQ(::mkfifo(Path("管道").c_str(), 0600), 0);
  // A folder, a missing file, a FIFO with no writer and an endless device must all fail; only the
  // empty file opens.
  const struct {
    std::string path;
    bool readable;
  } cases[] = {{Path("文件夹"), false},
               {Path("不存在.txt"), false},
               {Path("管道"), false},
               {"/dev/zero", false},
               {Path("空.txt"), true}};
  ::alarm(20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    platform.messageBoxes.clear();
    TextArea().SetText(Gbk("原来的文本"));
    platform.AnswerMessageBox(ui::kIdNo);
    SaveTo(c.path);

    Run(Command::Open);

    // A readable file leaves only the question; an unreadable one adds an error box and keeps the
    // old text.
    if (c.readable) {
      EXPECT_EQ(TextArea().Text(), "");
      EXPECT_EQ(platform.messageBoxes.size(), 1u);
    } else {
      EXPECT_EQ(TextArea().Text(), Gbk("原来的文本"));
      ASSERT_EQ(platform.messageBoxes.size(), 2u);
      EXPECT_EQ(platform.messageBoxes[1].text,
                Gbk("读取文件“") + text::Utf8ToGbk(c.path) + Gbk("”失败！"));
      EXPECT_EQ(platform.messageBoxes[1].style, ui::kMbStopOk);
      EXPECT_EQ(platform.messageBoxes[1].title, Gbk("错误"));
    }
  }
  ::alarm(0);
}

// A file larger than a text may be is refused before it is read, saying why; the text stays.
TEST_F(EditorFiles, TooLargeFileIsRefusedAndKeepsTheText) {
  const std::string path = Path("大文件.txt");
  WriteFile(path, "");
  // The file is only extended, to one byte past kLargestReadableFile, so the size check alone must
  // refuse it.
  std::filesystem::resize_file(path, static_cast<uintmax_t>(text::kLargestReadableFile) + 1);
  TextArea().SetText(Gbk("原来的文本"));
  platform.AnswerMessageBox(ui::kIdNo);
  SaveTo(path);

  Run(Command::Open);

  EXPECT_EQ(TextArea().Text(), Gbk("原来的文本"));
  ASSERT_EQ(platform.messageBoxes.size(), 2u);
  EXPECT_EQ(platform.messageBoxes[1].text,
            Gbk("文件“") + text::Utf8ToGbk(path) + Gbk("”大于 64 MB，不能打开！"));
  EXPECT_EQ(platform.messageBoxes[1].style, ui::kMbStopOk);
  EXPECT_EQ(platform.messageBoxes[1].title, Gbk("错误"));
}

TEST_F(EditorFiles, SaveAsTitleStaysOnTheSaveDialog) {
  // Each click is preceded by a queued cancel for the dialog it brings up.
  for (int index : {3, 4, 3}) {  // 保存, 另存为, 保存
    CancelDialog();
    user.ToolbarClick(C("工具条1"), index);
  }
  ASSERT_EQ(platform.dialogs.size(), 3u);
  for (const DialogCall& shown : platform.dialogs) {
    EXPECT_EQ(shown.control, "通用对话框2");
    EXPECT_EQ(shown.kind, DialogKind::Save);
  }
  // The first plain save has an empty title; once save-as has set its title, the later plain save
  // keeps it.
  EXPECT_EQ(platform.dialogs[0].title, "") << "the system's own title before any save-as";
  EXPECT_EQ(Utf8(platform.dialogs[1].title), kSaveAsTitle);
  EXPECT_EQ(Utf8(platform.dialogs[2].title), kSaveAsTitle);
}

TEST_F(EditorFixture, UndoTwiceGivesTheTextBackAndRedoTakesBackOnlyAnUndo) {
  // Clicks a toolbar entry and returns the text area's contents as UTF-8.
  auto toolbar = [&](int index) {
    user.ToolbarClick(C("工具条1"), index);
    return Utf8(C("大编辑框").Text());
  };
  user.TypeText(C("大编辑框"), "ab");
  EXPECT_EQ(toolbar(6), "ab") << "nothing undone, nothing to redo";
  EXPECT_EQ(toolbar(7), "");
  EXPECT_EQ(toolbar(7), "ab") << "a second undo takes back the first";
  EXPECT_EQ(toolbar(7), "");
  EXPECT_EQ(toolbar(6), "ab") << "redo takes back the undo";
  EXPECT_EQ(toolbar(6), "ab") << "and only once";
  EXPECT_EQ(toolbar(7), "");
  user.TypeText(C("大编辑框"), "c");
  EXPECT_EQ(toolbar(6), "c") << "after a new edit there is nothing to redo";
}

TEST_F(EditorFixture, CutCopyAndPasteGoThroughTheClipboard) {
  ui::Control& text = C("大编辑框");
  text.SetText("abcdef");
  // Start 1, length 3 selects "bcd"; entry 10 copies it, entry 9 cuts it, entry 11 pastes at the
  // caret.
  user.Select(text, 1, 3);
  user.ToolbarClick(C("工具条1"), 10);
  EXPECT_EQ(platform.Clipboard(), "bcd");
  EXPECT_EQ(text.Text(), "abcdef");
  user.ToolbarClick(C("工具条1"), 9);
  EXPECT_EQ(text.Text(), "aef");
  // The caret at 3 is the end of "aef", so the paste appends "bcd".
  user.Select(text, 3);
  user.ToolbarClick(C("工具条1"), 11);
  EXPECT_EQ(text.Text(), "aefbcd");
}

// Each GBK character here is two bytes, so Select(text, 0, 2) covers 甲 alone.
TEST_F(EditorFixture, SelectionStoreOnRightPressAndDoubleClick) {
  ui::Control& text = C("大编辑框");
  platform.SetClipboard("clip");
  text.SetText(Gbk("甲乙丙"));
  user.Select(text, 0, 2);
  user.DoubleClick(text);
  EXPECT_EQ(Utf8(text.Text()), "乙丙") << "an empty store removes the selection";

  user.Select(text, 0, 2);
  user.RightPress(text);
  EXPECT_EQ(Utf8(C("标签10").Caption()), "乙");
  // Byte 4 is the end of 乙丙, a caret with no selection.
  user.Select(text, 4);
  user.RightPress(text);
  EXPECT_EQ(Utf8(C("标签10").Caption()), "乙") << "a press without a selection keeps it";

  user.DoubleClick(text);
  EXPECT_EQ(Utf8(text.Text()), "乙丙乙") << "inserted at the caret";
  // Bytes 2 and 3 are 丙, which the stored 乙 replaces.
  user.Select(text, 2, 2);
  user.DoubleClick(text);
  EXPECT_EQ(Utf8(text.Text()), "乙乙乙") << "replaces the selection";
  EXPECT_EQ(platform.Clipboard(), "clip") << "the store is not the clipboard";
}

// The text area sits at 0,51 and is the client area less 2 wide and 50 high: 782 by 500 gives 780
// by 450; a 0 by 0 client gives 0 by 0.
TEST_F(EditorFixture, TextAreaFitsTheClientArea) {
  const struct {
    int width, height, textWidth, textHeight;
  } cases[] = {{782, 500, 780, 450}, {1272, 900, 1270, 850}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    user.ResizeClient(*window, c.width, c.height);
    const ui::Control& text = C("大编辑框");
    EXPECT_EQ(text.Left(), 0);
    EXPECT_EQ(text.Top(), 51);
    EXPECT_EQ(text.Width(), c.textWidth) << c.width;
    EXPECT_EQ(text.Height(), c.textHeight) << c.height;
  }
}

TEST_F(EditorFixture, ToolbarSeparatorsAndUnknownEntriesDoNothing) {
  C("大编辑框").SetText("text");
  // Indexes -1 and 16 lie outside the toolbar; none of these raises a question, dialog, program or
  // window.
  for (int index : {0, 5, 8, 12, 15, -1, 16}) user.ToolbarClick(C("工具条1"), index);
  EXPECT_EQ(C("大编辑框").Text(), "text");
  EXPECT_TRUE(platform.messageBoxes.empty());
  EXPECT_TRUE(platform.dialogs.empty());
  EXPECT_TRUE(platform.programsRun.empty());
  EXPECT_EQ(runtime.OpenWindows().size(), 1u);

  user.ToolbarClick(C("工具条1"), 14);
  // Entry 14 asks the platform to run calc.exe.
  EXPECT_EQ(platform.programsRun, std::vector<std::string>{"calc.exe"});
}

TEST_F(EditorFixture, FontDialogSetsTheTextAreasFontAndColour) {
  ui::FontSpec chosen{Gbk("楷体_GB2312"), 28, true, true, true, true};
  // The first field accepts the dialog; the false at 838 cancels it.
  platform.AnswerDialog({true, "", chosen, ui::Rgb{0, 128, 0}});
  user.MenuSelect(C("字体菜单项"));
  ASSERT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(platform.dialogs[0].control, "通用对话框3");
  EXPECT_EQ(C("大编辑框").Font(), chosen);
  EXPECT_EQ(C("大编辑框").TextColour(), (ui::Rgb{0, 128, 0}));

  platform.AnswerDialog({false, "", ui::FontSpec{Gbk("宋体"), 12}, ui::Rgb{255, 0, 0}});
  user.MenuSelect(C("字体菜单项"));
  EXPECT_EQ(C("大编辑框").Font(), chosen) << "a cancelled dialog changes nothing";
  EXPECT_EQ(C("大编辑框").TextColour(), (ui::Rgb{0, 128, 0}));
}

TEST_F(EditorFixture, ExitClosesThroughTheSaveQuestion) {
  C("大编辑框").SetText("text");
  // Cancel leaves the window open; the second exit, answered No, disposes it.
  platform.AnswerMessageBox(ui::kIdCancel);
  user.MenuSelect(C("退出菜单项"));
  EXPECT_FALSE(window->Disposed());
  platform.AnswerMessageBox(ui::kIdNo);
  user.MenuSelect(C("退出菜单项"));
  EXPECT_TRUE(window->Disposed());
  EXPECT_EQ(platform.messageBoxes.size(), 2u);
}

// Each window opened from the editor (and the launcher's about button), with its owner and
// whether its opener waits for it.
TEST_F(EditorFixture, WindowsOpenWithTheirOwnersAndModality) {
  // A form with no controls is registered when none exists, so the button that opens it has a form
  // to load.
  if (!runtime.HasForm("自编码窗口")) {
    runtime.RegisterForm({"自编码窗口", {}, {}, {}});
  }
  const struct {
    const char* window;
    std::function<void()> open;
    bool ownedByEditor;
    bool modal;
  } cases[] = {
      {"查找窗口", [&] { user.ToolbarClick(C("工具条1"), 13); }, true, false},
      {"颜色窗口", [&] { user.MenuSelect(C("颜色菜单项")); }, false, true},
      {"说明窗口", [&] { user.MenuSelect(C("使用说明菜单项")); }, false, true},
      {"关于窗口", [&] { user.MenuSelect(C("关于菜单项")); }, false, true},
      {"关于窗口", [&] { user.Click(C("图形按钮20")); }, false, false},
      {"关于窗口", [&] { runtime.HandlerNamed("OpenAboutWindow")(*window, {}); }, false, true},
      {"自编码窗口", [&] { user.Click(C("添加自编码")); }, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    ui::Window* seen = nullptr;
    ui::Window* owner = nullptr;
    ui::Modality modality = ui::Modality::Modeless;
    // Called while the modal window is shown, the only time it exists, to record its owner and
    // modality.
    platform.ScriptModal(c.window, [&](ui::Window& w) {
      seen = &w;
      owner = w.Owner();
      modality = w.GetModality();
    });
    c.open();
    if (!c.modal) {
      // A modeless window is still open after its opener returns and is looked up there.
      seen = runtime.FindWindow(c.window);
      ASSERT_NE(seen, nullptr);
      owner = seen->Owner();
      modality = seen->GetModality();
    }
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(owner, c.ownedByEditor ? window : nullptr);
    EXPECT_EQ(modality, c.modal ? ui::Modality::Modal : ui::Modality::Modeless);
    EXPECT_EQ(runtime.FindWindow(c.window) != nullptr, !c.modal) << "a modal opener waits";
    // Disposed so the next case starts without it, as the about window opens three times.
    if (!c.modal) runtime.DisposeWindow(*seen);
  }
}

TEST_F(EditorFixture, ClosingTheEditorTakesItsOwnWindowsOnly) {
  // Entry 13 opens the find window owned by the editor; the picture button opens the about window
  // with no owner.
  user.ToolbarClick(C("工具条1"), 13);
  user.Click(C("图形按钮20"));
  user.CloseWindow(*window);
  EXPECT_EQ(runtime.FindWindow("查找窗口"), nullptr);
  EXPECT_NE(runtime.FindWindow("关于窗口"), nullptr) << "the about window has no owner";
}

}  // namespace
}  // namespace lange::testing
