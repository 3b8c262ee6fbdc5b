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
// cannot be stored and is refused. A record in which no field holds a zero byte came from a
// writer that pads with blanks, and its trailing blanks are padding; the one value of ours read
// otherwise is a record whose every field is full and ends in a blank.
//
// Never losing a record:
// - AddRecord writes the record (with a new 0x1A after it) past the last one, flushes it to
//   disk, and only then raises the header's count and flushes again. A crash between the two
//   leaves a file whose header counts one record fewer than it holds; a crash inside the first
//   write leaves a torn tail shorter than a record. So a file is accepted when it holds every
//   record its header counts, plus at most one whole record more (which is then taken as
//   added: it was flushed before the count was to change), plus a tail shorter than a record
//   (ignored). Before changing such a file, a writer first brings the count up to the records
//   held, so a file is never more than one record ahead of its header. An add that fails
//   before its end puts the old tail and count back, so the caller's "failed" is true.
// - A file holding fewer records than its header counts was cut short, and one holding two
//   or more beyond the count is not ours: both are refused, as is anything the header does not
//   describe, and a refused file is never written. A damaged record is found when a reader
//   reaches it.
// - DeleteRecord writes the one flag byte in place and flushes it.
// - PurgeDeletedRecords writes the kept records into a new file beside the old one, flushes it,
//   and renames it over the old one: a crash leaves the old file or the new one, whole. A file
//   with hard links is left unpurged, since the rename would part it from its other names. The
//   temporary names hold the writer's process id, so the files of a killed writer can be
//   told from those of a live one and removed.
// - CreateDatabase writes the empty file under a temporary name, flushes it, and links it to its
//   name, which fails rather than replace an existing file.
// - Writers take an exclusive lock on the file, readers a shared one while they read the
//   header; records below the count are only ever changed in their flag byte, so a reader
//   needs no lock for them. A writer that waited while a purge renamed a new file over the
//   old one finds its file no longer named so, and opens the name again. No one waits for a
//   lock longer than a user can bear.
#include "self_code/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>
#include <utility>

#include "text/file_io.h"
#include "text/gbk.h"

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
// dBase files end at 2 GiB; anything larger is not a self-code file, and scanning it on every
// keystroke would stall the editor.
constexpr uint64_t kMaxFileBytes = INT32_MAX;
constexpr size_t kBlockBytes = 64 * 1024;
constexpr const char* kExtension = ".kvt";
constexpr const char* kTemporaryMark = ".kvt.tmp";

FileCallHook& Hook() {
  static FileCallHook hook;
  return hook;
}

// Every call that changes a file on disk passes here first.
bool Allowed(FileCall call) {
  if (Hook() && !Hook()(call)) {
    errno = EIO;
    return false;
  }
  return true;
}

std::string SystemError() { return std::strerror(errno); }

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

std::string Decimal(size_t n) { return std::to_string(n); }

using text::Fd;

// Waits at most RecordFile::kLockWaitMilliseconds for the lock; Busy when it stays taken.
std::optional<FileError> Lock(int fd, int operation) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(RecordFile::kLockWaitMilliseconds);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return std::nullopt;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return FileError::Io;
    const auto now = Clock::now();
    if (now >= deadline) return FileError::Busy;
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

// Reads up to `size` bytes at `at`; fewer only where the file ends. -1 on an error.
ssize_t ReadAt(int fd, char* into, size_t size, uint64_t at) {
  size_t used = 0;
  while (used < size) {
    ssize_t n = ::pread(fd, into + used, size - used, static_cast<off_t>(at + used));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(used);
}

bool WriteAt(int fd, std::string_view bytes, uint64_t at) {
  return Allowed(FileCall::Write) && text::WriteAt(fd, bytes, static_cast<off_t>(at));
}

bool Flush(int fd) { return Allowed(FileCall::Flush) && text::Flush(fd); }

bool Truncate(int fd, uint64_t size) {
  return Allowed(FileCall::Truncate) && text::Truncate(fd, static_cast<off_t>(size));
}

// A rename or link is on disk only once its folder is.
bool FlushFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.Valid() && Flush(dir.Get());
}

