// Typing and opening in the real editor window under X, beside a bare QPlainTextEdit that holds
// the same text as UTF-8 with the same font, size and wrapping: key to paint for English letters
// and for Chinese codes and commits, in an empty document and in 10 MB GBK documents with CR LF
// and with LF line ends, and the time to open the CR LF document.
//
//   editor_typing_bench [--keys N] [--seconds S] [--megabytes M]
//
// Each row types N keys (300 by default) or stops after S seconds (60 by default), whichever
// comes first; the row says how many keys it measured.
#include <QApplication>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ui/qt/qt_platform.h"
#include "window_probe.h"

namespace lange::bench {
namespace {

struct Options {
  KeyBudget budget{300, 60};
  double megabytes = 10;
};

struct Document {
  std::string label;
  std::filesystem::path gbkFile;  // empty: the empty document
  std::filesystem::path utf8File;
};

// What the bare widget copies from the real text area.
struct Look {
  QFont font;
  QSize size;
  QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::NoWrap;
  QTextOption::WrapMode wordWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
};

constexpr const char* kLetters = "thequickbrownfoxjumpsoverthelazydog";
// The four code letters of 欧, then its commit (a second space then ends the word).
constexpr const char* kCodeKeys = "oqur ";

// The caret at a line end in the middle of the text, where a user edits: keys then change text
// on both sides.
void CaretToMiddle(QPlainTextEdit& text) {
  QTextCursor cursor(text.document());
  cursor.setPosition(text.document()->characterCount() / 2);
  cursor.movePosition(QTextCursor::EndOfLine);
  text.setTextCursor(cursor);
  // Centred, so that the candidate panel below the caret is on the screen.
  text.centerCursor();
  PaintProbe::ProcessUntilIdle();
  if (!text.viewport()->rect().contains(text.cursorRect())) {
    std::printf("  note: the caret could not be brought into view\n");
  }
}

std::string BudgetNote(const KeyBudget& budget, size_t keys) {
  return static_cast<int>(keys) < budget.keys
             ? "(stopped after " + std::to_string(static_cast<int>(budget.seconds)) + " s)"
             : "";
}

class TypingBench {
 public:
  explicit TypingBench(Options options) : options_(options) {}

  void Run() {
    std::printf(
        "Key to paint: from sending the key event until the paint that shows it has been\n"
        "made and flushed and the X server has drawn it (Xvfb). Caret in the middle of\n"
        "the text. Open: from the file dialog's acceptance until the text is drawn.\n");
    const size_t bytes = static_cast<size_t>(options_.megabytes * 1024 * 1024);
    const std::string mb = std::to_string(static_cast<int>(options_.megabytes)) + " MB";
    std::vector<Document> documents = {{"empty document", {}, {}}};
    for (const auto& [name, end] : {std::pair{"CR LF", "\r\n"}, std::pair{"LF", "\n"}}) {
      const std::string gbk = MakeGbkDocument(bytes, end);
      const std::string stem = std::strcmp(end, "\n") == 0 ? "lf" : "crlf";
      Document d{mb + " GBK, " + name, folder_.Path() / (stem + ".txt"),
                 folder_.Path() / (stem + "-utf8.txt")};
      WriteFile(d.gbkFile, gbk);
      WriteFile(d.utf8File, GbkToUtf8(gbk));
      documents.push_back(d);
    }
    for (const Document& d : documents) {
      PrintHeading(d.label);
      RunEditor(d);
      RunBare(d);
    }
  }

 private:
  void RunEditor(const Document& d) {
    program_.WithEditor([&](QWidget& editor) {
      auto* text = Program::Find<QPlainTextEdit>(editor, "大编辑框");
      look_ = {text->font(), text->size(), text->lineWrapMode(), text->wordWrapMode()};
      if (!d.gbkFile.empty()) {
        const double ms = OpenInEditor(editor, *text, d.gbkFile);
        PrintRow("editor: open (read, decode, shown)", Figures{{ms}},
                 std::to_string(text->document()->blockCount()) + " lines in the widget");
      }
      CaretToMiddle(*text);
      Figures letters;
      const double started = NowMs();
      for (size_t i = 0; !options_.budget.Spent(started, letters.Count()); ++i) {
        const char key = kLetters[i % std::strlen(kLetters)];
        letters.Add(probe_.KeyToPaint([&] { QTest::keyClick(text, key); }, text->viewport()));
      }
      PrintRow("editor: English letter", letters, BudgetNote(options_.budget, letters.Count()));

      auto* mode = Program::Find<QPushButton>(editor, "中英文选择框");
      QTest::mouseClick(mode, Qt::LeftButton);
      PaintProbe::ProcessUntilIdle();
      if (!mode->text().startsWith(QString::fromUtf8("中"))) Program::Fail("Chinese mode");
      QWidget* codeBox = Program::Find(editor, "输入框");
      Figures codes, commits;
      const double chineseStarted = NowMs();
      for (size_t i = 0; !options_.budget.Spent(chineseStarted, codes.Count() + commits.Count());
           ++i) {
        const char key = kCodeKeys[i % 5];
        const bool commit = key == ' ';
        const double ms = probe_.KeyToPaint([&] { QTest::keyClick(text, key); },
                                            commit ? text->viewport() : codeBox);
        (commit ? commits : codes).Add(ms);
        if (commit) {
          // Untimed: Esc ends the word (its code stays pending for a longer word), and a comma
          // goes into the text, so that the next 欧 is not one that already stands there. The
          // caret line is centred again: below a caret low in the view, the panel and the code
          // box would lie outside the window.
          QTest::keyClick(text, Qt::Key_Escape);
          QTest::keyClick(text, ',');
          text->centerCursor();
          PaintProbe::ProcessUntilIdle();
        }
      }
      PrintRow("editor: Chinese code letter (o q u r)", codes);
      PrintRow("editor: Chinese commit (space after oqur)", commits,
               BudgetNote(options_.budget, codes.Count() + commits.Count()));
      // The input mode outlives the window: leave it English for the next load.
      QTest::mouseClick(mode, Qt::LeftButton);
      PaintProbe::ProcessUntilIdle();
      const qsizetype inserted = text->toPlainText().count(QString::fromUtf8("欧"));
      if (inserted < static_cast<qsizetype>(commits.ms.size())) {
        std::printf("  warning: %zu commits typed but only %lld 欧 in the text\n",
                    commits.ms.size(), static_cast<long long>(inserted));
      }
    });
  }

