// Tests of the record file: exact values, listing, delete and purge, two users of one file,
// refused files, and crashes at every step of a change.
#include "self_code/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../support/killed_child.h"
#include "text/gbk.h"

namespace lange::self_code {
namespace {

namespace fs = std::filesystem;
using text::Gbk;

using Record = std::pair<std::string, std::string>;
using Records = std::vector<Record>;

const std::vector<FieldDescription>& CategoryFields() {
  static const std::vector<FieldDescription> fields = {{Gbk("汉字"), kTextField, 30},
                                                       {Gbk("编码"), kTextField, 15}};
  return fields;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every live record from the first, as a caller lists them.
Records List(RecordFile& file) {
  Records records;
  file.GoToFirstRecord();
  while (file.FindRecord([] { return true; })) {
    records.emplace_back(file.ReadField(1), file.ReadField(2));
    file.SkipRecords();
  }
  return records;
}

Records ListFile(const fs::path& path) {
  RecordFile file;
  EXPECT_TRUE(file.OpenDatabase(path.string())) << file.LastError();
  return List(file);
}

// The phrases of the records whose code begins with `code`, in file order.
std::vector<std::string> Search(RecordFile& file, const std::string& code) {
  std::vector<std::string> phrases;
  file.GoToFirstRecord();
  while (file.FindRecord([&] { return file.ReadField(2).starts_with(code); })) {
    phrases.push_back(file.ReadField(1));
    file.SkipRecords();
  }
  return phrases;
}

// Header facts, read straight from the bytes.
size_t HeaderLength(const std::string& bytes) {
  return static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
}
size_t RecordLength(const std::string& bytes) {
  return static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
}
void SetCount(std::string& bytes, uint32_t count) {
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(count >> (8 * i));
}
// The bytes without the date of the last change, which depends on the day of the test.
std::string WithoutDate(std::string bytes) {
  if (bytes.size() >= 4) bytes.replace(1, 3, 3, '\0');
  return bytes;
}

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lange-kvt-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A category file holding `records`, created and filled through the interface.
  fs::path MakeFile(const Records& records, const std::string& name = "cat") {
    fs::path path = folder_ / (name + ".kvt");
    fs::remove(path);
    EXPECT_TRUE(CreateDatabase(name, CategoryFields(), folder_));
    RecordFile file;
    EXPECT_TRUE(file.OpenDatabase(path.string())) << file.LastError();
    for (const auto& [phrase, code] : records) EXPECT_TRUE(file.AddRecord(phrase, code));
    return path;
  }

  fs::path folder_;
};

const Records kThree = {{Gbk("中国"), "zg"}, {Gbk("聊天"), "lt"}, {Gbk("你好"), "nh"}};

TEST_F(RecordFileTest, ValuesReadBackExactlyAsAdded) {
  const Records values = {
      {Gbk("中国") + "      ", "zg"},  // trailing blanks, as the phrase was typed
      {"", ""},
      {"   ", "b"},
      {Gbk("一二三四五六七八九十一二三四五"), "abcdefghijklmno"},  // exactly 30 and 15 bytes
      {Gbk("中 华 人 民"), " a b "},
      {"\xFF\x80\x81", "\x7F\x01"},
  };
  ASSERT_EQ(values[3].first.size(), 30u);
  fs::path path = MakeFile({});
  RecordFile writer;
  ASSERT_TRUE(writer.OpenDatabase(path.string()));
  for (const auto& [phrase, code] : values) EXPECT_TRUE(writer.AddRecord(phrase, code));
  EXPECT_EQ(List(writer), values);
  EXPECT_EQ(ListFile(path), values);
}

TEST_F(RecordFileTest, AValueThatDoesNotFitIsRefusedAndNothingWritten) {
  const Records refused = {
      {std::string(31, 'x'), "a"},                         // one byte too wide
      {Gbk("一二三四五六七八九十一二三四五") + "a", "a"},  // one byte too wide
      {"a", std::string(16, 'y')},                         // a code too wide
      {std::string("a\0b", 3), "a"},                       // zero bytes cannot be stored
      {"a", std::string(1, '\0')},
  };
  fs::path path = MakeFile(kThree);
  const std::string before = ReadBytes(path);
  RecordFile file;
  ASSERT_TRUE(file.OpenDatabase(path.string()));
  for (const auto& [phrase, code] : refused) {
    SCOPED_TRACE(phrase + " / " + code);
    EXPECT_FALSE(file.AddRecord(phrase, code));
    EXPECT_FALSE(file.LastError().empty());
    EXPECT_EQ(ReadBytes(path), before);
  }
  EXPECT_EQ(List(file), kThree);
}

TEST_F(RecordFileTest, ListingAndSearchFollowFileOrderAndSkipDeletedRecords) {
  fs::path path = MakeFile({{Gbk("甲"), "a"},
                            {Gbk("乙"), "ab"},
                            {Gbk("丙"), "abc"},
                            {Gbk("乙"), "ab"},
                            {Gbk("丁"), "b"}});
  RecordFile file;
  ASSERT_TRUE(file.OpenDatabase(path.string()));
  EXPECT_EQ(Search(file, "a"), (std::vector{Gbk("甲"), Gbk("乙"), Gbk("丙"), Gbk("乙")}));
  EXPECT_EQ(Search(file, "abc"), std::vector{Gbk("丙")});
  EXPECT_EQ(Search(file, "abcd"), std::vector<std::string>{});

  // FindRecord starts at the current record itself.
  file.GoToFirstRecord();
  auto isAb = [&] { return file.ReadField(2) == "ab"; };
  ASSERT_TRUE(file.FindRecord(isAb));
  ASSERT_TRUE(file.FindRecord(isAb));
  EXPECT_EQ(file.ReadField(1), Gbk("乙"));

  // A record added twice and deleted once is still there once; the delete reaches the file.
  ASSERT_TRUE(file.DeleteRecord());
  const std::vector<std::string> left = {Gbk("甲"), Gbk("丙"), Gbk("乙")};
  EXPECT_EQ(Search(file, "a"), left);
  RecordFile other;
  ASSERT_TRUE(other.OpenDatabase(path.string()));
  EXPECT_EQ(Search(other, "a"), left);

  const size_t sizeBefore = ReadBytes(path).size();
  ASSERT_TRUE(file.PurgeDeletedRecords());
  EXPECT_EQ(ReadBytes(path).size(), sizeBefore - RecordLength(ReadBytes(path)));
  EXPECT_EQ(file.ReadField(1), Gbk("甲"));
  const Records afterPurge = {
      {Gbk("甲"), "a"}, {Gbk("丙"), "abc"}, {Gbk("乙"), "ab"}, {Gbk("丁"), "b"}};
  EXPECT_EQ(List(file), afterPurge);
  EXPECT_EQ(ListFile(path), afterPurge);
}

TEST_F(RecordFileTest, TwoUsersOfOneFileSeeEachOthersChangesAfterReopening) {
  fs::path path = MakeFile(kThree);
  RecordFile manager, search;
  ASSERT_TRUE(manager.OpenDatabase(path.string()));
  ASSERT_TRUE(search.OpenDatabase(path.string()));

  ASSERT_TRUE(manager.AddRecord(Gbk("一"), "y"));
  EXPECT_EQ(List(search).size(), 3u);
  ASSERT_TRUE(search.OpenDatabase(path.string()));
  EXPECT_EQ(List(search).back(), Record(Gbk("一"), "y"));

  // Each adds without having seen the other's latest record: neither record is lost.
  ASSERT_TRUE(search.AddRecord(Gbk("二"), "e"));
  ASSERT_TRUE(manager.AddRecord(Gbk("三"), "s"));
  Records expected = kThree;
  expected.insert(expected.end(), {{Gbk("一"), "y"}, {Gbk("二"), "e"}, {Gbk("三"), "s"}});
  EXPECT_EQ(ListFile(path), expected);

  // A delete through a copy that a purge made stale is refused rather than hit another record.
  manager.GoToFirstRecord();
  search.GoToFirstRecord();
  ASSERT_TRUE(search.DeleteRecord());
  ASSERT_TRUE(search.PurgeDeletedRecords());
  const std::string purged = ReadBytes(path);
  EXPECT_FALSE(manager.DeleteRecord());
  EXPECT_FALSE(manager.LastError().empty());
  EXPECT_EQ(ReadBytes(path), purged);
  expected.erase(expected.begin());
  EXPECT_EQ(ListFile(path), expected);
}

TEST_F(RecordFileTest, WithoutACurrentDatabaseNothingChanges) {
  fs::path path = MakeFile(kThree);
  const std::string before = ReadBytes(path);
  const fs::path missing = folder_ / "missing.kvt";

  RecordFile neverOpened, openedMissing;
  ASSERT_TRUE(openedMissing.OpenDatabase(path.string()));
  EXPECT_FALSE(openedMissing.OpenDatabase(missing.string()));
  EXPECT_NE(openedMissing.LastError().find("missing.kvt"), std::string::npos);

  for (RecordFile* file : {&neverOpened, &openedMissing}) {
    EXPECT_FALSE(file->HasCurrentDatabase());
    file->GoToFirstRecord();
    bool asked = false;
    EXPECT_FALSE(file->FindRecord([&] { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(file->ReadField(1), "");
    file->SkipRecords();
    EXPECT_FALSE(file->AddRecord("a", "a"));
    EXPECT_FALSE(file->DeleteRecord());
    EXPECT_FALSE(file->PurgeDeletedRecords());
  }
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(RecordFileTest, CreateDatabaseMakesAnEmptyFileAndNeverReplacesOne) {
  ASSERT_TRUE(CreateDatabase("cat", CategoryFields(), folder_));
  const fs::path path = folder_ / "cat.kvt";
  EXPECT_EQ(ListFile(path), Records{});
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

  RecordFile file;
  ASSERT_TRUE(file.OpenDatabase(path.string()));
  ASSERT_TRUE(file.AddRecord("a", "a"));
  const std::string filled = ReadBytes(path);
  EXPECT_FALSE(CreateDatabase("cat", CategoryFields(), folder_));
  EXPECT_FALSE(CreateDatabase("cat", {{"x", kTextField, 5}}, folder_));
  EXPECT_EQ(ReadBytes(path), filled);

  // A field the layout cannot hold creates nothing.
  const std::vector<std::vector<FieldDescription>> unstorable = {
      {},
      {{"", kTextField, 20}},
      {{"abcdefghijk", kTextField, 20}},
      {{"name", 11, 20}},
      {{"name", kTextField, 0}},
      {{"name", kTextField, 255}},
      {{"a", kTextField, 20}, {"b", kTextField, -1}},
  };
  for (const auto& fields : unstorable) {
    EXPECT_FALSE(CreateDatabase("bad", fields, folder_));
    EXPECT_FALSE(fs::exists(folder_ / "bad.kvt"));
  }
  ASSERT_TRUE(CreateDatabase("default", {{"name"}}, folder_));
  RecordFile defaults;
  ASSERT_TRUE(defaults.OpenDatabase((folder_ / "default.kvt").string()));
  EXPECT_TRUE(defaults.AddRecord(std::string(20, 'x'), ""));
  EXPECT_FALSE(defaults.AddRecord(std::string(21, 'x'), ""));
  EXPECT_FALSE(defaults.AddRecord("a", "b"));  // there is no second field to hold "b"

  // The answer says whether the file bears its name: a folder that cannot be flushed after the
  // link does not make a created file "failed", and a failed link leaves nothing behind.
  struct Case {
    FileCall failing;
    bool created;
  } cases[] = {{FileCall::Link, false}, {FileCall::Write, false}, {FileCall::Flush, true}};
  for (const Case& c : cases) {
    static FileCall failing;
    static int flushes;
    failing = c.failing;
    flushes = 0;
    // The folder's flush is the second one.
    SetFileCallHookForTesting([](FileCall call) {
      if (call == FileCall::Flush && ++flushes < 2) return true;
      return call != failing;
    });
    fs::remove(folder_ / "late.kvt");
    const bool created = CreateDatabase("late", CategoryFields(), folder_);
    SetFileCallHookForTesting(nullptr);
    EXPECT_EQ(created, c.created);
    EXPECT_EQ(fs::exists(folder_ / "late.kvt"), c.created);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()),
              c.created ? 3 : 2);
  }
}

TEST_F(RecordFileTest, NamesWithoutAFolderLieInTheWorkingDirectory) {
  struct BackToWorkingDirectory {
    ~BackToWorkingDirectory() { fs::current_path(path); }
    fs::path path = fs::current_path();
  } backAtTheEnd;
  fs::current_path(folder_);
  const std::string name = Gbk("文学 写作");
  EXPECT_TRUE(CreateDatabase(name, CategoryFields()));
  RecordFile file;
  EXPECT_TRUE(file.OpenDatabase(name + ".kvt"));
  // A later change of working directory does not move the open file.
  fs::create_directory("elsewhere");
  fs::current_path("elsewhere");
  EXPECT_TRUE(file.AddRecord(Gbk("文"), "w"));
  fs::current_path(backAtTheEnd.path);
  EXPECT_EQ(ListFile(folder_ / (name + ".kvt")), (Records{{Gbk("文"), "w"}}));
  EXPECT_FALSE(fs::exists(folder_ / "elsewhere" / (name + ".kvt")));
}

// sample.kvt was built byte by byte by make_fixtures.py beside it, from the layout alone.
TEST_F(RecordFileTest, ReadsAndWritesTheFixtureLayoutByteForByte) {
  const std::string fixture = ReadBytes(fs::path(LANGE_TEST_DATA) / "kvt" / "sample.kvt");
  ASSERT_FALSE(fixture.empty());
  const Records live = {{Gbk("中国") + "  ", "zg"},
                        {"", ""},
                        {Gbk("一二三四五六七八九十一二三四五"), "abcdefghijklmno"}};
  WriteBytes(folder_ / "fixture.kvt", fixture);
  EXPECT_EQ(ListFile(folder_ / "fixture.kvt"), live);

  fs::path path = MakeFile({live[0], live[1], {Gbk("删除"), "sc"}, live[2]});
  RecordFile file;
  ASSERT_TRUE(file.OpenDatabase(path.string()));
  file.GoToFirstRecord();
  ASSERT_TRUE(file.FindRecord([&] { return file.ReadField(2) == "sc"; }));
  ASSERT_TRUE(file.DeleteRecord());
  EXPECT_EQ(WithoutDate(ReadBytes(path)), WithoutDate(fixture));
}

TEST_F(RecordFileTest, ABrokenFileIsRefusedWithAReasonAndLeftUntouched) {
  const std::string good = ReadBytes(MakeFile(kThree, "good"));
  const size_t header = HeaderLength(good), record = RecordLength(good);
  auto with = [&](size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  std::string countOne = good;
  SetCount(countOne, 1);
  const std::vector<std::pair<const char*, std::string>> broken = {
      {"empty", ""},
      {"half a header", good.substr(0, 20)},
      {"cut inside the field list", good.substr(0, 50)},
      {"cut after the header", good.substr(0, header)},
      {"cut inside a counted record", good.substr(0, good.size() - 10)},
      {"one counted record missing", good.substr(0, good.size() - record - 1)},
      {"another kind of file", with(0, 0x30)},
      {"a number field", with(32 + 11, 'N')},
      {"a field of width zero", with(32 + 16, 0)},
      {"a record length that fits no field list", with(10, static_cast<char>(good[10] + 1))},
      {"a header length that fits no field list", with(8, static_cast<char>(good[8] + 1))},
      {"no end of the field list", with(header - 1, 'x')},
      {"a garbled deletion flag", with(header + record, 'x')},
      {"two records more than counted", countOne},
      {"text", "This is a note, not a record file.\n"},
  };
  for (const auto& [what, bytes] : broken) {
    SCOPED_TRACE(what);
    const fs::path path = folder_ / "broken.kvt";
    WriteBytes(path, bytes);
    RecordFile file;
    // A damaged record is found when the listing reaches it, and ends the database there.
    if (file.OpenDatabase(path.string())) List(file);
    EXPECT_FALSE(file.HasCurrentDatabase());
    EXPECT_EQ(file.LastErrorKind(), FileError::Refused);
    EXPECT_NE(file.LastError().find("broken.kvt"), std::string::npos) << file.LastError();
    EXPECT_FALSE(file.AddRecord("a", "a"));
    EXPECT_FALSE(file.FindRecord([] { return true; }));
    EXPECT_FALSE(file.PurgeDeletedRecords());
    EXPECT_EQ(ReadBytes(path), bytes);

    // Broken while open: no change is made to it either. An add needs only the header and the
    // end, so a record damaged in the middle is left to the purge to find.
    WriteBytes(path, good);
    ASSERT_TRUE(file.OpenDatabase(path.string()));
    ASSERT_TRUE(file.FindRecord([] { return true; }));
    WriteBytes(path, bytes);
    if (std::string(what) != "a garbled deletion flag") {
      EXPECT_FALSE(file.AddRecord("a", "a"));
      EXPECT_FALSE(file.DeleteRecord());
    }
    EXPECT_FALSE(file.PurgeDeletedRecords());
    EXPECT_FALSE(file.LastError().empty());
    EXPECT_EQ(ReadBytes(path), bytes);
  }
  RecordFile folder;
  EXPECT_FALSE(folder.OpenDatabase(folder_.string()));
  EXPECT_FALSE(folder.LastError().empty());

  // Far larger than a record file can be (sparse here): refused from its size, never read.
  const fs::path huge = folder_ / "huge.kvt";
  const uintmax_t hugeSize = uintmax_t{5} << 30;
  std::string hugeHeader = good.substr(0, header);
  SetCount(hugeHeader, static_cast<uint32_t>((hugeSize - header) / record));
  WriteBytes(huge, hugeHeader);
  fs::resize_file(huge, hugeSize);
  RecordFile hugeFile;
  EXPECT_FALSE(hugeFile.OpenDatabase(huge.string()));
  EXPECT_EQ(hugeFile.LastErrorKind(), FileError::Refused);
  EXPECT_EQ(fs::file_size(huge), hugeSize);
}

TEST_F(RecordFileTest, AnotherFieldLayoutIsRefusedWhereOneIsExpected) {
  const std::vector<std::vector<FieldDescription>> others = {
      {{Gbk("汉字"), kTextField, 254}, {Gbk("编码"), kTextField, 254}},
      {{Gbk("编码"), kTextField, 15}, {Gbk("汉字"), kTextField, 30}},
      {{Gbk("汉字"), kTextField, 30}},
      {{Gbk("汉字"), kTextField, 30}, {Gbk("编码"), kTextField, 15}, {"x", kTextField, 1}},
  };
  for (size_t i = 0; i < others.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string name = "other" + std::to_string(i);
    ASSERT_TRUE(CreateDatabase(name, others[i], folder_));
    const fs::path path = folder_ / (name + ".kvt");
    RecordFile file;
    EXPECT_TRUE(file.OpenDatabase(path.string())) << "any layout opens when none is expected";
    EXPECT_FALSE(file.OpenDatabase(path.string(), CategoryFields()));
    EXPECT_EQ(file.LastErrorKind(), FileError::Refused);
    EXPECT_NE(file.LastError().find(name + ".kvt"), std::string::npos);
    EXPECT_FALSE(file.AddRecord("a", "a"));
  }
  RecordFile category;
  EXPECT_TRUE(category.OpenDatabase(MakeFile(kThree).string(), CategoryFields()));
}

// Another dBase writer pads values with blanks: those blanks are padding, not part of the value.
TEST_F(RecordFileTest, BlankPaddingReadsAsZeroPaddingDoes) {
  const fs::path path = MakeFile({{Gbk("中国"), "zg"}, {Gbk("甲"), "j"}});
  std::string bytes = ReadBytes(path);
  const size_t header = HeaderLength(bytes), record = RecordLength(bytes);
  for (size_t r = 0; r < 2; ++r) {
    std::replace(bytes.begin() + static_cast<long>(header + r * record + 1),
                 bytes.begin() + static_cast<long>(header + (r + 1) * record), '\0', ' ');
  }
  WriteBytes(path, bytes);
  RecordFile file;
  ASSERT_TRUE(file.OpenDatabase(path.string()));
  EXPECT_EQ(List(file), (Records{{Gbk("中国"), "zg"}, {Gbk("甲"), "j"}}));
  // Our own values keep their trailing blanks: a zero byte in the record shows our padding.
  ASSERT_TRUE(file.AddRecord(Gbk("乙") + "  ", "y "));
  EXPECT_EQ(List(file).back(), Record(Gbk("乙") + "  ", "y "));
}

TEST_F(RecordFileTest, AnotherProgramHoldingTheLockIsWaitedForOnlyBriefly) {
  const fs::path path = MakeFile(kThree);
  const std::string before = ReadBytes(path);
  RecordFile file;
  ASSERT_TRUE(file.OpenDatabase(path.string()));
  // A lock taken through another open of the file, as another process would hold it.
  const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_FALSE(file.AddRecord("a", "a"));
  EXPECT_EQ(file.LastErrorKind(), FileError::Busy);
  RecordFile reader;
  EXPECT_FALSE(reader.OpenDatabase(path.string()));
  EXPECT_EQ(reader.LastErrorKind(), FileError::Busy);
  ::close(holder);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(file.AddRecord("a", "a")) << file.LastError();
}

// The calls of a change as they reach the disk; a change that fails at any of them leaves the
// file as it was.
std::vector<FileCall> calls;

TEST_F(RecordFileTest, AnAddFlushesTheRecordBeforeTheCountAndAFailedAddLeavesNoTrace) {
  struct HookOff {
    ~HookOff() { SetFileCallHookForTesting(nullptr); }
  } hookOff;
  const fs::path path = MakeFile(kThree);
  RecordFile file;
  ASSERT_TRUE(file.OpenDatabase(path.string()));
  calls.clear();
  SetFileCallHookForTesting([](FileCall call) {
    calls.push_back(call);
    return true;
  });
  ASSERT_TRUE(file.AddRecord(Gbk("新"), "x"));
  // The record reaches the disk before the count that makes it part of the file.
  EXPECT_EQ(calls,
            (std::vector{FileCall::Write, FileCall::Flush, FileCall::Write, FileCall::Flush}));

  for (size_t failing = 0; failing < 4; ++failing) {
    SCOPED_TRACE("call " + std::to_string(failing + 1) + " fails");
    const std::string before = ReadBytes(path);
    static size_t made, failAt;
    made = 0;
    failAt = failing;
    SetFileCallHookForTesting([](FileCall) { return made++ != failAt; });
    EXPECT_FALSE(file.AddRecord(Gbk("败"), "b"));
    EXPECT_EQ(file.LastErrorKind(), FileError::Io);
    EXPECT_EQ(ReadBytes(path), before);
    SetFileCallHookForTesting(nullptr);
    EXPECT_EQ(ListFile(path).size(), 4u) << "adding again stores it once";
  }
}

TEST_F(RecordFileTest, APurgeKeepsLinksAndTheModeOfItsFile) {
  const fs::path real = MakeFile(kThree, "real");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(folder_ / "links");
  const fs::path link = folder_ / "links" / "cat.kvt";
  fs::create_symlink(real, link);

  RecordFile file;
  ASSERT_TRUE(file.OpenDatabase(link.string()));
  ASSERT_TRUE(file.DeleteRecord());
  ASSERT_TRUE(file.PurgeDeletedRecords()) << file.LastError();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const Records left(kThree.begin() + 1, kThree.end());
  EXPECT_EQ(ListFile(real), left);
  EXPECT_EQ(ReadBytes(real).size(),
            HeaderLength(ReadBytes(real)) + 2 * RecordLength(ReadBytes(real)) + 1);

  // A later add through the link reaches the same file.
  ASSERT_TRUE(file.AddRecord(Gbk("后"), "h"));
  EXPECT_EQ(ListFile(real).back(), Record(Gbk("后"), "h"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "links"), fs::directory_iterator()), 1);

  // Under two names, the file stays one file: the deleted record is hidden, not purged.
  const fs::path other = folder_ / "links" / "hard.kvt";
  fs::create_hard_link(real, other);
  ASSERT_TRUE(file.OpenDatabase(other.string()));
  ASSERT_TRUE(file.DeleteRecord());
  ASSERT_TRUE(file.PurgeDeletedRecords()) << file.LastError();
  EXPECT_TRUE(fs::equivalent(real, other));
  EXPECT_EQ(ListFile(real), ListFile(other));
  EXPECT_EQ(ListFile(real).front(), kThree[2]);
}

// Every state a write of an added record can be torn in: the header still counts the earlier
// records, and the file ends anywhere between the old end and the new.
TEST_F(RecordFileTest, ATornAddStillOpensWithEveryEarlierRecord) {
  const fs::path path = MakeFile(kThree);
  const std::string before = ReadBytes(path);
  const Record added = {Gbk("新"), "xin"}, next = {Gbk("后"), "hou"};
  {
    RecordFile file;
    ASSERT_TRUE(file.OpenDatabase(path.string()));
    ASSERT_TRUE(file.AddRecord(added.first, added.second));
  }
  const std::string after = ReadBytes(path);
  const size_t whole = HeaderLength(after) + 4 * RecordLength(after);
  Records withAdded = kThree;
  withAdded.push_back(added);

  for (size_t length = before.size() - 1; length <= after.size(); ++length) {
    SCOPED_TRACE(length);
    std::string torn = after.substr(0, length);
    torn.replace(1, 7, before.substr(1, 7));
    WriteBytes(path, torn);
    const Records expected = length >= whole ? withAdded : kThree;
    RecordFile file;
    ASSERT_TRUE(file.OpenDatabase(path.string())) << file.LastError();
    EXPECT_EQ(List(file), expected);
    EXPECT_EQ(ReadBytes(path), torn);

    // The next add lands after them, and leaves a file whose header counts what it holds.
    ASSERT_TRUE(file.AddRecord(next.first, next.second)) << file.LastError();
    Records expectedNext = expected;
    expectedNext.push_back(next);
    EXPECT_EQ(ListFile(path), expectedNext);
    const std::string repaired = ReadBytes(path);
    EXPECT_EQ(repaired.size(),
              HeaderLength(repaired) + expectedNext.size() * RecordLength(repaired) + 1);
    EXPECT_EQ(static_cast<size_t>(repaired[4]), expectedNext.size());
  }
}

// Crash tests: a child process makes one change and kills itself before its Nth call that
// changes the disk, for N = 1, 2, ... until the change runs to its end.
int killAtCall = 0;
int callsMade = 0;

// Runs `change` in a child killed before call `call`; true when the child was killed.
bool RunKilledAtCall(int call, const std::function<void()>& change) {
  return lange::testing::RunKilledPartWay([&] {
    killAtCall = call;
    callsMade = 0;
    SetFileCallHookForTesting([](FileCall) {
      if (++callsMade == killAtCall) ::raise(SIGKILL);
      return true;
    });
    change();
  });
}

struct CrashCase {
  const char* name;
  // The file before the change: four records, the second deleted or not, a header count short
  // by this much, the end-of-file mark or a tail a torn add left.
  bool secondDeleted;
  uint32_t countShortBy;
  std::string tail;
  std::function<void(RecordFile&)> change;
  bool wholeFiles;  // the change leaves the old bytes or the new, never a mix
};

TEST_F(RecordFileTest, AKillAtAnyStepOfAChangeLosesNoRecord) {
  const Records four = {{Gbk("甲"), "a"}, {Gbk("乙"), "b"}, {Gbk("丙"), "c"}, {Gbk("丁"), "d"}};
  auto add = [](RecordFile& file) { file.AddRecord(Gbk("新"), "xin"); };
  auto deleteSecond = [](RecordFile& file) {
    file.SkipRecords();
    file.DeleteRecord();
  };
  auto purge = [](RecordFile& file) { file.PurgeDeletedRecords(); };
  const std::vector<CrashCase> cases = {
      {"add", true, 0, "\x1A", add, false},
      {"add after a crash kept the count from rising", false, 1, "\x1A", add, false},
      {"add after a torn add", false, 0, " xyz", add, false},
      {"delete", false, 0, "\x1A", deleteSecond, true},
      {"purge", true, 0, "\x1A", purge, true},
      {"purge after a crash kept the count from rising", true, 1, "\x1A", purge, false},
  };
  const fs::path path = folder_ / "crash.kvt";
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto prepare = [&] {
      fs::remove(path);
      ASSERT_TRUE(CreateDatabase("crash", CategoryFields(), folder_));
      RecordFile file;
      ASSERT_TRUE(file.OpenDatabase(path.string()));
      for (const auto& [phrase, code] : four) ASSERT_TRUE(file.AddRecord(phrase, code));
      file.GoToFirstRecord();
      file.SkipRecords();
      if (c.secondDeleted) {
        ASSERT_TRUE(file.DeleteRecord());
      }
      std::string bytes = ReadBytes(path);
      SetCount(bytes, static_cast<uint32_t>(four.size()) - c.countShortBy);
      WriteBytes(path, bytes.substr(0, bytes.size() - 1) + c.tail);
    };
    auto change = [&] {
      RecordFile file;
      file.OpenDatabase(path.string());
      c.change(file);
    };
    prepare();
    const std::string before = ReadBytes(path);
    const Records recordsBefore = ListFile(path);
    change();
    const std::string completed = ReadBytes(path);
    const Records recordsCompleted = ListFile(path);
    ASSERT_NE(completed, before);

    int kills = 0;
    for (int step = 1; step < 50; ++step) {
      SCOPED_TRACE("killed at call " + std::to_string(step));
      prepare();
      if (!RunKilledAtCall(step, change)) break;
      ++kills;
      RecordFile file;
      ASSERT_TRUE(file.OpenDatabase(path.string())) << file.LastError();
      const Records records = List(file);
      EXPECT_TRUE(records == recordsBefore || records == recordsCompleted);
      if (c.wholeFiles) {
        const std::string bytes = WithoutDate(ReadBytes(path));
        EXPECT_TRUE(bytes == WithoutDate(before) || bytes == WithoutDate(completed));
      }
      // The file takes the next change as usual.
      ASSERT_TRUE(file.AddRecord(Gbk("后"), "hou")) << file.LastError();
      Records expected = records;
      expected.emplace_back(Gbk("后"), "hou");
      EXPECT_EQ(ListFile(path), expected);
    }
    EXPECT_GE(kills, 2);
  }

  // Creation: after a kill there is no file, or an empty one that opens.
  int kills = 0;
  for (int step = 1; step < 50; ++step) {
    fs::remove(path);
    if (!RunKilledAtCall(step, [&] { CreateDatabase("crash", CategoryFields(), folder_); })) {
      break;
    }
    ++kills;
    if (fs::exists(path)) {
      EXPECT_EQ(ListFile(path), Records{});
    }
    // What the killed writer left beside it goes when the folder is next used; the files of
    // live writers stay.
    const fs::path live = folder_ / "crash.kvt.tmp1-0";
    WriteBytes(live, "");
    RemoveStaleTemporaries(folder_);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, fs::exists(path) ? (std::vector<std::string>{"crash.kvt", "crash.kvt.tmp1-0"})
                                      : std::vector<std::string>{"crash.kvt.tmp1-0"});
    fs::remove(live);
  }
  EXPECT_GE(kills, 2);
}

// Some dBase reader that is not ours: python3 with dbfread (Debian's python3-dbfread).
std::string PythonWithDbfread() {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    std::string probe = std::string(python) + " -c 'import dbfread' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return python;
  }
  return {};
}

std::string HexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

TEST_F(RecordFileTest, ADbaseReaderSeesTheSameRecords) {
  const std::string python = PythonWithDbfread();
  if (python.empty()) GTEST_SKIP() << "no python3 with dbfread here (Debian: python3-dbfread)";

  const Records records = {{Gbk("中国") + "  ", "zg"},
                           {Gbk("删除"), "sc"},
                           {"", ""},
                           {Gbk("一二三四五六七八九十一二三四五"), "abcdefghijklmno"},
                           {Gbk("中 华"), "zh"}};
  const fs::path path = MakeFile(records);
  RecordFile file;
  ASSERT_TRUE(file.OpenDatabase(path.string()));
  file.SkipRecords();
  ASSERT_TRUE(file.DeleteRecord());

  const fs::path script = folder_ / "read.py";
  WriteBytes(script,
             "import sys, dbfread\n"
             "raw = dbfread.DBF(sys.argv[1], raw=True)\n"
             "print('fields', *[f.name.encode('gbk').hex() for f in raw.fields])\n"
             "for r in raw.records: print('live', *[v.hex() for v in r.values()])\n"
             "for r in raw.deleted: print('deleted', *[v.hex() for v in r.values()])\n"
             "for r in dbfread.DBF(sys.argv[1]).records:\n"
             "  print('text', *[v.encode('gbk').hex() for v in r.values()])\n");
  const std::string command = python + " " + script.string() + " " + path.string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  ASSERT_EQ(::pclose(pipe), 0) << output;

  // Raw, each value is its bytes padded with zeros to the field's width. Decoded, a dBase
  // reader strips trailing blanks along with the zeros.
  auto line = [](const char* kind, const std::string& a, const std::string& b) {
    return std::string(kind) + " " + HexOf(a) + " " + HexOf(b) + "\n";
  };
  auto padded = [](const Record& r) {
    return std::make_pair(r.first + std::string(30 - r.first.size(), '\0'),
                          r.second + std::string(15 - r.second.size(), '\0'));
  };
  std::string expected = line("fields", Gbk("汉字"), Gbk("编码"));
  for (size_t i : {0, 2, 3, 4}) {
    auto [a, b] = padded(records[i]);
    expected += line("live", a, b);
  }
  auto [a, b] = padded(records[1]);
  expected += line("deleted", a, b);
  for (size_t i : {0, 2, 3, 4}) {
    std::string phrase = records[i].first;
    phrase.erase(phrase.find_last_not_of(' ') + 1);
    expected += line("text", phrase, records[i].second);
  }
  EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace lange::self_code