// A new file beside `path`, under a name no one else uses: the path, the temporary mark, the
// process id and a counter.
std::optional<std::pair<Fd, std::string>> CreateTemporaryBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  std::string base = path;
  if (base.ends_with(kExtension)) base.resize(base.size() - std::strlen(kExtension));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = base + kTemporaryMark + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1));
    Fd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.Valid()) return std::make_pair(std::move(fd), name);
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// The process id in a name a writer gave its temporary file, or 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
  size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  std::string_view rest = name.substr(mark + std::strlen(kTemporaryMark));
  size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) || dash > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// What the header of an open file says, once it has been found to describe a record file.
struct Parsed {
  RecordFile::Layout layout;
  uint64_t size = 0;       // of the whole file
  size_t headerCount = 0;  // the count written in the header
  size_t recordCount = 0;  // the records held: headerCount, or one more after a crash
  std::string tail;        // the bytes after the last record held: 0x1A, or a torn add
};

// Reads and checks the header of the file open as `fd`. On refusal `reason` says what is wrong
// in words a user can act on, and the result is Refused or Io.
std::optional<Parsed> ParseHeader(int fd, std::string& reason, FileError& kind) {
  kind = FileError::Refused;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    kind = FileError::Io;
    reason = SystemError();
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = "它不是普通文件";
    return std::nullopt;
  }
  Parsed parsed;
  parsed.size = static_cast<uint64_t>(info.st_size);
  if (parsed.size > kMaxFileBytes) {
    reason = "它有" + std::to_string(parsed.size) + "字节，超过了数据库文件的上限（2GB）";
    return std::nullopt;
  }
  std::string header(kHeaderSize, '\0');
  ssize_t got = ReadAt(fd, header.data(), kHeaderSize, 0);
  if (got < 0) {
    kind = FileError::Io;
    reason = SystemError();
    return std::nullopt;
  }
  if (static_cast<size_t>(got) < kHeaderSize) {
    reason = "它太短（" + Decimal(static_cast<size_t>(got)) + "字节），放不下文件头";
    return std::nullopt;
  }
  auto first = static_cast<unsigned char>(header[0]);
  if (first != kVersion) {
    reason = "它的第一个字节是" + Hex(first) + "，数据库文件的应是0x03";
    return std::nullopt;
  }
  RecordFile::Layout& layout = parsed.layout;
  layout.headerLength = ReadUint16(header, 8);
  layout.recordLength = ReadUint16(header, 10);
  parsed.headerCount = ReadUint32(header, kCountOffset);
  if (layout.headerLength < kHeaderSize + kDescriptorSize + 1 ||
      (layout.headerLength - kHeaderSize - 1) % kDescriptorSize != 0) {
    reason = "它的文件头长度" + Decimal(layout.headerLength) + "与任何字段表都不相符";
    return std::nullopt;
  }
  if (layout.headerLength > parsed.size) {
    reason = "它在字段表中间就结束了";
    return std::nullopt;
  }
  header.resize(layout.headerLength);
  got = ReadAt(fd, header.data() + kHeaderSize, layout.headerLength - kHeaderSize, kHeaderSize);
  if (got != static_cast<ssize_t>(layout.headerLength - kHeaderSize)) {
    kind = FileError::Io;
    reason = got < 0 ? SystemError() : "它在读的时候变短了";
    return std::nullopt;
  }
  if (header[layout.headerLength - 1] != kHeaderEnd) {
    reason = "它的字段表没有在文件头所说的地方结束";
    return std::nullopt;
  }
  size_t fieldCount = (layout.headerLength - kHeaderSize - 1) / kDescriptorSize;
  size_t offset = 1;
  for (size_t i = 0; i < fieldCount; ++i) {
    std::string_view d =
        std::string_view(header).substr(kHeaderSize + i * kDescriptorSize, kDescriptorSize);
    std::string field = "第" + Decimal(i + 1) + "个字段";
    size_t nameEnd = d.substr(0, 11).find('\0');
    if (d[0] == '\0' || nameEnd == std::string_view::npos) {
      reason = field + "没有正确的名称";
      return std::nullopt;
    }
    if (d[11] != 'C') {
      reason = field + "的类型是" + Hex(static_cast<unsigned char>(d[11])) + "，只能是文本（'C'）";
      return std::nullopt;
    }
    auto width = static_cast<unsigned char>(d[16]);
    if (width == 0 || width > kMaxWidth || d[17] != '\0') {
      reason = field + "的宽度不可能";
      return std::nullopt;
    }
    layout.fields.push_back({std::string(d.substr(0, nameEnd)), kTextField, width});
    layout.offsets.push_back(offset);
    offset += width;
  }
  if (layout.recordLength != offset) {
    reason =
        "它的记录长度" + Decimal(layout.recordLength) + "与字段不符（应为" + Decimal(offset) + "）";
    return std::nullopt;
  }
  size_t held = (parsed.size - layout.headerLength) / layout.recordLength;
  if (held < parsed.headerCount) {
    reason = "它的文件头记着" + Decimal(parsed.headerCount) + "条记录，实际只有" + Decimal(held) +
             "条：文件被截短了";
    return std::nullopt;
  }
  if (held > parsed.headerCount + 1) {
    reason = "它有" + Decimal(held) + "条记录，文件头却只记着" + Decimal(parsed.headerCount) + "条";
    return std::nullopt;
  }
  parsed.recordCount = parsed.headerCount;
  uint64_t end = layout.headerLength + uint64_t{parsed.headerCount} * layout.recordLength;
  if (held > parsed.headerCount) {
    // The record added just before a crash took the count's update away. Its flag shows it was
    // written; without one, the bytes are what a torn write left and are not a record.
    char flag = 0;
    if (ReadAt(fd, &flag, 1, end) != 1) {
      kind = FileError::Io;
      reason = SystemError();
      return std::nullopt;
    }
    if (flag == kLive || flag == kDeleted) {
      ++parsed.recordCount;
      end += layout.recordLength;
    }
  }
  parsed.tail.resize(static_cast<size_t>(parsed.size - end));
  if (ReadAt(fd, parsed.tail.data(), parsed.tail.size(), end) !=
      static_cast<ssize_t>(parsed.tail.size())) {
    kind = FileError::Io;
    reason = "它在读的时候变了";
    return std::nullopt;
  }
  return parsed;
}

