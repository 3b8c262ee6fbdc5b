// Reading and saving whole files without blocking, and without leaving a half-written file.
#include "text/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

namespace lange::text {
namespace {

SaveCallHook saveCallHook = nullptr;

// Runs one disk-changing call, unless a test makes it fail.
template <class F>
auto Call(const char* name, F&& call) -> decltype(call()) {
  if (saveCallHook != nullptr) {
    if (int error = saveCallHook(name); error != 0) {
      errno = error;
      return -1;
    }
  }
  return call();
}

}  // namespace

bool Fd::Close() { return ::close(std::exchange(fd_, -1)) == 0; }

bool WriteAt(int fd, std::string_view bytes, off_t at, const char* call) {
  while (!bytes.empty()) {
    ssize_t put = Call(call, [&] { return ::pwrite(fd, bytes.data(), bytes.size(), at); });
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(put));
    at += put;
  }
  return true;
}

bool Flush(int fd, const char* call) {
  for (;;) {
    if (Call(call, [&] { return ::fsync(fd); }) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool Truncate(int fd, off_t size) {
  return Call("ftruncate", [&] { return ::ftruncate(fd, size); }) == 0;
}

namespace {

std::filesystem::path FolderOf(const std::string& name) {
  std::filesystem::path folder = std::filesystem::path(name).parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// A rename is on disk only once its folder is. A file system that cannot flush folders says
// EINVAL; that is no failure of ours.
bool FlushFolderOf(const std::string& name) {
  Fd folder(::open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) return true;  // a folder we may write but not list
  return Flush(folder.Get(), "fsync folder") || errno == EINVAL;
}

// A new empty file beside `name`, created as any new file there would be (0666 less the umask,
// or as the folder's default access list says). Its name is short, so that it fits beside a
// name of the longest length the folder allows.
std::optional<std::pair<Fd, std::string>> CreateBeside(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = FolderOf(name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = (folder / (".lange-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter.fetch_add(1)) + ".tmp"))
                                .string();
    Fd fd(Call("create", [&] {
      return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }));
    if (fd.Valid()) return std::make_pair(std::move(fd), std::move(temporary));
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

enum class Replaced { Yes, Failed, CannotReplace };

// Writes the bytes to a new file beside the target, flushes it and renames it over the target.
Replaced ReplaceByRename(const std::string& target, const struct stat* old,
                         std::string_view bytes) {
  auto created = CreateBeside(target);
  if (!created) return Replaced::CannotReplace;
  auto& [fd, temporary] = *created;
  if (old != nullptr && !TakeOwnerAndMode(fd.Get(), *old)) {
    ::unlink(temporary.c_str());
    return Replaced::CannotReplace;
  }
  bool ok = WriteAt(fd.Get(), bytes, 0, "write") && Flush(fd.Get());
  ok = fd.Close() && ok;
  ok = ok && Call("rename", [&] { return ::rename(temporary.c_str(), target.c_str()); }) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return Replaced::Failed;
  }
  return FlushFolderOf(target) ? Replaced::Yes : Replaced::Failed;
}

// Makes sure the disk has room for the new text before any old byte is overwritten.
bool ReserveRoom(int fd, off_t oldSize, std::string_view bytes) {
  const auto newSize = static_cast<off_t>(bytes.size());
  if (newSize == 0) return true;
  if (Call("fallocate", [&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize); }) == 0) {
    return true;
  }
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
  // A file system without reservations: the part past the old end is written first, and cut
  // off again if the disk is full, so the old text stays whole either way.
  if (newSize <= oldSize) return true;
  if (WriteAt(fd, bytes.substr(static_cast<size_t>(oldSize)), oldSize, "write end") && Flush(fd)) {
    return true;
  }
  Truncate(fd, oldSize);
  return false;
}

// Overwrites the file itself: the only way to keep its other names, or to save in a folder
// we may not write.
bool WriteInPlace(const std::string& target, const struct stat& old, std::string_view bytes) {
  Fd fd(Call("open", [&] { return ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); }));
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_dev != old.st_dev || info.st_ino != old.st_ino) {
    return false;
  }
  if (!ReserveRoom(fd.Get(), info.st_size, bytes)) return false;
  bool ok = WriteAt(fd.Get(), bytes, 0, "write") &&
            Truncate(fd.Get(), static_cast<off_t>(bytes.size())) && Flush(fd.Get());
  return fd.Close() && ok;
}

}  // namespace

bool FileExists(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& name, ReadFailure* failure) {
  auto fail = [failure](ReadFailure why) -> std::optional<std::string> {
    if (failure != nullptr) *failure = why;
    return std::nullopt;
  };
  // O_NONBLOCK: opening a pipe must not wait for a writer before we can see it is no file.
  Fd fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return fail(ReadFailure::Unreadable);
  }
  if (info.st_size > kLargestReadableFile) return fail(ReadFailure::TooLarge);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  std::vector<char> buffer(65536);
  while (true) {
    ssize_t got = ::read(fd.Get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(ReadFailure::Unreadable);
    }
    if (got == 0) break;
    bytes.append(buffer.data(), static_cast<size_t>(got));
    // The file may grow while it is read.
    if (static_cast<long long>(bytes.size()) > kLargestReadableFile) {
      return fail(ReadFailure::TooLarge);
    }
  }
  return bytes;
}

std::optional<std::string> LinkTarget(const std::string& name) {
  std::filesystem::path current(name);
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
    std::vector<char> buffer(static_cast<size_t>(info.st_size) + 256);
    ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<size_t>(length) == buffer.size()) return std::nullopt;
    std::filesystem::path next(std::string(buffer.data(), static_cast<size_t>(length)));
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return std::nullopt;
}

bool TakeOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  // Changing the owner clears the set-user-ID bits, so the mode comes after it.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      Call("fchown", [&] { return ::fchown(fd, old.st_uid, old.st_gid); }) != 0) {
    return false;
  }
  return Call("fchmod", [&] { return ::fchmod(fd, old.st_mode & 07777); }) == 0;
}

bool WriteWholeFile(const std::string& name, std::string_view bytes) {
  if (name.empty()) return false;
  std::optional<std::string> target = LinkTarget(name);
  if (!target) return false;
  struct stat old {};
  if (::stat(target->c_str(), &old) != 0) {
    if (errno != ENOENT) return false;
    return ReplaceByRename(*target, nullptr, bytes) == Replaced::Yes;
  }
  if (!S_ISREG(old.st_mode)) return false;
  if (old.st_nlink > 1) return WriteInPlace(*target, old, bytes);
  switch (ReplaceByRename(*target, &old, bytes)) {
    case Replaced::Yes:
      return true;
    case Replaced::Failed:
      return false;
    case Replaced::CannotReplace:
      break;
  }
  return WriteInPlace(*target, old, bytes);
}

void SetSaveCallHookForTesting(SaveCallHook hook) { saveCallHook = hook; }

}  // namespace lange::text
