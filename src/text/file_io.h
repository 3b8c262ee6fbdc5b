// Reading and saving whole files: nothing that is not a file blocks a read, and no failure or
// crash during a save leaves a half-written file where a whole one could be kept.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lange::text {

// The largest file ReadWholeFile takes. Positions in a text are int, so 2 GiB is the hard
// bound; the text area sets the practical one: it holds a 64 MiB document (some 30 million
// Chinese characters) in well under a gigabyte and opens it in seconds, while each key stays
// as quick as in a short text.
inline constexpr long long kLargestReadableFile = 64LL << 20;

enum class ReadFailure { Unreadable, TooLarge };

// A name without a folder lies in the working directory.
bool FileExists(const std::string& name);

// The whole file, or nothing when it cannot be read: missing, no permission, not a regular
// file (a folder, pipe or device is refused at once, never waited on), or larger than
// kLargestReadableFile (refused before reading). `failure` then says which.
std::optional<std::string> ReadWholeFile(const std::string& name, ReadFailure* failure = nullptr);

// Makes the file hold exactly these bytes, creating it if need be. A symbolic link is followed
// and stays a link; the file keeps its mode, owner and hard links. A single-named file in a
// folder we may write is replaced by renaming a flushed copy over it, so a failure or crash
// leaves the old text or the new, whole. Otherwise (several names, a folder we may not write,
// an owner we cannot give a new file) the file is written in place after reserving the space,
// so a full disk still leaves the old text whole. False when the new bytes are not known to be
// on disk.
bool WriteWholeFile(const std::string& name, std::string_view bytes);

// The file that `name` stands for: symbolic links at its end are followed, also to a file
// that does not exist yet. Nothing for a loop of links.
std::optional<std::string> LinkTarget(const std::string& name);

// Gives a new file written to replace `old` the old one's owner and group (where permitted)
// and then its mode. False when either cannot be kept.
bool TakeOwnerAndMode(int fd, const struct stat& old);

// The pieces a careful writer of files is built from, for the record files as for documents.
// An open file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  // Closing can report a write that failed late, so it counts.
  bool Close();

 private:
  int fd_;
};

// Writes all of `bytes` at `at`, going on after a short or interrupted write; a write that
// makes no progress fails as a full disk would. `call` names the step for the test seam below.
bool WriteAt(int fd, std::string_view bytes, off_t at, const char* call = "write");
// Flushes the file's data to the disk.
bool Flush(int fd, const char* call = "fsync");
bool Truncate(int fd, off_t size);

// Tests watch and break a save through this. It is called with the name of each call that
// changes the disk, in a save and in the pieces above, just before the call; a nonzero result makes
// the call fail with that errno instead.
using SaveCallHook = int (*)(const char* call);
void SetSaveCallHookForTesting(SaveCallHook hook);

}  // namespace lange::text