std::string DamagedRecord(size_t index, char flag) {
  return "它的第" + Decimal(index + 1) + "条记录没有删除标记（字节" +
         Hex(static_cast<unsigned char>(flag)) + "）";
}

// Field names are GBK; messages are UTF-8.
std::string DescribeFields(const std::vector<FieldDescription>& fields) {
  std::string text;
  for (const FieldDescription& field : fields) {
    if (!text.empty()) text += "、";
    text += "“" + text::GbkToUtf8(field.name) + "”" +
            Decimal(static_cast<size_t>(field.maximumLength)) + "字节";
  }
  return text;
}

// The file opened for a change, locked, with its header as it is under the lock.
struct Change {
  Fd fd;
  struct stat info {};
  Parsed parsed;
};

std::optional<Change> BeginChange(const std::string& path, const std::string& name,
                                  std::string& error, FileError& kind) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    Change change;
    change.fd = Fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!change.fd.Valid()) {
      kind = errno == ENOENT ? FileError::Missing : FileError::Io;
      error = "打不开“" + name + "”：" + SystemError();
      return std::nullopt;
    }
    if (auto failed = Lock(change.fd.Get(), LOCK_EX)) {
      kind = *failed;
      error = kind == FileError::Busy ? "“" + name + "”正被另一个程序占用，等了一秒仍未放开"
                                      : "锁不住“" + name + "”：" + SystemError();
      return std::nullopt;
    }
    struct stat named {};
    if (::fstat(change.fd.Get(), &change.info) != 0 || ::stat(path.c_str(), &named) != 0) {
      kind = FileError::Io;
      error = "查看不了“" + name + "”：" + SystemError();
      return std::nullopt;
    }
    // A purge renamed a new file over this one while we waited for the lock.
    if (named.st_dev != change.info.st_dev || named.st_ino != change.info.st_ino) continue;
    std::string reason;
    auto parsed = ParseHeader(change.fd.Get(), reason, kind);
    if (!parsed) {
      error = "“" + name + "”" +
              (kind == FileError::Refused ? "不能当作自编码数据库，原样未动：" : "读不了：") +
              reason;
      return std::nullopt;
    }
    change.parsed = std::move(*parsed);
    return change;
  }
  kind = FileError::Io;
  error = "“" + name + "”一直在被替换，什么也没改";
  return std::nullopt;
}

