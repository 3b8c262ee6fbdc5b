// Reading and writing record files, and the rules that keep every record through a crash.
//
// The layout is that of dBase III, so any dBase reader opens a user's self-code files:
//   bytes 0-31   header: 0x03, the date of the last change (year - 1900, month, day), the
//                record count (uint32 LE), the header length and the record length (uint16 LE),
//                and at 29 the language driver 0x4D (Chinese GBK); the rest zero.
//   then         32 bytes per field: the name (GBK, at most 10 bytes, zero-padded to 11), the
//                type 'C', 4 zero bytes, the width, 14 zero bytes; then 0x0D.
//   then         the records: one flag byte (' ' live, '*' deleted) and each field's value.
//   last         0x1A, the end-of-file mark.
//
// Values are padded with zero bytes, not with blanks as dBase writers do: a phrase may end in
// blanks and must read back exactly as it was added, so only the zero bytes are taken off when
// reading. (dBase readers strip trailing zeros and blanks alike, so they show such a value
// without its trailing blanks; everything else they read as we do.) A value holding a zero byte
// cannot be stored and is refused.
//
// Never losing a record:
// - AddRecord writes the record (with a new 0x1A after it) past the last one, flushes it to
//   disk, and only then raises the header's count and flushes again. A crash between the two
//   leaves a file whose header counts one record fewer than it holds; a crash inside the first
//   write leaves a torn tail shorter than a record. So a file is accepted when it holds every
//   record its header counts, plus at most one whole record more (which is then taken as
//   added: it was flushed before the count was to change), plus a tail shorter than a record
//   (ignored). Before changing such a file, a writer first brings the count up to the records
//   held, so a file is never more than one record ahead of its header.
// - A file holding fewer records than its header counts was cut short, and one holding two
//   or more beyond the count is not ours: both are refused, as is anything the header does not
//   describe, and a refused file is never written.
// - DeleteRecord writes the one flag byte in place and flushes it.
// - PurgeDeletedRecords writes the kept records into a new file beside the old one, flushes it,
//   and renames it over the old one: a crash leaves the old file or the new one, whole.
// - CreateDatabase writes the empty file under a temporary name, flushes it, and links it to its
//   name, which fails rather than replace an existing file.
// - Writers take an exclusive lock on the file, readers a shared one. A writer that waited
//   while a purge renamed a new file over the old one finds its file no longer named so, and
//   opens the name again.
#include "self_code/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

namespace lange::self_code {
namespace {

constexpr unsigned char kVersion = 0x03;
constexpr unsigned char kGbkLanguageDriver = 0x4D;
constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
constexpr char kLive = ' ';
constexpr char kDeleted = '*';
constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr size_t kMaxNameBytes = 10;
constexpr size_t kMaxWidth = 254;
constexpr size_t kCountOffset = 4;
constexpr const char* kExtension = ".kvt";

FileStepHook stepHook = nullptr;

void Step(const char* name) {
  if (stepHook != nullptr) stepHook(name);
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

uint32_t ReadUint32(std::string_view bytes, size_t at) {
  auto b = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
  };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

uint16_t ReadUint16(std::string_view bytes, size_t at) {
  auto b = [&](size_t i) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at + i]));
  };
  return static_cast<uint16_t>(b(0) | b(1) << 8);
}

void PutUint32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

