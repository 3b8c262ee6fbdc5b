// The real program on a virtual X display: the launcher bar appears at 50,530, the editor
// opens from it, a screenshot is taken, and the bar's last button ends the program with 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "x11_window.h"

namespace lange::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Splits PATH on ':' and checks each non-empty directory for an executable of that name; an unset
// PATH is read as empty and gives false.
bool OnPath(const std::string& program) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  std::stringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A child process that is ended when the test is done with it.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Destruction stops the child, so a test that leaves early on a failed ASSERT still ends the
  // processes it started.
  ~Child() { Stop(); }

  // `keepFd` stays open in the child; `env` is set and `unset` removed before the exec.
  bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::vector<std::string>& unset, const std::string& folder, int keepFd = -1) {
    // In the child: its own process group, the environment changes, the working folder, stdin from
    // /dev/null, and descriptors 3 to 255 closed except keepFd, before the exec.
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      ::setpgid(0, 0);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      for (const auto& name : unset) ::unsetenv(name.c_str());
      // A folder that cannot be entered ends the child with 127, the same code as a failed exec;
      // the parent sees either only through Wait.
      if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
      int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 0);
      // stdout goes to /dev/null unless keepFd names a standard descriptor; stderr is left as the
      // test's own, so the program's messages reach the test log.
      if (keepFd < 0 || keepFd > 2) ::dup2(devnull, 1);
      for (int fd = 3; fd < 256; ++fd) {
        if (fd != keepFd && fd != 2) ::close(fd);
      }
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    // The parent reports success once the fork worked; whether the exec did shows only later as an
    // exit code.
    return true;
  }

  // The exit code, once the child has ended within the time given.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    // Polls waitpid without blocking every 20 ms until the child is reaped or the limit passes.
    auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      pid_t got = ::waitpid(pid_, &status, WNOHANG);
      if (got == pid_) {
        pid_ = -1;
        // A child ended by a signal reports 128 plus its number, as shells do; SIGTERM (15) gives
        // 143.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      // On timeout pid_ stays set, so Stop can still signal and reap the child.
      if (std::chrono::steady_clock::now() > end) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }

  void Stop() {
    // Nothing to do for a child never started or already reaped.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // SIGTERM first with 3 s to end; only then SIGKILL and another 3 s to reap it.
    if (!Wait(3s)) {
      ::kill(pid_, SIGKILL);
      Wait(3s);
    }
  }

 private:
  pid_t pid_ = -1;
};

