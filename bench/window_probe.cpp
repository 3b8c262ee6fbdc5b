// What the whole-window timings share: a display, the program's windows, the key-to-paint probe.
#include "window_probe.h"

#include <QtGui/qguiapplication_platform.h>
#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>
#include <sstream>

#include "app/program.h"
#include "bench_process.h"
#include "editor/editor.h"
#include "self_code/categories.h"
#include "self_code/record_file.h"
#include "ui/runtime.h"

// Last: its macros would break the headers above.
#include <X11/Xlib.h>

namespace lange::bench {

namespace {

// Pid of the Xvfb this file started, or -1 when none was started here or it has been stopped.
pid_t g_xvfb = -1;

// Registered with atexit by EnsureDisplay; resetting to -1 leaves no stale pid behind.
void StopXvfb() {
  Stop(g_xvfb);
  g_xvfb = -1;
}

// An unset or empty DISPLAY counts as no display; otherwise the display must actually open.
bool DisplayWorks() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return false;
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace

bool EnsureDisplay() {
  // Set before any check, so the QApplication made later talks to X through xcb whichever display
  // ends up in DISPLAY.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  if (DisplayWorks()) return true;
  std::string display;
  // Only reached when the inherited DISPLAY is missing or unreachable; StartXvfb fills `display`
  // with the name of the new server.
  const pid_t pid = StartXvfb("1280x1024x24", display);
  if (pid < 0) return false;
  g_xvfb = pid;
  // Registered only after a successful start, so StopXvfb always has a real pid to stop.
  std::atexit(StopXvfb);
  setenv("DISPLAY", display.c_str(), 1);
  // Checks the new server rather than trusting StartXvfb's pid alone.
  return DisplayWorks();
}

double NowMs() {
  using namespace std::chrono;
  // The steady clock's epoch is arbitrary: only differences between two NowMs values mean
  // anything.
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

bool KeyBudget::Spent(double startedMs, size_t done) const {
  // Either limit ends the row. With `keys` left at 0 the count test is already true, so the row
  // ends at once.
  return static_cast<int>(done) >= keys || NowMs() - startedMs > seconds * 1000;
}

bool KeyBudget::Read(const std::string& name, double value) {
  if (name == "--keys") {
    // The value is truncated toward zero, e.g. 2.7 gives 2 keys.
    keys = static_cast<int>(value);
  } else if (name == "--seconds") {
    seconds = value;
  } else {
    return false;
  }
  return true;
}

double Figures::Percentile(double p) const {
  if (ms.empty()) return 0;
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: with 20 timings, p=50 gives rank 10 (sorted[9]) and p=99 gives ceil(19.8)=20
  // (the largest). A rank of 0, as from p=0, is clamped up to 1, the smallest.
  const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

double Figures::Mean() const {
  if (ms.empty()) return 0;
  return std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
}

void PrintHeading(const std::string& title) {
  std::printf("\n%s\n%-58s %6s %10s %10s %10s\n", title.c_str(), "", "n", "p50 ms", "p99 ms",
              "mean ms");
  std::fflush(stdout);
}

void Figures::Add(double keyToPaint) {
  // Keys that never painted are only counted, so they weigh on neither the percentiles nor the
  // mean.
  if (keyToPaint == PaintProbe::kNotShown) {
    ++notShown;
  } else {
    ms.push_back(keyToPaint);
  }
}

void PrintRow(const std::string& what, const Figures& figures, const std::string& note) {
  // Width counted in characters: the labels hold Chinese.
  const QString label = QString::fromStdString(what);
  // QString size counts UTF-16 units, not UTF-8 bytes: a label of 10 Chinese characters is 30
  // bytes but gets 48 spaces, so the number columns line up. Labels longer than 58 get no padding.
  std::string padded =
      what + std::string(static_cast<size_t>(std::max(0, 58 - int(label.size()))), ' ');
  std::printf("%s %6zu %10.2f %10.2f %10.2f%s%s\n", padded.c_str(), figures.ms.size(),
              figures.Percentile(50), figures.Percentile(99), figures.Mean(),
              note.empty() ? "" : "  ", note.c_str());
  if (figures.notShown > 0) {
    std::printf("  %zu more keys changed nothing on the screen within %.0f ms (not counted)\n",
                figures.notShown, PaintProbe::kNotShownAfterMs);
  }
  std::fflush(stdout);
}

// Installed on the application, so the filter sees the events of every object, not just one
// window.
PaintProbe::PaintProbe() { qApp->installEventFilter(this); }
PaintProbe::~PaintProbe() { qApp->removeEventFilter(this); }

// A widget that was never painted gives 0 and is not added to the map.
long PaintProbe::Paints(const QObject* widget) const {
  auto found = paints_.find(widget);
  return found == paints_.end() ? 0 : found->second;
}

bool PaintProbe::eventFilter(QObject* watched, QEvent* event) {
  // Returns false so the paint still reaches the widget; the probe only counts.
  if (event->type() == QEvent::Paint) ++paints_[watched];
  return false;
}

void PaintProbe::ProcessUntilIdle() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // processEvents returns true while it handled something, so the loop stops at the first pass
  // that finds nothing.
  while (dispatcher->processEvents(QEventLoop::AllEvents)) {
  }
}

void PaintProbe::SyncWithServer() {
  // Only under the xcb platform; on any other platform there is no round trip.
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    XSync(x11->display(), False);
  }
}

double PaintProbe::KeyToPaint(const std::function<void()>& send, const QWidget* target) {
  // Taken before `send`, so a paint made synchronously inside the key handler already counts as
  // newer.
  const long before = Paints(target);
  const double start = NowMs();
  send();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Wakes the wait below when nothing else would.
  QTimer wake;
  // Without it, WaitForMoreEvents below could block indefinitely once the loop is idle, and the
  // 1000 ms give-up check would never run again.
  wake.start(20);
  double idleSince = -1;
  for (;;) {
    ProcessUntilIdle();
    // A hidden widget paints nothing: then the key is shown once nothing is left to do.
    if (Paints(target) > before || !target->isVisible()) break;
    // Nothing left to do, yet the key is not shown: its paint may wait for a timer. A key whose
    // change lies outside the view is never painted.
    if (idleSince < 0) idleSince = NowMs();
    // idleSince is set at the first idle pass and then kept, so the limit runs from when the loop
    // first fell idle.
    if (NowMs() - idleSince > kNotShownAfterMs) return kNotShown;
    dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
  }
  // After the paint has been flushed, so the time includes the X server drawing it.
  SyncWithServer();
  return NowMs() - start;
}

struct Program::Impl {
  // Declared before `runtime`, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the platform outlives the runtime.
  ui::qt::QtPlatform platform;
  ui::Runtime runtime{platform};
  ui::Window* bar = nullptr;
};

Program::Program() : impl_(new Impl) {
  app::RegisterProgram(impl_->runtime);
  impl_->bar = &impl_->runtime.LoadStartupWindow(editor::kLauncherBar);
  // Leaves the bar laid out and painted before any timing starts.
  PaintProbe::ProcessUntilIdle();
}

Program::~Program() {
  // Windows are disposed while the runtime still exists, and their deferred deletions run before
  // Impl goes.
  for (ui::Window* open : impl_->runtime.OpenWindows()) impl_->runtime.DisposeWindow(*open);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete impl_;
}

ui::qt::QtPlatform& Program::Platform() { return impl_->platform; }

void Program::Fail(const std::string& what) {
  std::fprintf(stderr, "bench: no widget or window \"%s\"\n", what.c_str());
  std::exit(2);
}

void Program::Open(const char* button, const char* windowName,
                   const std::function<void(QWidget&)>& body) {
  QWidget* bar = ui::qt::QtPlatform::WidgetOf(*impl_->bar);
  // Fail exits the process when the bar has no such button, so `pressed` is never null here.
  QWidget* pressed = Find(*bar, button);
  bool done = false;
  // The window may be modal: the body then runs inside the click, in the window's own loop.
  std::function<void()> run = [&] {
    ui::Window* window = impl_->runtime.FindWindow(windowName);
    if (window == nullptr) {
      // The window may not exist yet when the timer fires; retrying every millisecond keeps
      // polling from inside whatever loop is running, including a modal one.
      QTimer::singleShot(1, run);
      return;
    }
    QWidget* top = ui::qt::QtPlatform::WidgetOf(*window);
    PaintProbe::ProcessUntilIdle();
    body(*top);
    // Looked up again because `body` may already have closed the window.
    if (ui::Window* still = impl_->runtime.FindWindow(windowName)) {
      impl_->runtime.DisposeWindow(*still);
    }
    done = true;
  };
  // Queued before the click, so it runs inside a modal window's loop as well as in the wait below.
  QTimer::singleShot(0, run);
  QTest::mouseClick(pressed, Qt::LeftButton);
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Deletes the disposed window's widgets before the next timing starts.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  PaintProbe::ProcessUntilIdle();
}

void Program::WithEditor(const std::function<void(QWidget&)>& body) {
  Open("窗口4按钮", "主窗口", body);
}

void Program::WithManager(const std::function<void(QWidget&)>& body) {
  Open("按钮2", "自编码窗口", body);
}

namespace {

std::string Convert(const std::string& in, const char* to, const char* from) {
  // Any iconv failure aborts the process rather than returning a partial text.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
  // Assumes the output is at most twice the input plus 16 bytes; `out` is then cut to the bytes
  // actually written.
  std::string out(in.size() * 2 + 16, '\0');
  char* source = const_cast<char*>(in.data());
  size_t left = in.size();
  char* target = out.data();
  size_t room = out.size();
  while (left > 0) {
    if (iconv(cd, &source, &left, &target, &room) == static_cast<size_t>(-1)) std::abort();
  }
  out.resize(out.size() - room);
  iconv_close(cd);
  return out;
}

}  // namespace

std::string GbkToUtf8(const std::string& gbk) { return Convert(gbk, "UTF-8", "GBK"); }
std::string Utf8ToGbk(const std::string& utf8) { return Convert(utf8, "GBK", "UTF-8"); }

std::string MakeGbkDocument(size_t bytes, const std::string& lineEnd, unsigned seed) {
  static const char* const kWords[] = {
      "the",    "report", "meeting", "data",  "file",  "version", "market", "price", "order",
      "client", "team",   "plan",    "week",  "test",  "build",   "update", "line",  "table",
      "server", "office", "mail",    "phone", "chart", "budget",  "review", "draft", "note"};
  // Full-width comma, full stop, enumeration comma, colon and quotes, in GBK.
  static const char* const kStops[] = {"\xA3\xAC", "\xA3\xAC", "\xA1\xA3", "\xA1\xA2", "\xA3\xBA"};
  // A fixed seed gives the same document, so runs compare.
  std::mt19937 random(seed);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::string out;
  out.reserve(bytes + 256);
  // The size is checked only between lines, so the result overshoots `bytes` by up to one line;
  // the reserve allows for that.
  while (out.size() < bytes) {
    const int kind = pick(0, 99);
    // Adds nothing here, so only lineEnd is written: an empty line.
    if (kind < 8) {
      // A blank line between paragraphs.
    } else if (kind < 75) {
      // Chinese: one to three sentences of the common characters, 20 to 90 characters.
      for (int sentences = pick(1, 3); sentences > 0; --sentences) {
        for (int n = pick(5, 14); n > 0; --n) {
          for (int c = pick(2, 5); c > 0; --c) {
            out += static_cast<char>(pick(0xB0, 0xD6));
            out += static_cast<char>(pick(0xA1, 0xFE));
          }
          out += kStops[pick(0, 1)];
          if (pick(0, 9) == 0) out += "2026";
        }
        out.resize(out.size() - 2);
        out += kStops[2];
      }
    } else if (kind < 92) {
      // English: 6 to 14 words.
      for (int n = pick(6, 14); n > 0; --n) {
        out += kWords[pick(0, std::size(kWords) - 1)];
        // Words are joined by spaces, and the last one gets a full stop.
        out += n > 1 ? " " : ".";
      }
    } else {
      // A heading or a list line mixing both.
      out += std::to_string(pick(1, 40)) + ". ";
      for (int c = pick(4, 12); c > 0; --c) {
        out += static_cast<char>(pick(0xB0, 0xD6));
        out += static_cast<char>(pick(0xA1, 0xFE));
      }
      out += kStops[4];
      out += kWords[pick(0, std::size(kWords) - 1)];
    }
    out += lineEnd;
  }
  return out;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lange-window-bench-XXXXXX");
  // mkdtemp overwrites the XXXXXX in place, so `pattern` then holds the name of the folder it
  // created.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Errors are ignored so that the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Checked after writing, so a failed open also ends here; Fail exits with status 2.
  if (!out) Program::Fail("write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file gives an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteCategoryFile(const std::filesystem::path& file, size_t count,
                       const std::string& codePrefix) {
  constexpr int kSeeds = 64;
  // Removed first, so CreateDatabase always starts from an empty file.
  std::filesystem::remove(file);
  if (!self_code::CreateDatabase(file.stem().string(), self_code::SelfCodeRecordFields(),
                                 file.parent_path())) {
    Program::Fail("create " + file.string());
  }
  {
    self_code::RecordFile records;
    if (!records.OpenDatabase(file.string())) Program::Fail("open " + file.string());
    std::mt19937 random(11);
    auto pick = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int i = 0; i < kSeeds; ++i) {
      std::string phrase, code = codePrefix;
      for (int n = pick(2, 6); n > 0; --n) {
        phrase += static_cast<char>(pick(0xB0, 0xD6));
        phrase += static_cast<char>(pick(0xA1, 0xFE));
      }
      while (code.size() < codePrefix.size() + 2 + i % 5) code += static_cast<char>(pick('a', 'z'));
      if (!records.AddRecord(phrase, code)) Program::Fail("add to " + file.string());
    }
  }
  // The records as the program wrote them, repeated.
  std::string made = ReadFile(file);
  // Two bytes at offsets 8 and 9, little-endian: 0x41, 0x01 gives 0x141 = 321.
  const size_t headerLength = static_cast<unsigned char>(made[8]) |
                              static_cast<size_t>(static_cast<unsigned char>(made[9])) << 8;
  const size_t recordLength = static_cast<unsigned char>(made[10]) |
                              static_cast<size_t>(static_cast<unsigned char>(made[11])) << 8;
  const std::string run = made.substr(headerLength, kSeeds * recordLength);
  const std::string tail = made.substr(headerLength + run.size());
  std::string header = made.substr(0, headerLength);
  // The record count goes little-endian into bytes 4 to 7; only the lowest 32 bits of `count` are
  // kept.
  for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<char>(count >> (8 * i));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << header;
  std::string block;
  // 1024 copies of the 64 seeds: blocks of 65536 records, written whole.
  for (int i = 0; i < 1024; ++i) block += run;
  const size_t blockRecords = block.size() / recordLength;
  size_t written = 0;
  while (written + blockRecords <= count) {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += blockRecords;
  }
  // The rest comes from the start of the block: for count 100000, one whole block (65536) and then
  // 34464 records.
  out.write(block.data(), static_cast<std::streamsize>((count - written) * recordLength));
  out << tail;
  if (!out) Program::Fail("write " + file.string());
}

double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  // Fields 14 and 15 count clock ticks: 250 ticks at 100 ticks a second give 2.5 s.
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long ContextSwitches(pid_t pid) {
  long total = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  // With the error_code overload, a process that is gone gives an empty loop and a total of 0
  // instead of an exception.
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with("voluntary_ctxt_switches:") ||
          line.starts_with("nonvoluntary_ctxt_switches:")) {
        // stol skips the blanks after the colon.
        total += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  return total;
}

long StatusKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line)) {
    // stol stops at the first character that is not a digit, so "VmRSS:   12345 kB" gives 12345.
    if (line.starts_with(key)) return std::stol(line.substr(key.size()));
  }
  // -1 when the field is absent or the file cannot be read.
  return -1;
}

}  // namespace lange::bench
