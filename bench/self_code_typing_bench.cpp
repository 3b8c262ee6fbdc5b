// Self-codes at scale in the real windows under X: a key in the editor whose code matches 1,000,
// 10,000 and 100,000 records of the checked category (key to paint), beside a bare QListWidget
// that receives the same texts with addItem and is painted once; a key that matches no record of
// 100,000; the manager's 查找 with every record matching, beside the same bare list; and memory
// while typing with a category file of 1 GiB (a real file, not sparse).
//
//   self_code_typing_bench [--keys N] [--seconds S] [--limit L]
//
// Each case runs in a child process in a fresh temporary working directory, where the program
// looks for its category files; a case stops after N keys (20) or S seconds (20), and a child
// still busy after L seconds (90) is stopped and reported as such.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "self_code/categories.h"
#include "window_probe.h"

namespace lange::bench {
namespace {

struct Options {
  KeyBudget budget{20, 20};
  double limit = 90;
};

// The category the cases check: 聊天, the second box.
std::filesystem::path CategoryFile() { return self_code::SelfCodeCategories()[1].FileName(); }
constexpr const char* kEditorBox = "选择框2";
constexpr const char* kManagerBox = "添加选择框2";

std::string Records(size_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

QStringList ItemTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

// The same texts added one by one to a bare list of the same font and size, shown once.
void BareList(PaintProbe& probe, const QListWidget& like, const QStringList& texts,
              const KeyBudget& budget, const std::string& label) {
  QListWidget bare;
  bare.setFont(like.font());
  bare.resize(like.size());
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) Program::Fail("the bare list");
  Figures figures;
  const double started = NowMs();
  while (!budget.Spent(started, figures.Count())) {
    bare.clear();
    PaintProbe::ProcessUntilIdle();
    figures.Add(probe.KeyToPaint(
        [&] {
          for (const QString& text : texts) bare.addItem(text);
        },
        bare.viewport()));
  }
  PrintRow(label, figures);
}

// The editor in Chinese mode with the category checked; `body` types.
void WithChineseEditor(Program& program, const std::function<void(QWidget&, QWidget&)>& body) {
  program.WithEditor([&](QWidget& editor) {
    auto* mode = Program::Find<QPushButton>(editor, "中英文选择框");
    QTest::mouseClick(mode, Qt::LeftButton);
    QTest::mouseClick(Program::Find(editor, kEditorBox), Qt::LeftButton);
    PaintProbe::ProcessUntilIdle();
    if (!mode->text().startsWith(QString::fromUtf8("中"))) Program::Fail("Chinese mode");
    body(editor, *Program::Find(editor, "大编辑框"));
    QTest::mouseClick(mode, Qt::LeftButton);  // the input mode outlives the window
  });
}

// Typing the code letter 'o' again and again (Esc, untimed, takes the code back each time).
Figures TypeCodeLetters(PaintProbe& probe, const KeyBudget& budget, QWidget& text,
                        const QWidget* target, const std::function<void()>& afterKey = {}) {
  Figures figures;
  const double started = NowMs();
  while (!budget.Spent(started, figures.Count())) {
    figures.Add(probe.KeyToPaint([&] { QTest::keyClick(&text, 'o'); }, target));
    if (afterKey) afterKey();
    QTest::keyClick(&text, Qt::Key_Escape);
    PaintProbe::ProcessUntilIdle();
  }
  return figures;
}

void TypingCase(const Options& options, size_t records) {
  WriteCategoryFile(CategoryFile(), records, "o");
  Program program;
  PaintProbe probe;
  WithChineseEditor(program, [&](QWidget& editor, QWidget& text) {
    auto* list = Program::Find<QListWidget>(editor, "列表框1");
    // One untimed key first, for the texts the bare list receives.
    QTest::keyClick(&text, 'o');
    PaintProbe::ProcessUntilIdle();
    const QStringList texts = ItemTexts(*list);
    QTest::keyClick(&text, Qt::Key_Escape);
    PaintProbe::ProcessUntilIdle();
    BareList(probe, *list, texts, options.budget,
             "bare QListWidget: " + Records(texts.size()) + " addItem, one paint");
    const Figures figures = TypeCodeLetters(probe, options.budget, text, list->viewport());
    PrintRow("editor: key matching " + Records(records) + " records", figures,
             std::to_string(texts.size()) + " listed");
  });
}

void NoMatchCase(const Options& options, size_t records) {
  WriteCategoryFile(CategoryFile(), records, "zz");
  Program program;
  PaintProbe probe;
  WithChineseEditor(program, [&](QWidget& editor, QWidget& text) {
    const Figures figures =
        TypeCodeLetters(probe, options.budget, text, Program::Find(editor, "输入框"));
    PrintRow("editor: key matching none of " + Records(records) + " records", figures);
  });
}

void ManagerCase(const Options& options, size_t records) {
  WriteCategoryFile(CategoryFile(), records, "o");
  Program program;
  PaintProbe probe;
  program.WithManager([&](QWidget& manager) {
    QTest::mouseClick(Program::Find(manager, kManagerBox), Qt::LeftButton);
    auto* search = Program::Find<QLineEdit>(manager, "查找编辑框1");
    QTest::keyClicks(search, QStringLiteral("o"));
    auto* button = Program::Find(manager, "添加查找按钮");
    auto* list = Program::Find<QListWidget>(manager, "添加列表框");
    PaintProbe::ProcessUntilIdle();
    Figures figures;
    QStringList texts;
    const double started = NowMs();
    while (!options.budget.Spent(started, figures.Count())) {
      figures.Add(
          probe.KeyToPaint([&] { QTest::mouseClick(button, Qt::LeftButton); }, list->viewport()));
      if (texts.isEmpty()) texts = ItemTexts(*list);
    }
    PrintRow("manager: 查找 listing all " + Records(records) + " records", figures,
             std::to_string(texts.size()) + " listed");
    BareList(probe, *list, texts, options.budget,
             "bare QListWidget: " + Records(texts.size()) + " addItem, one paint");
  });
}

void MemoryCase(const Options& options) {
  constexpr size_t kBytes = size_t{1} << 30;
  constexpr size_t kRecordBytes = 46;  // the deletion flag, 30 and 15
  const pid_t self = ::getpid();
  Program program;
  PaintProbe probe;
  WithChineseEditor(program, [&](QWidget& editor, QWidget& text) {
    // The usual: a few keys with a small category.
    WriteCategoryFile(CategoryFile(), 1000, "zz");
    TypeCodeLetters(probe, KeyBudget{5, options.budget.seconds}, text,
                    Program::Find(editor, "输入框"));
    const long usualRss = StatusKb(self, "VmRSS"), usualHwm = StatusKb(self, "VmHWM");
    WriteCategoryFile(CategoryFile(), kBytes / kRecordBytes, "zz");
    long highest = 0;
    const Figures figures =
        TypeCodeLetters(probe, KeyBudget{std::min(options.budget.keys, 5), options.budget.seconds},
                        text, Program::Find(editor, "输入框"),
                        [&] { highest = std::max(highest, StatusKb(self, "VmRSS")); });
    PrintRow("editor: key with a 1 GiB category (no match)", figures);
    std::printf(
        "  memory: usual VmRSS %ld kB (VmHWM %ld kB); with the 1 GiB category VmRSS up to "
        "%ld kB after a key, RssAnon %ld kB, VmHWM %ld kB\n",
        usualRss, usualHwm, highest, StatusKb(self, "RssAnon"), StatusKb(self, "VmHWM"));
  });
}

int RunCase(const Options& options, const std::string& name, size_t records) {
  QApplication::setCursorFlashTime(0);
  if (name == "typing") TypingCase(options, records);
  if (name == "none") NoMatchCase(options, records);
  if (name == "manager") ManagerCase(options, records);
  if (name == "memory") MemoryCase(options);
  return 0;
}

// Runs one case in a child in its own temporary folder; stops it after the limit.
void Child(const Options& options, const char* self, const std::string& name, size_t records) {
  TempFolder folder;
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.Path().c_str()) != 0) ::_exit(127);
    const std::string keys = std::to_string(options.budget.keys);
    const std::string seconds = std::to_string(options.budget.seconds);
    const std::string count = std::to_string(records);
    ::execl(self, self, "--case", name.c_str(), count.c_str(), "--keys", keys.c_str(), "--seconds",
            seconds.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const double deadline = NowMs() + options.limit * 1000;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (NowMs() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      std::printf(
          "  (%s, %s records: still busy after %.0f s, stopped; the rows it had not "
          "printed have no figures)\n",
          name.c_str(), Records(records).c_str(), options.limit);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace
}  // namespace lange::bench

int main(int argc, char** argv) {
  using namespace lange::bench;
  Options options;
  std::string caseName;
  size_t records = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--case" && i + 2 < argc) {
      caseName = argv[++i];
      records = std::strtoull(argv[++i], nullptr, 10);
    } else if (i + 1 < argc) {
      const double value = std::atof(argv[++i]);
      if (!options.budget.Read(name, value) && name == "--limit") options.limit = value;
    }
  }
  if (!EnsureDisplay()) {
    std::fprintf(stderr, "self_code_typing_bench: no display and no Xvfb\n");
    return 1;
  }
  if (!caseName.empty()) {
    QApplication application(argc, argv);
    lange::ui::qt::InstallApplicationLook();
    return RunCase(options, caseName, records);
  }
  std::printf(
      "Key to paint as for typing: from the key event until the list that shows the "
      "matches has been painted\nand the X server has drawn it; Esc between keys, untimed. "
      "The category file is written by the\nprogram's record-file code (a run of 64 "
      "records repeated).\n");
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  PrintHeading("Self-code search while typing (category 聊天 checked)");
  for (size_t n : {1'000, 10'000, 100'000}) Child(options, self.c_str(), "typing", n);
  Child(options, self.c_str(), "none", 100'000);
  PrintHeading("Self-code manager, 查找 \"o\"");
  for (size_t n : {1'000, 10'000, 100'000}) Child(options, self.c_str(), "manager", n);
  PrintHeading("Memory");
  Child(options, self.c_str(), "memory", 0);
  return 0;
}