// The output of a command line run by the shell (the tools need no more).
std::string Output(const std::string& command) {
  std::string out;
  // A command that cannot be started gives an empty string; otherwise everything it writes is read
  // until end of file.
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// An X window id with its place and size as xdotool reports them; fields the output lacks stay 0.
struct Geometry {
  unsigned long window = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

class ProgramTest : public ::testing::Test {
 protected:
  // Any missing tool skips the test instead of failing it.
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed; the end-to-end test needs it";
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // With -displayfd, Xvfb picks a free display and writes its number to fds[1], which is passed
    // as keepFd so it stays open across the exec.
    ASSERT_TRUE(xvfb_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                             "1024x768x24", "-nolisten", "tcp", "-noreset"},
                            {}, {}, "", fds[1]));
    ::close(fds[1]);
    // Xvfb writes the number of the display it took once it is ready.
    pollfd ready{fds[0], POLLIN, 0};
    std::string number;
    // One character at a time until a newline, end of file or 20 s without data; "99\n" gives
    // display ":99".
    while (::poll(&ready, 1, 20000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
    // A working folder per test process, so parallel runs do not share files.
    folder_ = fs::temp_directory_path() / ("lange-e2e-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }

  void TearDown() override {
    // The program is stopped before Xvfb, while its display still exists.
    program_.Stop();
    xvfb_.Stop();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  std::string X(const std::string& arguments) {
    // stderr is discarded, so a failing tool shows only as empty output.
    return Output("DISPLAY=" + display_ + " " + arguments + " 2>/dev/null");
  }

  // The visible windows titled 岚格, with their places and sizes.
  std::vector<Geometry> Windows() {
    std::vector<Geometry> found;
    // Only visible windows whose title is exactly 岚格; the output is whitespace-separated window
    // ids.
    std::stringstream ids(X("xdotool search --onlyvisible --name '^岚格$'"));
    for (unsigned long id; ids >> id;) {
      Geometry g;
      g.window = id;
      std::stringstream shell(X("xdotool getwindowgeometry --shell " + std::to_string(id)));
      for (std::string line; std::getline(shell, line);) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Each line is KEY=value; only X, Y, WIDTH and HEIGHT are kept, other keys are ignored.
        int value = std::atoi(line.c_str() + eq + 1);
        std::string key = line.substr(0, eq);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
      }
      found.push_back(g);
    }
    return found;
  }

  // Checks every 100 ms; a limit of 0s makes exactly one check.
  std::optional<Geometry> WaitForWindow(const std::function<bool(const Geometry&)>& match,
                                        std::chrono::seconds limit = 30s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
      for (const Geometry& g : Windows()) {
        if (match(g)) return g;
      }
      if (std::chrono::steady_clock::now() >= end) return std::nullopt;
      std::this_thread::sleep_for(100ms);
    }
  }

  bool WaitUntilGone(const std::function<bool(const Geometry&)>& match,
                     std::chrono::seconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    // Each round is a single check, since the limit passed to WaitForWindow is 0s.
    while (WaitForWindow(match, 0s)) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }

  void Click(int x, int y) {
    X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }

  // Members are destroyed in reverse order, so program_ ends before xvfb_ here too.
  Child xvfb_, program_;
  std::string display_;
  fs::path folder_;
};

TEST_F(ProgramTest, TheBarOpensTheEditorAndItsLastButtonEndsTheProgram) {
  // DISPLAY points at the Xvfb display and QT_QPA_PLATFORM is removed, so the program chooses its
  // platform itself.
  ASSERT_TRUE(program_.Start({LANGE_PROGRAM}, {{"DISPLAY", display_}}, {"QT_QPA_PLATFORM"},
                             folder_.string()));
  // The bar is recognised by its size alone, 150 by 26.
  auto bar = WaitForWindow([](const Geometry& g) { return g.width == 150 && g.height == 26; });
  ASSERT_TRUE(bar) << "the launcher bar did not appear";
  EXPECT_EQ(bar->x, 50);
  EXPECT_EQ(bar->y, 530);

  // 窗口4按钮 is the bar's first button.
  Click(bar->x + 11, bar->y + 11);
  // The editor is recognised by its width of 782.
  auto editor = WaitForWindow([](const Geometry& g) { return g.width == 782; });
  ASSERT_TRUE(editor) << "the editor window did not open";
  EXPECT_GT(editor->height, 500);

  const fs::path shot = fs::path(LANGE_SHOTS) / "e2e-editor.png";
  // Removed first, so the exists check below proves a new screenshot was written.
  fs::remove(shot);
  X("import -window root '" + shot.string() + "'");
  ASSERT_TRUE(fs::exists(shot));
  EXPECT_GT(fs::file_size(shot), 1000u);

  // Closed from its title bar's close button, the editor leaves the bar and the program.
  ASSERT_TRUE(AskWindowToClose(display_, editor->window));
  ASSERT_TRUE(WaitUntilGone([](const Geometry& g) { return g.width == 782; }));
  // A limit of 0s checks once that the bar is still there.
  EXPECT_TRUE(WaitForWindow([](const Geometry& g) { return g.width == 150; }, 0s));
  // Wait(0ms) checks once; no exit code means the program is still running.
  EXPECT_FALSE(program_.Wait(0ms).has_value()) << "closing the editor ended the program";

  // 按钮5, the last button, destroys the bar and so ends the process.
  Click(bar->x + 1 + 2 + 122 + 11, bar->y + 11);
  // Up to 20 s for the process to end with exit code 0.
  EXPECT_EQ(program_.Wait(20s), std::optional<int>(0));
}

TEST(ProgramWithoutDisplayTest, SaysSoAndExitsNonZero) {
  const fs::path err =
      fs::temp_directory_path() / ("lange-e2e-stderr-" + std::to_string(::getpid()));
  // The shell prints the exit code after the run, and the program's stderr goes to the file.
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                        std::string(LANGE_PROGRAM) + "' 2>'" + err.string() + "'; echo $?";
  std::string code = Output(command);
  std::string message = Output("cat '" + err.string() + "'");
  fs::remove(err);
  EXPECT_NE(std::atoi(code.c_str()), 0);
  EXPECT_NE(message.find("no display"), std::string::npos) << message;
}

}  // namespace
}  // namespace lange::testing