  // Through the toolbar's 打开 and the file dialog, as a user opens a file.
  double OpenInEditor(QWidget& editor, QPlainTextEdit& text, const std::filesystem::path& file) {
    auto* toolbar = Program::Find<QToolBar>(editor, "工具条1");
    QAction* open = nullptr;
    for (QAction* action : toolbar->actions()) {
      if (action->toolTip() == QString::fromUtf8("打开")) open = action;
    }
    if (open == nullptr) Program::Fail("打开");
    double accepted = 0;
    program_.Platform().onDialog = [&](QDialog& dialog) {
      auto* files = qobject_cast<QFileDialog*>(&dialog);
      files->selectFile(QString::fromStdString(file.string()));
      accepted = NowMs();
      static_cast<QDialog*>(files)->accept();
    };
    program_.Platform().onMessageBox = [](QMessageBox& box) { box.done(QMessageBox::No); };
    if (probe_.KeyToPaint([&] { open->trigger(); }, text.viewport()) == PaintProbe::kNotShown) {
      Program::Fail("the opened text on the screen");
    }
    const double shown = NowMs();
    program_.Platform().onDialog = nullptr;
    if (accepted == 0) Program::Fail("the file dialog");
    return shown - accepted;
  }

  void RunBare(const Document& d) {
    QPlainTextEdit bare;
    bare.setFont(look_.font);
    bare.resize(look_.size);
    bare.setLineWrapMode(look_.wrap);
    bare.setWordWrapMode(look_.wordWrap);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare)) Program::Fail("the bare window");
    PaintProbe::ProcessUntilIdle();
    if (!d.utf8File.empty()) {
      const double ms = probe_.KeyToPaint(
          [&] { bare.setPlainText(QString::fromUtf8(ReadFile(d.utf8File))); }, bare.viewport());
      PrintRow("bare QPlainTextEdit: read UTF-8, setPlainText, shown", Figures{{ms}},
               std::to_string(bare.document()->blockCount()) + " lines in the widget");
    }
    CaretToMiddle(bare);
    Figures letters;
    const double started = NowMs();
    for (size_t i = 0; !options_.budget.Spent(started, letters.Count()); ++i) {
      const char key = kLetters[i % std::strlen(kLetters)];
      letters.Add(probe_.KeyToPaint([&] { QTest::keyClick(&bare, key); }, bare.viewport()));
    }
    PrintRow("bare: English letter", letters, BudgetNote(options_.budget, letters.Count()));
    // A system input method talks to a bare widget through input-method events: the code as
    // pre-edit text, then the commit.
    Figures codes, commits;
    QString preedit;
    const double chineseStarted = NowMs();
    for (size_t i = 0; !options_.budget.Spent(chineseStarted, codes.Count() + commits.Count());
         ++i) {
      const char key = kCodeKeys[i % 5];
      const bool commit = key == ' ';
      if (commit) {
        preedit.clear();
      } else {
        preedit += QLatin1Char(key);
      }
      QInputMethodEvent event(preedit, {});
      if (commit) event.setCommitString(QString::fromUtf8("欧"));
      const double ms =
          probe_.KeyToPaint([&] { QApplication::sendEvent(&bare, &event); }, bare.viewport());
      (commit ? commits : codes).Add(ms);
    }
    PrintRow("bare: pre-edit letter (o q u r)", codes);
    PrintRow("bare: commit of 欧", commits,
             BudgetNote(options_.budget, codes.Count() + commits.Count()));
  }

  Options options_;
  TempFolder folder_;
  Program program_;
  PaintProbe probe_;
  Look look_;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const double value = std::atof(argv[i + 1]);
    if (!options.budget.Read(name, value) && name == "--megabytes") options.megabytes = value;
  }
  return options;
}

}  // namespace
}  // namespace lange::bench

int main(int argc, char** argv) {
  using namespace lange::bench;
  const Options options = ParseOptions(argc, argv);
  if (!EnsureDisplay()) {
    std::fprintf(stderr, "editor_typing_bench: no display and no Xvfb\n");
    return 1;
  }
  QApplication application(argc, argv);
  lange::ui::qt::InstallApplicationLook();
  QApplication::setCursorFlashTime(0);
  TypingBench(options).Run();
  return 0;
}
