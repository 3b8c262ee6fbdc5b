// Start-up of the whole program under Xvfb: from the process start to the launcher bar shown
// (its window mapped on the display), one fresh process per iteration.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_process.h"

namespace {

using lange::bench::SpawnQuiet;
using lange::bench::StartXvfb;
using lange::bench::Stop;

std::string g_display;

void BM_StartToLauncherBarShown(benchmark::State& state) {
  Display* display = XOpenDisplay(g_display.c_str());
  if (display == nullptr) {
    state.SkipWithError("cannot open the Xvfb display");
    return;
  }
  const auto folder = std::filesystem::temp_directory_path() / "lange-startup-bench";
  std::filesystem::create_directories(folder);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  for (auto _ : state) {
    pid_t pid = SpawnQuiet({LANGE_PROGRAM}, folder.string());
    // The bar is the program's first window to be mapped: 150 x 26.
    bool shown = false;
    while (!shown) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify) continue;
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, event.xmap.window, &attributes) &&
          attributes.width == 150 && attributes.height == 26) {
        shown = true;
      }
    }
    state.PauseTiming();
    Stop(pid);
    state.ResumeTiming();
  }
  XCloseDisplay(display);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartToLauncherBarShown)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  pid_t xvfb = StartXvfb("1024x768x24", g_display);
  if (xvfb < 0) {
    std::fprintf(stderr, "startup_bench: Xvfb could not be started\n");
    return 1;
  }
  setenv("DISPLAY", g_display.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Stop(xvfb);
  return 0;
}
