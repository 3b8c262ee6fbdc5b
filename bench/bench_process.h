// Child processes of the whole-program timings: quiet children and an Xvfb of their own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lange::bench {

// Starts `command` (its first word looked up on PATH) with its standard streams on /dev/null and
// no other descriptor of ours but `keepFd`, in `folder` when one is given. Gives its pid.
pid_t SpawnQuiet(const std::vector<std::string>& command, const std::string& folder = {},
                 int keepFd = -1);

// Ends a child: SIGTERM, then waits for it. Nothing for a pid that is not a child's (<= 0).
void Stop(pid_t pid);

// Starts Xvfb on a display no one uses (Xvfb picks it), screen 0 of `screen` ("WxHxD"), and sets
// `display` to its name, ":N". Gives its pid, or -1 when it did not start within 20 s.
pid_t StartXvfb(const std::string& screen, std::string& display);

}  // namespace lange::bench