// After a crash took away a count's update, the count is put right before any other change,
// so that the file never gets two records ahead of its header.
bool CatchUpCount(Change& change) {
  if (change.parsed.headerCount == change.parsed.recordCount) return true;
  auto count = static_cast<uint32_t>(change.parsed.recordCount);
  if (!WriteAt(change.fd.Get(), DateAndCount(count), 1) || !Flush(change.fd.Get())) return false;
  change.parsed.headerCount = change.parsed.recordCount;
  return true;
}

}  // namespace

void SetFileCallHookForTesting(FileCallHook hook) { Hook() = std::move(hook); }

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
  auto temporary = CreateTemporaryBeside(path);
  if (!temporary) return false;
  auto& [fd, temporaryName] = *temporary;
  bool written = WriteAt(fd.Get(), bytes, 0) && Flush(fd.Get());
  fd.Close();
  // link() refuses an existing name, so a file created meanwhile by someone else survives.
  bool linked =
      written && Allowed(FileCall::Link) && ::link(temporaryName.c_str(), path.c_str()) == 0;
  if (Allowed(FileCall::Unlink)) ::unlink(temporaryName.c_str());
  if (!linked) return false;
  // The file bears its name now, whole: the caller is told so even if the folder cannot be
  // flushed, which only matters for a power loss in the next seconds.
  FlushFolderOf(path);
  return true;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  const std::string where = folder.empty() ? "." : folder.string();
  DIR* dir = ::opendir(where.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    pid_t owner = TemporaryOwner(entry->d_name);
    if (owner > 0 && owner != ::getpid() && !ProcessAlive(owner)) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) {
    if (Allowed(FileCall::Unlink)) ::unlinkat(AT_FDCWD, (where + "/" + name).c_str(), 0);
  }
}

RecordFile::RecordFile() = default;
RecordFile::~RecordFile() { Close(); }

bool RecordFile::Fail(FileError kind, std::string message) {
  errorKind_ = kind;
  error_ = std::move(message);
  return false;
}

// Keeps the reason the last open failed, which says more than that nothing is open.
bool RecordFile::NoDatabase() {
  return errorKind_ == FileError::None ? Fail(FileError::Refused, "没有打开的数据库") : false;
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_ = false;
  recordCount_ = 0;
  cursor_ = 0;
  block_.clear();
  block_.shrink_to_fit();
  blockFirst_ = blockRecords_ = 0;
}

std::string_view RecordFile::LoadRecord(size_t index) const {
  size_t wanted =
      std::min(std::max<size_t>(1, kBlockBytes / layout_.recordLength), recordCount_ - index);
  block_.resize(wanted * layout_.recordLength);
  ssize_t got = ReadAt(fd_, block_.data(), block_.size(),
                       layout_.headerLength + uint64_t{index} * layout_.recordLength);
  blockFirst_ = index;
  blockRecords_ = got < 0 ? 0 : static_cast<size_t>(got) / layout_.recordLength;
  if (blockRecords_ == 0) {
    readError_ = got < 0 ? SystemError() : "它在读的时候变短了";
    return {};
  }
  return std::string_view(block_).substr(0, layout_.recordLength);
}

