// The record file (.kvt) that keeps self-codes: creation, and one open file with its cursor.
#pragma once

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
};

// Creates an empty record file, name + ".kvt", in `folder` (the working directory when empty).
// False when that file exists already (it is never overwritten), when a field cannot be stored
// (a name of 0 or more than 10 bytes, a type other than text, a width outside 1 to 254) or when
// the file cannot be written. The file appears whole or not at all.
bool CreateDatabase(std::string_view name, const std::vector<FieldDescription>& fields,
                    const std::filesystem::path& folder = {});

// One current database and its current record. Each user of the self-codes (the manager window,
// the editor's search) keeps its own, so opening a file in one never moves the other.
//
// OpenDatabase reads the whole file into memory: the search reads every record on every
// keystroke, and reopening is how changes made through another RecordFile become visible.
// Changes (add, delete, purge) work on the file as it is on disk at that moment, under an
// exclusive lock, never on the copy in memory, so no change made by someone else is lost; the
// copy in memory is then refreshed from the file.
class RecordFile {
 public:
  // Makes the file current, its first record the current record. A missing file or one that
  // is not a record file leaves no current database, and LastError() says why; such a file is
  // never written. Callers may ignore the result.
  bool OpenDatabase(std::string_view fileName);

  bool HasCurrentDatabase() const { return open_; }
  // Why the last OpenDatabase, AddRecord, DeleteRecord or PurgeDeletedRecords failed.
  const std::string& LastError() const { return error_; }

  void GoToFirstRecord();
  // From the current record on, the first record not marked deleted for which the condition
  // holds becomes current; the condition runs with each record current and reads it through
  // ReadField. False, with the cursor past the last record, when none is left.
  bool FindRecord(const std::function<bool()>& condition);
  // The value of field `fieldNumber` (1-based) of the current record, exactly as it was added;
  // the empty text past the last record, for a field that does not exist or with no database.
  std::string ReadField(int fieldNumber) const;
  // One record forward.
  void SkipRecords();

  // Appends a record at the end of the file, wherever the cursor is, and leaves the cursor
  // where it was. False, writing nothing, when a value is wider than its field or holds a zero
  // byte: a value is never cut. False too on any error of the file.
  bool AddRecord(std::string_view value1, std::string_view value2);
  // Marks the current record deleted. False when there is no current record, or when the file
  // no longer holds that record where this RecordFile read it (changed since it was opened).
  bool DeleteRecord();
  // Removes the records marked deleted from the file; the first record becomes current.
  bool PurgeDeletedRecords();

  // The file layout as read, needed to address fields in memory.
  struct Layout {
    size_t headerLength = 0;
    size_t recordLength = 0;
    std::vector<size_t> offsets;  // of each field inside a record, after the deletion flag
    std::vector<size_t> widths;
  };

 private:
  bool Fail(std::string message);
  bool Adopt(std::string bytes);
  std::string_view Record(size_t index) const;

  bool open_ = false;
  std::string path_;   // absolute, so a later change of working directory cannot redirect writes
  std::string image_;  // the whole file as last read or written
  Layout layout_;
  size_t recordCount_ = 0;
  size_t cursor_ = 0;
  std::string error_;
};

// Tests only: called after every step that changes a file on disk (each write, flush, rename,
// link and unlink), with the step's name. Crash tests kill a child process there.
using FileStepHook = void (*)(const char* step);
void SetFileStepHookForTesting(FileStepHook hook);

}  // namespace lange::self_code