void PutUint16(std::string& bytes, size_t at, uint16_t value) {
  for (int i = 0; i < 2; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// The date of the last change and the record count, header bytes 1 to 7.
std::string DateAndCount(uint32_t count) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string bytes(7, '\0');
  bytes[0] = static_cast<char>(local.tm_year & 0xFF);
  bytes[1] = static_cast<char>(local.tm_mon + 1);
  bytes[2] = static_cast<char>(local.tm_mday);
  PutUint32(bytes, 3, count);
  return bytes;
}

std::string Hex(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

// What a file's bytes hold, once they have been found to be a record file.
struct Parsed {
  RecordFile::Layout layout;
  size_t headerCount = 0;  // the count written in the header
  size_t recordCount = 0;  // the records held: headerCount, or one more after a crash
};

// Checks the bytes against the layout; on refusal `reason` says what is wrong, in words a user
// can act on.
std::optional<Parsed> Parse(std::string_view bytes, std::string& reason) {
  if (bytes.size() < kHeaderSize) {
    reason = "it is too short to hold a header (" + std::to_string(bytes.size()) + " bytes)";
    return std::nullopt;
  }
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first != kVersion) {
    reason = "it starts with the byte " + Hex(first) + " where a record file has 0x03";
    return std::nullopt;
  }
  Parsed parsed;
  RecordFile::Layout& layout = parsed.layout;
  layout.headerLength = ReadUint16(bytes, 8);
  layout.recordLength = ReadUint16(bytes, 10);
  parsed.headerCount = ReadUint32(bytes, kCountOffset);
  if (layout.headerLength < kHeaderSize + kDescriptorSize + 1 ||
      (layout.headerLength - kHeaderSize - 1) % kDescriptorSize != 0) {
    reason = "its header length " + std::to_string(layout.headerLength) + " fits no field list";
    return std::nullopt;
  }
  if (layout.headerLength > bytes.size()) {
    reason = "it ends inside its field list";
    return std::nullopt;
  }
  if (bytes[layout.headerLength - 1] != kHeaderEnd) {
    reason = "its field list does not end where its header says";
    return std::nullopt;
  }
  size_t fieldCount = (layout.headerLength - kHeaderSize - 1) / kDescriptorSize;
  size_t offset = 1;
  for (size_t i = 0; i < fieldCount; ++i) {
    std::string_view d = bytes.substr(kHeaderSize + i * kDescriptorSize, kDescriptorSize);
    std::string field = "field " + std::to_string(i + 1);
    if (d[0] == '\0' || d.substr(0, 11).find('\0') == std::string_view::npos) {
      reason = field + " has no proper name";
      return std::nullopt;
    }
    if (d[11] != 'C') {
      reason = field + " has the type " + Hex(static_cast<unsigned char>(d[11])) +
               " where only text ('C') is stored";
      return std::nullopt;
    }
    auto width = static_cast<unsigned char>(d[16]);
    if (width == 0 || width > kMaxWidth || d[17] != '\0') {
      reason = field + " has an impossible width";
      return std::nullopt;
    }
    layout.offsets.push_back(offset);
    layout.widths.push_back(width);
    offset += width;
  }
  if (layout.recordLength != offset) {
    reason = "its record length " + std::to_string(layout.recordLength) +
             " does not match its fields (" + std::to_string(offset) + ")";
    return std::nullopt;
  }
  size_t held = (bytes.size() - layout.headerLength) / layout.recordLength;
  if (held < parsed.headerCount) {
    reason = "its header counts " + std::to_string(parsed.headerCount) + " records but only " +
             std::to_string(held) + " are there: the file was cut short";
    return std::nullopt;
  }
  if (held > parsed.headerCount + 1) {
    reason = "it holds " + std::to_string(held) + " records where its header counts only " +
             std::to_string(parsed.headerCount);
    return std::nullopt;
  }
  for (size_t i = 0; i < parsed.headerCount; ++i) {
    char flag = bytes[layout.headerLength + i * layout.recordLength];
    if (flag != kLive && flag != kDeleted) {
      reason = "record " + std::to_string(i + 1) + " has no deletion flag (byte " +
               Hex(static_cast<unsigned char>(flag)) + ")";
      return std::nullopt;
    }
  }
  parsed.recordCount = parsed.headerCount;
  if (held > parsed.headerCount) {
    // The record added just before a crash took the count's update away. Its flag shows it was
    // written; without one, the bytes are what a torn write left and are not a record.
    char flag = bytes[layout.headerLength + parsed.headerCount * layout.recordLength];
    if (flag == kLive || flag == kDeleted) ++parsed.recordCount;
  }
  return parsed;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closing flushes nothing; a failure here only loses what was already flushed elsewhere.
  bool Close() {
    if (fd_ < 0) return true;
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

bool Lock(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Reads from the start to the end of the file, however long it has grown meanwhile.
bool ReadAll(int fd, std::string& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  bytes.resize(static_cast<size_t>(info.st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t n = ::pread(fd, bytes.data() + used, bytes.size() - used, static_cast<off_t>(used));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  bytes.resize(used);
  return true;
}

bool WriteAt(int fd, std::string_view bytes, size_t at) {
  while (!bytes.empty()) {
    ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    at += static_cast<size_t>(n);
  }
  return true;
}

bool Flush(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// A rename or link is on disk only once its folder is.
bool FlushFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.valid() && Flush(dir.get());
}

// A new file beside `path`, under a name no one else uses, created with the usual permissions.
std::optional<std::pair<Fd, std::string>> CreateTemporaryBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name =
        path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    Fd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.valid()) return std::make_pair(std::move(fd), name);
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Writes `bytes` into a new temporary file beside `path` and flushes it. Its name on success.
std::optional<std::string> WriteTemporary(const std::string& path, std::string_view bytes,
                                          std::optional<mode_t> mode, std::string& error) {
  auto temporary = CreateTemporaryBeside(path);
  if (!temporary) {
    error = Errno("cannot create a file beside " + path);
    return std::nullopt;
  }
  auto& [fd, name] = *temporary;
  bool ok = (!mode || ::fchmod(fd.get(), *mode) == 0) && WriteAt(fd.get(), bytes, 0);
  if (ok) Step("write new file");
  ok = ok && Flush(fd.get());
  if (ok) Step("flush new file");
  if (!ok || !fd.Close()) {
    error = Errno("cannot write " + name);
    ::unlink(name.c_str());
    return std::nullopt;
  }
  return name;
}

// The file opened for a change, locked, with its bytes as they are under the lock.
struct Change {
  Fd fd;
  struct stat info {};
  std::string bytes;
  Parsed parsed;
};

std::optional<Change> BeginChange(const std::string& path, std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    Change change;
    change.fd = Fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!change.fd.valid()) {
      error = Errno("cannot open " + path + " for writing");
      return std::nullopt;
    }
    if (!Lock(change.fd.get(), LOCK_EX)) {
      error = Errno("cannot lock " + path);
      return std::nullopt;
    }
    struct stat named {};
    if (::fstat(change.fd.get(), &change.info) != 0 || ::stat(path.c_str(), &named) != 0) {
      error = Errno("cannot examine " + path);
      return std::nullopt;
    }
    // A purge renamed a new file over this one while we waited for the lock.
    if (named.st_dev != change.info.st_dev || named.st_ino != change.info.st_ino) continue;
    if (!S_ISREG(change.info.st_mode)) {
      error = path + " is not a regular file any more; nothing was changed";
      return std::nullopt;
    }
    if (!ReadAll(change.fd.get(), change.bytes)) {
      error = Errno("cannot read " + path);
      return std::nullopt;
    }
    std::string reason;
    auto parsed = Parse(change.bytes, reason);
    if (!parsed) {
      error = path + " cannot be used as a record file any more and is left as it is: " + reason;
      return std::nullopt;
    }
    change.parsed = std::move(*parsed);
    return change;
  }
  error = path + " keeps being replaced; nothing was changed";
  return std::nullopt;
}

// After a crash took away a count's update, the count is put right before any other change,
// so that the file never gets two records ahead of its header.
bool CatchUpCount(Change& change) {
  if (change.parsed.headerCount == change.parsed.recordCount) return true;
  auto count = static_cast<uint32_t>(change.parsed.recordCount);
  if (!WriteAt(change.fd.get(), DateAndCount(count), 1)) return false;
  Step("write count");
  if (!Flush(change.fd.get())) return false;
  Step("flush count");
  change.bytes.replace(1, 7, DateAndCount(count));
  change.parsed.headerCount = change.parsed.recordCount;
  return true;
}

}  // namespace

void SetFileStepHookForTesting(FileStepHook hook) { stepHook = hook; }

bool CreateDatabase(std::string_view name, const std::vector<FieldDescription>& fields,
                    const std::filesystem::path& folder) {
  if (name.empty() || fields.empty()) return false;
  size_t headerLength = kHeaderSize + fields.size() * kDescriptorSize + 1;
  size_t recordLength = 1;
  for (const FieldDescription& field : fields) {
    if (field.name.empty() || field.name.size() > kMaxNameBytes ||
        field.name.find('\0') != std::string::npos || field.type != kTextField ||
        field.maximumLength < 1 || static_cast<size_t>(field.maximumLength) > kMaxWidth) {
      return false;
    }
    recordLength += static_cast<size_t>(field.maximumLength);
  }
  if (headerLength > UINT16_MAX || recordLength > UINT16_MAX) return false;

  std::string bytes(headerLength, '\0');
  bytes[0] = static_cast<char>(kVersion);
  bytes.replace(1, 7, DateAndCount(0));
  PutUint16(bytes, 8, static_cast<uint16_t>(headerLength));
  PutUint16(bytes, 10, static_cast<uint16_t>(recordLength));
  bytes[29] = static_cast<char>(kGbkLanguageDriver);
  for (size_t i = 0; i < fields.size(); ++i) {
    size_t at = kHeaderSize + i * kDescriptorSize;
    bytes.replace(at, fields[i].name.size(), fields[i].name);
    bytes[at + 11] = 'C';
    bytes[at + 16] = static_cast<char>(fields[i].maximumLength);
  }
  bytes[headerLength - 1] = kHeaderEnd;
  bytes += kFileEnd;

  std::string fileName = std::string(name) + kExtension;
  std::string path = folder.empty() ? fileName : (folder / fileName).string();
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return false;
  std::string error;
  auto temporary = WriteTemporary(path, bytes, std::nullopt, error);
  if (!temporary) return false;
  // link() refuses an existing name, so a file created meanwhile by someone else survives.
  bool linked = ::link(temporary->c_str(), path.c_str()) == 0;
  if (linked) Step("link");
  ::unlink(temporary->c_str());
  Step("unlink");
  if (!linked) return false;
  if (!FlushFolderOf(path)) return false;
  Step("flush folder");
  return true;
}

bool RecordFile::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

// Takes bytes known to be a record file as the current database's copy in memory.
bool RecordFile::Adopt(std::string bytes) {
  std::string reason;
  auto parsed = Parse(bytes, reason);
  if (!parsed) return Fail(path_ + ": " + reason);
  image_ = std::move(bytes);
  layout_ = std::move(parsed->layout);
  recordCount_ = parsed->recordCount;
  cursor_ = std::min(cursor_, recordCount_);
  return true;
}

std::string_view RecordFile::Record(size_t index) const {
  return std::string_view(image_).substr(layout_.headerLength + index * layout_.recordLength,
                                         layout_.recordLength);
}

bool RecordFile::OpenDatabase(std::string_view fileName) {
  open_ = false;
  image_.clear();
  recordCount_ = 0;
  cursor_ = 0;
  error_.clear();
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(std::string(fileName), ec);
  path_ = ec ? std::string(fileName) : absolute.string();
  std::string name(fileName);

  // Not blocking, so that a named pipe in the file's place cannot hang the editor.
  Fd fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return Fail(Errno("cannot open " + name));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return Fail(name + " cannot be used as a record file: it is not a regular file");
  }
  std::string bytes = std::move(image_);
  if (!Lock(fd.get(), LOCK_SH) || !ReadAll(fd.get(), bytes)) {
    return Fail(Errno("cannot read " + name));
  }
  std::string reason;
  auto parsed = Parse(bytes, reason);
  if (!parsed) {
    return Fail(name + " cannot be used as a record file and is left as it is: " + reason);
  }
  image_ = std::move(bytes);
  layout_ = std::move(parsed->layout);
  recordCount_ = parsed->recordCount;
  open_ = true;
  return true;
}

void RecordFile::GoToFirstRecord() { cursor_ = 0; }

bool RecordFile::FindRecord(const std::function<bool()>& condition) {
  if (!open_) return false;
  // The condition may reopen this RecordFile; the bounds are read afresh on every turn.
  for (; cursor_ < recordCount_; ++cursor_) {
    if (Record(cursor_)[0] == kDeleted) continue;
    if (condition()) return true;
    if (!open_) return false;
  }
  return false;
}

std::string RecordFile::ReadField(int fieldNumber) const {
  if (!open_ || cursor_ >= recordCount_ || fieldNumber < 1 ||
      static_cast<size_t>(fieldNumber) > layout_.widths.size()) {
    return {};
  }
  size_t i = static_cast<size_t>(fieldNumber) - 1;
  const char* value =
      image_.data() + layout_.headerLength + cursor_ * layout_.recordLength + layout_.offsets[i];
  // A stored value holds no zero byte, so its padding starts at the first one.
  return std::string(value, ::strnlen(value, layout_.widths[i]));
}

void RecordFile::SkipRecords() {
  if (open_ && cursor_ < recordCount_) ++cursor_;
}

bool RecordFile::AddRecord(std::string_view value1, std::string_view value2) {
  if (!open_) return Fail("no database is open");
  auto change = BeginChange(path_, error_);
  if (!change) return false;
  const Layout& layout = change->parsed.layout;

  // A value goes into its field whole or the record is not added; fields past the second
  // stay empty.
  std::string_view values[] = {value1, value2};
  std::string record(layout.recordLength, '\0');
  record[0] = kLive;
  for (size_t i = 0; i < 2; ++i) {
    std::string field = "field " + std::to_string(i + 1);
    if (values[i].find('\0') != std::string_view::npos) {
      return Fail("the value for " + field + " holds a zero byte, which cannot be stored");
    }
    if (values[i].empty()) continue;
    if (i >= layout.widths.size()) return Fail("the file has no " + field);
    if (values[i].size() > layout.widths[i]) {
      return Fail("the value for " + field + " has " + std::to_string(values[i].size()) +
                  " bytes, more than its width " + std::to_string(layout.widths[i]));
    }
    record.replace(layout.offsets[i], values[i].size(), values[i]);
  }
  record += kFileEnd;

  int fd = change->fd.get();
  if (!CatchUpCount(*change)) return Fail(Errno("cannot write " + path_));
  size_t count = change->parsed.recordCount;
  size_t at = layout.headerLength + count * layout.recordLength;
  if (!WriteAt(fd, record, at)) return Fail(Errno("cannot write " + path_));
  Step("write record");
  if (!Flush(fd)) return Fail(Errno("cannot flush " + path_));
  Step("flush record");
  std::string dateAndCount = DateAndCount(static_cast<uint32_t>(count + 1));
  if (!WriteAt(fd, dateAndCount, 1)) return Fail(Errno("cannot write " + path_));
  Step("write count");
  if (!Flush(fd)) return Fail(Errno("cannot flush " + path_));
  Step("flush count");

  std::string bytes = std::move(change->bytes);
  bytes.resize(at);
  bytes += record;
  bytes.replace(1, 7, dateAndCount);
  return Adopt(std::move(bytes));
}

bool RecordFile::DeleteRecord() {
  if (!open_) return Fail("no database is open");
  if (cursor_ >= recordCount_) return Fail("there is no current record");
  auto change = BeginChange(path_, error_);
  if (!change) return false;
  const Layout& layout = change->parsed.layout;
  size_t at = layout.headerLength + cursor_ * layout.recordLength;
  // The record to mark must be the one read at open, where it was read: a purge or another
  // program may have moved records since.
  if (cursor_ >= change->parsed.recordCount || layout.recordLength != layout_.recordLength ||
      std::string_view(change->bytes).substr(at + 1, layout.recordLength - 1) !=
          Record(cursor_).substr(1)) {
    return Fail(path_ + " was changed since it was opened; open it again");
  }
  if (!CatchUpCount(*change)) return Fail(Errno("cannot write " + path_));
  std::string_view flag(&kDeleted, 1);
  if (!WriteAt(change->fd.get(), flag, at)) return Fail(Errno("cannot write " + path_));
  Step("write flag");
  if (!Flush(change->fd.get())) return Fail(Errno("cannot flush " + path_));
  Step("flush flag");
  change->bytes[at] = kDeleted;
  return Adopt(std::move(change->bytes));
}

bool RecordFile::PurgeDeletedRecords() {
  if (!open_) return Fail("no database is open");
  auto change = BeginChange(path_, error_);
  if (!change) return false;
  const Layout& layout = change->parsed.layout;
  std::string_view old = change->bytes;
  std::string bytes(old.substr(0, layout.headerLength));
  uint32_t kept = 0;
  for (size_t i = 0; i < change->parsed.recordCount; ++i) {
    std::string_view record =
        old.substr(layout.headerLength + i * layout.recordLength, layout.recordLength);
    if (record[0] == kDeleted) continue;
    bytes += record;
    ++kept;
  }
  bytes += kFileEnd;
  bytes.replace(1, 7, DateAndCount(kept));

  auto temporary = WriteTemporary(path_, bytes, change->info.st_mode & 07777, error_);
  if (!temporary) return false;
  if (::rename(temporary->c_str(), path_.c_str()) != 0) {
    Fail(Errno("cannot put the purged file in place of " + path_));
    ::unlink(temporary->c_str());
    return false;
  }
  Step("rename");
  bool flushed = FlushFolderOf(path_);
  if (flushed) Step("flush folder");
  cursor_ = 0;
  if (!Adopt(std::move(bytes))) return false;
  return flushed || Fail(Errno("cannot flush the folder of " + path_));
}

}  // namespace lange::self_code