bool RecordFile::OpenDatabase(std::string_view fileName,
                              const std::vector<FieldDescription>& expectedFields) {
  Close();
  error_.clear();
  errorKind_ = FileError::None;
  readError_.clear();
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(std::string(fileName), ec);
  path_ = ec ? std::string(fileName) : absolute.string();
  name_ = std::string(fileName);

  // Not blocking, so that a named pipe in the file's place cannot hang the editor.
  Fd fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) {
    return Fail(errno == ENOENT ? FileError::Missing : FileError::Io,
                "打不开“" + name_ + "”：" + SystemError());
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return Fail(FileError::Refused, "“" + name_ + "”不能当作自编码数据库：它不是普通文件");
  }
  if (auto failed = Lock(fd.Get(), LOCK_SH)) {
    return Fail(*failed, *failed == FileError::Busy
                             ? "“" + name_ + "”正被另一个程序占用，等了一秒仍未放开"
                             : "锁不住“" + name_ + "”：" + SystemError());
  }
  std::string reason;
  FileError kind = FileError::None;
  auto parsed = ParseHeader(fd.Get(), reason, kind);
  ::flock(fd.Get(), LOCK_UN);
  if (!parsed) {
    return Fail(kind, kind == FileError::Refused
                          ? "“" + name_ + "”不能当作自编码数据库，原样未动：" + reason
                          : "读不了“" + name_ + "”：" + reason);
  }
  if (!expectedFields.empty() && parsed->layout.fields != expectedFields) {
    return Fail(FileError::Refused, "“" + name_ + "”不能当作自编码数据库，原样未动：它的字段是" +
                                        DescribeFields(parsed->layout.fields) + "，应是" +
                                        DescribeFields(expectedFields));
  }
  layout_ = std::move(parsed->layout);
  recordCount_ = parsed->recordCount;
  fd_ = fd.Release();
  open_ = true;
  return true;
}

void RecordFile::GoToFirstRecord() { cursor_ = 0; }

bool RecordFile::FindRecord(const std::function<bool()>& condition) {
  if (!open_) return false;
  // The condition may reopen this RecordFile; the bounds are read afresh on every turn.
  for (; cursor_ < recordCount_; ++cursor_) {
    std::string_view record = Record(cursor_);
    if (record.empty()) {
      std::string why = readError_;
      Close();
      return Fail(FileError::Io, "读不了“" + name_ + "”：" + why);
    }
    if (record[0] == kDeleted) continue;
    if (record[0] != kLive) {
      std::string reason = DamagedRecord(cursor_, record[0]);
      Close();
      return Fail(FileError::Refused, "“" + name_ + "”不能当作自编码数据库，原样未动：" + reason);
    }
    if (condition()) return true;
    if (!open_) return false;
  }
  return false;
}

std::string_view RecordFile::FieldView(int fieldNumber) const {
  if (!open_ || cursor_ >= recordCount_ || fieldNumber < 1 ||
      static_cast<size_t>(fieldNumber) > layout_.fields.size()) {
    return {};
  }
  std::string_view record = Record(cursor_);
  if (record.empty()) return {};
  size_t i = static_cast<size_t>(fieldNumber) - 1;
  const char* value = record.data() + layout_.offsets[i];
  size_t width = static_cast<size_t>(layout_.fields[i].maximumLength);
  // A stored value holds no zero byte, so its padding starts at the first one.
  if (const void* zero = std::memchr(value, 0, width)) {
    return {value, static_cast<size_t>(static_cast<const char*>(zero) - value)};
  }
  if (std::memchr(record.data() + 1, 0, record.size() - 1) == nullptr) {
    while (width > 0 && value[width - 1] == ' ') --width;
  }
  return {value, width};
}

std::string RecordFile::ReadField(int fieldNumber) const {
  return std::string(FieldView(fieldNumber));
}

void RecordFile::SkipRecords() {
  if (open_ && cursor_ < recordCount_) ++cursor_;
}

