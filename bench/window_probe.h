// What the whole-window timings share: a display, the program's windows on Qt, a key-to-paint
// probe, figures, test documents and category files made as users make them.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/qt/qt_platform.h"

namespace lange::bench {

// Makes sure a display is there: the one in DISPLAY, or an Xvfb of our own (stopped at exit).
// Sets QT_QPA_PLATFORM to xcb, so that the windows are real X windows. False when neither works.
bool EnsureDisplay();

// Milliseconds on the monotonic clock.
double NowMs();

// How long a row of a timing types: `keys` keys, or fewer when `seconds` are up first.
struct KeyBudget {
  int keys = 0;
  double seconds = 0;
  // True once `done` keys are typed or the time since `startedMs` (NowMs) is up.
  bool Spent(double startedMs, size_t done) const;
  // Takes the option "--keys N" or "--seconds S"; false for any other name.
  bool Read(const std::string& name, double value);
};

// A series of timings and its figures.
struct Figures {
  std::vector<double> ms;
  size_t notShown = 0;          // keys that were never shown
  void Add(double keyToPaint);  // a time, or PaintProbe::kNotShown
  size_t Count() const { return ms.size() + notShown; }
  double Percentile(double p) const;  // nearest rank; 0 when empty
  double Mean() const;
};

// Prints one row of a table: what was measured, how many, p50, p99, mean (ms).
void PrintRow(const std::string& what, const Figures& figures, const std::string& note = {});
void PrintHeading(const std::string& title);

// Counts the paints of every widget, so that a timing can wait for the paint of the widget that
// shows a key's effect.
class PaintProbe : public QObject {
 public:
  PaintProbe();
  ~PaintProbe() override;
  long Paints(const QObject* widget) const;

  // From sending a key until the window has shown it: `send` delivers the key event(s) and
  // returns; then events are processed until `target` has painted at least once since the send
  // (a paint made synchronously inside the key's handler counts) and the event loop has nothing
  // left to do, so that every widget the key made dirty has been painted and flushed; last, a
  // round trip to the X server, so the server has drawn what was flushed. A hidden target needs
  // no paint. Gives milliseconds, or kNotShown when the target is not painted within
  // kNotShownAfterMs of the loop falling idle (the change lies outside the view, or there is no
  // change). Caret blinking should be off (QApplication::setCursorFlashTime(0)): a blink would
  // pass for the key's paint.
  static constexpr double kNotShown = -1;
  static constexpr double kNotShownAfterMs = 1000;
  double KeyToPaint(const std::function<void()>& send, const QWidget* target);

  // Processes events until none is left (timers that fall due meanwhile are run too).
  static void ProcessUntilIdle();
  // A round trip to the X server.
  static void SyncWithServer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<const QObject*, long> paints_;
};

// The program's windows on the Qt platform, every window and handler registered, the launcher
// bar loaded as at start-up. Construct after the QApplication.
class Program {
 public:
  Program();
  ~Program();

  // Opens the editor from the launcher bar, as a user does (the editor is modal, so the click
  // returns only when it is closed): `body` runs inside, with the editor's top-level widget; the
  // editor is disposed after it.
  void WithEditor(const std::function<void(QWidget& editor)>& body);
  // Opens the self-code manager from the launcher bar; `body` runs with its top-level widget.
  void WithManager(const std::function<void(QWidget& manager)>& body);

  // The widget named `name` under a window, as a tool finds it by its objectName.
  template <class W = QWidget>
  static W* Find(QWidget& window, const char* name) {
    W* found = window.findChild<W*>(QString::fromUtf8(name));
    if (found == nullptr) Fail(name);
    return found;
  }
  [[noreturn]] static void Fail(const std::string& what);

  // Where the tests and timings answer message boxes and common dialogs.
  ui::qt::QtPlatform& Platform();

 private:
  void Open(const char* button, const char* windowName, const std::function<void(QWidget&)>& body);
  struct Impl;
  Impl* impl_;
};

// Realistic GBK text: paragraphs of Chinese sentences with their punctuation, lines of English
// words, numbers and blank lines, each line of an ordinary length, `lineEnd` after every line,
// about `bytes` long. The same seed gives the same lines.
std::string MakeGbkDocument(size_t bytes, const std::string& lineEnd, unsigned seed = 7);
// GBK to UTF-8 and back through iconv.
std::string GbkToUtf8(const std::string& gbk);
std::string Utf8ToGbk(const std::string& utf8);

// A fresh temporary folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// A self-code category file of `count` records written as the program writes them: the file is
// created and a few dozen distinct records added through the program's own record-file code,
// and that run of records is repeated until the file holds `count` (only the record count of
// the header is then set). Every code begins with `codePrefix`.
void WriteCategoryFile(const std::filesystem::path& file, size_t count,
                       const std::string& codePrefix);

// Figures of a process from /proc: CPU seconds used (user + system), voluntary and involuntary
// context switches of all its threads, and a memory line of /proc/<pid>/status in kB.
double CpuSeconds(pid_t pid);
long ContextSwitches(pid_t pid);
long StatusKb(pid_t pid, const char* field);

}  // namespace lange::bench
