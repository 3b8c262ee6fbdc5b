// Start-up of the whole program under Xvfb: from the process start to the launcher bar shown
// (its window mapped on the display), one fresh process per iteration.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string g_display;

pid_t Spawn(const char* program, const char* folder, int keepFd = -1) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keepFd) ::close(fd);
    }
    if (folder != nullptr && ::chdir(folder) != 0) ::_exit(127);
    ::execl(program, program, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// Starts Xvfb on a free display and gives its name, ":N".
pid_t StartXvfb() {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  pollfd ready{fds[0], POLLIN, 0};
  std::string number;
  char c;
  while (::poll(&ready, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  g_display = ":" + number;
  return number.empty() ? -1 : pid;
}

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
    pid_t pid = Spawn(LANGE_PROGRAM, folder.c_str());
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
  pid_t xvfb = StartXvfb();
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