bool RecordFile::AddRecord(std::string_view value1, std::string_view value2) {
  if (!open_) return NoDatabase();
  // A value goes into its field whole or the record is not added; fields past the second
  // stay empty.
  std::string_view values[] = {value1, value2};
  for (size_t i = 0; i < 2; ++i) {
    std::string field = "第" + Decimal(i + 1) + "个字段";
    if (values[i].find('\0') != std::string_view::npos) {
      return Fail(FileError::Value, field + "的值含零字节，无法保存");
    }
  }
  auto change = BeginChange(path_, name_, error_, errorKind_);
  if (!change) return false;
  const Layout& layout = change->parsed.layout;

  std::string record(layout.recordLength, '\0');
  record[0] = kLive;
  for (size_t i = 0; i < 2; ++i) {
    std::string field = "第" + Decimal(i + 1) + "个字段";
    if (values[i].empty()) continue;
    if (i >= layout.fields.size()) return Fail(FileError::Value, "文件没有" + field);
    size_t width = static_cast<size_t>(layout.fields[i].maximumLength);
    if (values[i].size() > width) {
      return Fail(FileError::Value, field + "的值有" + Decimal(values[i].size()) +
                                        "字节，超过了它的宽度" + Decimal(width));
    }
    record.replace(layout.offsets[i], values[i].size(), values[i]);
  }
  record += kFileEnd;

  int fd = change->fd.Get();
  const Parsed& parsed = change->parsed;
  const uint64_t at = layout.headerLength + uint64_t{parsed.recordCount} * layout.recordLength;
  std::string oldHeader(7, '\0');
  if (ReadAt(fd, oldHeader.data(), 7, 1) != 7) {
    return Fail(FileError::Io, "读不了“" + name_ + "”：" + SystemError());
  }
  std::string dateAndCount = DateAndCount(static_cast<uint32_t>(parsed.recordCount + 1));
  if (!CatchUpCount(*change) || !WriteAt(fd, record, at) || !Flush(fd) ||
      !WriteAt(fd, dateAndCount, 1) || !Flush(fd)) {
    Fail(FileError::Io, "写不进“" + name_ + "”：" + SystemError());
    // Put the old tail and header back, so that the record the caller is told failed is not
    // there. Should the disk refuse this too, the file still parses: it then holds the
    // record, or not, whole.
    bool undone =
        Truncate(fd, at) && WriteAt(fd, parsed.tail, at) && WriteAt(fd, oldHeader, 1) && Flush(fd);
    if (!undone) error_ += "；恢复原样也失败了";
    return false;
  }
  // What this RecordFile reads from now on is the file as changed, through the locked handle.
  recordCount_ = parsed.recordCount + 1;
  if (layout.recordLength != layout_.recordLength) cursor_ = 0;
  layout_ = layout;
  cursor_ = std::min(cursor_, recordCount_);
  blockRecords_ = 0;
  ::close(fd_);
  fd_ = change->fd.Release();
  ::flock(fd_, LOCK_UN);
  return true;
}

bool RecordFile::DeleteRecord() {
  if (!open_) return NoDatabase();
  if (cursor_ >= recordCount_) return Fail(FileError::Refused, "没有当前记录");
  const std::string mine(Record(cursor_));
  auto change = BeginChange(path_, name_, error_, errorKind_);
  if (!change) return false;
  const Layout& layout = change->parsed.layout;
  const uint64_t at = layout.headerLength + uint64_t{cursor_} * layout.recordLength;
  // The record to mark must be the one read, where it was read: a purge or another program
  // may have moved records since.
  std::string there(layout.recordLength, '\0');
  if (mine.empty() || cursor_ >= change->parsed.recordCount ||
      layout.recordLength != layout_.recordLength ||
      ReadAt(change->fd.Get(), there.data(), there.size(), at) !=
          static_cast<ssize_t>(there.size()) ||
      std::string_view(there).substr(1) != std::string_view(mine).substr(1)) {
    return Fail(FileError::Io, "“" + name_ + "”在打开后被改过了，请重新打开");
  }
  if (!CatchUpCount(*change) || !WriteAt(change->fd.Get(), std::string_view(&kDeleted, 1), at) ||
      !Flush(change->fd.Get())) {
    return Fail(FileError::Io, "写不进“" + name_ + "”：" + SystemError());
  }
  recordCount_ = change->parsed.recordCount;
  layout_ = layout;
  blockRecords_ = 0;
  ::close(fd_);
  fd_ = change->fd.Release();
  ::flock(fd_, LOCK_UN);
  return true;
}

