// The record file (.kvt) that keeps self-codes: creation, and one open file with its cursor.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lange::self_code {

// The only field type: text, stored as GBK bytes.
inline constexpr int kTextField = 10;

// One field of a record file as CreateDatabase receives it.
struct FieldDescription {
  std::string name;  // GBK, 1 to 10 bytes
  int type = kTextField;
  int maximumLength = 20;  // bytes, 1 to 254

  bool operator==(const FieldDescription&) const = default;
};

// Creates an empty record file, name + ".kvt", in `folder` (the working directory when empty).
// False when that file exists already (it is never overwritten), when a field cannot be stored
// (a name of 0 or more than 10 bytes, a type other than text, a width outside 1 to 254) or when
// the file cannot be written. The file appears whole or not at all; true once it bears its name.
bool CreateDatabase(std::string_view name, const std::vector<FieldDescription>& fields,
                    const std::filesystem::path& folder = {});

// Removes the temporary files that a process killed while creating or purging a record file
// left in `folder` (the working directory when empty). Those of live processes stay.
void RemoveStaleTemporaries(const std::filesystem::path& folder = {});

// What went wrong in the last operation of a RecordFile that failed.
enum class FileError {
  None,
  Missing,  // the file is not there
  Busy,     // another program held its lock for longer than a user can wait
  Refused,  // it is not a record file, or not of the expected layout: never written
  Io,       // the system refused a read or a write
  Value,    // a value that cannot be stored; the file is untouched
};

// One current database and its current record. Each user of the self-codes (the manager window,
// the editor's search) keeps its own, so opening a file in one never moves the other.
//
// The records are read as the cursor reaches them, a block at a time: a search costs a pass
// over the file and a few pages of memory however large it is. The file stays open until the
// next OpenDatabase; records added through another RecordFile become visible at the next open.
// Changes (add, delete, purge) work on the file as it is on disk at that moment, under an
// exclusive lock, so no change made by someone else is lost.
class RecordFile {
 public:
  // How long an open or a change waits for a lock another program holds.
  static constexpr int kLockWaitMilliseconds = 1000;

  RecordFile();
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Makes the file current, its first record the current record. A missing file, one that is
  // not a record file, or one whose fields differ from `expectedFields` (when given) leaves no
  // current database, and LastError() says why; such a file is never written. Callers may
  // ignore the result.
  bool OpenDatabase(std::string_view fileName,
                    const std::vector<FieldDescription>& expectedFields = {});

  bool HasCurrentDatabase() const { return open_; }
  // Why the last failed operation failed, UTF-8, naming the file; the empty text after a
  // successful open.
  const std::string& LastError() const { return error_; }
  FileError LastErrorKind() const { return errorKind_; }

  void GoToFirstRecord();
  // From the current record on, the first record not marked deleted for which the condition
  // holds becomes current; the condition runs with each record current and reads it through
  // ReadField. False, with the cursor past the last record, when none is left. A record found
  // damaged on the way, or a failed read, ends the current database with the reason.
  bool FindRecord(const std::function<bool()>& condition);
  // The value of field `fieldNumber` (1-based) of the current record, exactly as it was added;
  // the empty text past the last record, for a field that does not exist or with no database.
  std::string ReadField(int fieldNumber) const;
  // The same value, valid until the cursor moves.
  std::string_view FieldView(int fieldNumber) const;
  // One record forward.
  void SkipRecords();

  // Appends a record at the end of the file, wherever the cursor is, and leaves the cursor
  // where it was. False, writing nothing, when a value is wider than its field or holds a zero
  // byte: a value is never cut. False too on any error of the file, which is then left as it
  // was.
  bool AddRecord(std::string_view value1, std::string_view value2);
  // Marks the current record deleted. False when there is no current record, or when the file
  // no longer holds that record where this RecordFile read it (changed since it was opened).
  bool DeleteRecord();
  // Removes the records marked deleted from the file; the first record becomes current. A
  // symbolic link stays a link to the purged file, and the file keeps its mode and owner. A
  // file with hard links keeps its marked records (hidden from every reader), so that its
  // names still name one file.
  bool PurgeDeletedRecords();

  // The file layout as read.
  struct Layout {
    size_t headerLength = 0;
    size_t recordLength = 0;
    std::vector<FieldDescription> fields;
    std::vector<size_t> offsets;  // of each field inside a record, after the deletion flag
  };

 private:
  bool Fail(FileError kind, std::string message);
  bool NoDatabase();
  void Close();
  // The bytes of record `index`, read into the block if need be; empty when it cannot be read.
  std::string_view Record(size_t index) const {
    if (index - blockFirst_ < blockRecords_) {
      return {block_.data() + (index - blockFirst_) * layout_.recordLength, layout_.recordLength};
    }
    return LoadRecord(index);
  }
  std::string_view LoadRecord(size_t index) const;

  bool open_ = false;
  int fd_ = -1;
  std::string path_;  // absolute, so a later change of working directory cannot redirect writes
  std::string name_;  // as the caller gave it, for messages
  Layout layout_;
  size_t recordCount_ = 0;
  size_t cursor_ = 0;
  // A block of consecutive records as read from the file.
  mutable std::string block_;
  mutable size_t blockFirst_ = 0;
  mutable size_t blockRecords_ = 0;
  mutable std::string readError_;  // why the last block could not be read
  std::string error_;
  FileError errorKind_ = FileError::None;
};

// Tests only: the calls that change a file on disk.
enum class FileCall { Write, Flush, Truncate, Rename, Link, Unlink, ChangeMode, ChangeOwner };
// Tests only: runs before each call that changes a file on disk, so a test can see the order of
// the calls or end the process between two of them. A false makes that call fail as the disk
// would (EIO) instead of running.
using FileCallHook = std::function<bool(FileCall call)>;
void SetFileCallHookForTesting(FileCallHook hook);

}  // namespace lange::self_code
