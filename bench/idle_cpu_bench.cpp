// Idle cost of the whole program under X: the real `lange` with its editor opened from the
// launcher bar (a click sent by xdotool) and then left alone, beside a bare Qt window that runs
// one 10 ms timer doing nothing. CPU from /proc/<pid>/stat, wake-ups from the context switches of
// all threads, over the same span for both.
//
//   idle_cpu_bench [--seconds S]     (10 by default)
#include <sys/wait.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench_process.h"
#include "window_probe.h"

// Last: its macros would break the headers above.
#include <X11/Xlib.h>

namespace lange::bench {
namespace {

// Waits for a top-level window of at least that size to be mapped and gives its place on the
// screen; false after `seconds`.
bool WaitForWindow(Display* display, int minWidth, int minHeight, double seconds, int& x, int& y) {
  const double deadline = NowMs() + seconds * 1000;
  while (NowMs() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify) continue;
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, event.xmap.window, &attributes)) continue;
      if (attributes.width < minWidth || attributes.height < minHeight) continue;
      Window child;
      XTranslateCoordinates(display, event.xmap.window, DefaultRootWindow(display), 0, 0, &x, &y,
                            &child);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

struct Idle {
  double percentOfCore = 0;
  double wakeUpsPerSecond = 0;
};

Idle MeasureIdle(pid_t pid, double seconds) {
  const double cpu = CpuSeconds(pid);
  const long switches = ContextSwitches(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return {100.0 * (CpuSeconds(pid) - cpu) / seconds,
          static_cast<double>(ContextSwitches(pid) - switches) / seconds};
}

void PrintIdle(const char* what, const Idle& idle) {
  std::printf("%-52s %8.2f %% of a core %8.1f wake-ups/s\n", what, idle.percentOfCore,
              idle.wakeUpsPerSecond);
  std::fflush(stdout);
}

// Once a window of the editor's size is mapped and has rested 2 s, measures and prints the idle
// of `pid` over `seconds`; `pid` is stopped either way.
bool MeasureShownWindow(Display* display, pid_t pid, double seconds, const char* what,
                        const char* missing) {
  int x = 0, y = 0;
  if (!WaitForWindow(display, 700, 400, 20, x, y)) {
    std::fprintf(stderr, "idle_cpu_bench: %s\n", missing);
    Stop(pid);
    return false;
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  PrintIdle(what, MeasureIdle(pid, seconds));
  Stop(pid);
  return true;
}

int BareWindow(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(782, 516);
  window.show();
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start(10);
  return QApplication::exec();
}

int Run(double seconds, const char* self) {
  Display* display = XOpenDisplay(std::getenv("DISPLAY"));
  if (display == nullptr) return 1;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  TempFolder folder;
  std::printf("Idle over %.0f s, after 2 s of rest, on Xvfb.\n", seconds);

  pid_t program = SpawnQuiet({LANGE_PROGRAM}, folder.Path().string());
  int barX = 0, barY = 0;
  if (!WaitForWindow(display, 150, 26, 20, barX, barY)) {
    std::fprintf(stderr, "idle_cpu_bench: the launcher bar did not appear\n");
    Stop(program);
    return 1;
  }
  // The editor's button is the bar's first, at its left end.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  pid_t click = SpawnQuiet(
      {"xdotool", "mousemove", std::to_string(barX + 10), std::to_string(barY + 12), "click", "1"});
  ::waitpid(click, nullptr, 0);
  if (!MeasureShownWindow(display, program, seconds, "lange, editor open",
                          "the editor did not open")) {
    return 1;
  }
  pid_t bare = SpawnQuiet({self, "--bare-window"});
  if (!MeasureShownWindow(display, bare, seconds, "bare Qt window with one 10 ms timer",
                          "the bare window did not appear")) {
    return 1;
  }
  XCloseDisplay(display);
  return 0;
}

}  // namespace
}  // namespace lange::bench

int main(int argc, char** argv) {
  using namespace lange::bench;
  if (argc > 1 && std::string(argv[1]) == "--bare-window") return BareWindow(argc, argv);
  double seconds = 10;
  if (argc > 2 && std::string(argv[1]) == "--seconds") seconds = std::atof(argv[2]);
  if (!EnsureDisplay()) {
    std::fprintf(stderr, "idle_cpu_bench: no display and no Xvfb\n");
    return 1;
  }
  return Run(seconds, "/proc/self/exe");
}
