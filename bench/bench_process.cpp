// Child processes of the whole-program timings: quiet children and an Xvfb of their own.
#include "bench_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lange::bench {

pid_t SpawnQuiet(const std::vector<std::string>& command, const std::string& folder, int keepFd) {
  // Made before the fork: the child only calls what is safe there.
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    // Our X connection and pipes are not the child's business.
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keepFd) ::close(fd);
    }
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  // A failed fork gives -1, and kill(-1) would signal every process we may signal.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

pid_t StartXvfb(const std::string& screen, std::string& display) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  // Xvfb writes the number of the display it took to the descriptor, once it accepts clients.
  pid_t pid = SpawnQuiet(
      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
      {}, fds[1]);
  ::close(fds[1]);
  pollfd ready{fds[0], POLLIN, 0};
  std::string number;
  char c;
  while (::poll(&ready, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) {
    Stop(pid);
    return -1;
  }
  display = ":" + number;
  return pid;
}

}  // namespace lange::bench