bool RecordFile::PurgeDeletedRecords() {
  if (!open_) return NoDatabase();
  auto change = BeginChange(path_, name_, error_, errorKind_);
  if (!change) return false;
  const Layout& layout = change->parsed.layout;
  const int from = change->fd.Get();
  // A file under several names would be split in two by a rename, and rewriting it in place
  // could be torn by a crash. Its marked records are already gone for every reader, so they
  // keep their space instead.
  if (change->info.st_nlink > 1) {
    cursor_ = 0;
    return true;
  }

  // The purged file takes the place of the file itself, not of a link to it, so the link
  // stays and later changes through it reach the same file.
  char* resolved = ::realpath(path_.c_str(), nullptr);
  if (resolved == nullptr) return Fail(FileError::Io, "找不到“" + name_ + "”：" + SystemError());
  const std::string target = resolved;
  ::free(resolved);
  RemoveStaleTemporaries(std::filesystem::path(target).parent_path());

  auto temporary = CreateTemporaryBeside(target);
  if (!temporary) {
    return Fail(FileError::Io, "在“" + name_ + "”旁边建不了新文件：" + SystemError());
  }
  auto& [to, temporaryName] = *temporary;
  auto abandon = [&, &temporaryName = temporaryName](FileError kind, std::string message) {
    if (Allowed(FileCall::Unlink)) ::unlink(temporaryName.c_str());
    return Fail(kind, std::move(message));
  };
  auto writeFailed = [&] { return abandon(FileError::Io, "写不了新文件：" + SystemError()); };

  std::string header(layout.headerLength, '\0');
  if (ReadAt(from, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) {
    return abandon(FileError::Io, "读不了“" + name_ + "”：" + SystemError());
  }
  uint64_t written = header.size();
  std::string block, kept;
  const size_t perBlock = std::max<size_t>(1, kBlockBytes / layout.recordLength);
  uint32_t keptCount = 0;
  for (size_t first = 0; first < change->parsed.recordCount; first += perBlock) {
    size_t n = std::min(perBlock, change->parsed.recordCount - first);
    block.resize(n * layout.recordLength);
    if (ReadAt(from, block.data(), block.size(),
               layout.headerLength + uint64_t{first} * layout.recordLength) !=
        static_cast<ssize_t>(block.size())) {
      return abandon(FileError::Io, "读不了“" + name_ + "”：" + SystemError());
    }
    kept.clear();
    for (size_t i = 0; i < n; ++i) {
      std::string_view record =
          std::string_view(block).substr(i * layout.recordLength, layout.recordLength);
      if (record[0] == kDeleted) continue;
      if (record[0] != kLive) {
        return abandon(FileError::Refused, "“" + name_ + "”不能当作自编码数据库，原样未动：" +
                                               DamagedRecord(first + i, record[0]));
      }
      kept += record;
      ++keptCount;
    }
    if (!WriteAt(to.Get(), kept, written)) return writeFailed();
    written += kept.size();
  }
  header.replace(1, 7, DateAndCount(keptCount));
  if (!WriteAt(to.Get(), header, 0) || !WriteAt(to.Get(), std::string_view(&kFileEnd, 1), written))
    return writeFailed();
  const mode_t mode = change->info.st_mode & 07777;
  if (!Allowed(FileCall::ChangeMode) || ::fchmod(to.Get(), mode) != 0) return writeFailed();
  struct stat made {};
  if (::fstat(to.Get(), &made) != 0) return writeFailed();
  if (made.st_uid != change->info.st_uid || made.st_gid != change->info.st_gid) {
    if (!Allowed(FileCall::ChangeOwner) ||
        ::fchown(to.Get(), change->info.st_uid, change->info.st_gid) != 0) {
      return abandon(FileError::Io,
                     "新文件不能保持“" + name_ + "”原来的属主，未作清理：" + SystemError());
    }
  }
  if (!Flush(to.Get())) return writeFailed();
  if (!Allowed(FileCall::Rename) || ::rename(temporaryName.c_str(), target.c_str()) != 0) {
    return abandon(FileError::Io, "新文件换不了“" + name_ + "”：" + SystemError());
  }
  const bool flushed = FlushFolderOf(target);
  // From now on this RecordFile reads the purged file.
  layout_ = layout;
  recordCount_ = keptCount;
  cursor_ = 0;
  blockRecords_ = 0;
  ::close(fd_);
  fd_ = to.Release();
  if (!flushed) return Fail(FileError::Io, "“" + name_ + "”所在的文件夹写不进盘：" + SystemError());
  return true;
}

}  // namespace lange::self_code
