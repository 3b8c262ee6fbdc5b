// Whole files: reads that refuse what is no file, and saves that keep links, owners and modes
// and leave the old text or the new whatever fails or kills them.
#include "text/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "../support/killed_child.h"

namespace lange::text {
namespace {

namespace fs = std::filesystem;

// The save's calls as the hook sees them: each is recorded, the named ones fail with their
// errno, and the process is killed just before call number `killBefore`.
struct Calls {
  std::vector<std::string> seen;
  std::map<std::string, int> failures;
  size_t killBefore = 0;
};
Calls calls;

int WatchCall(const char* call) {
  calls.seen.emplace_back(call);
  if (calls.seen.size() == calls.killBefore) ::raise(SIGKILL);
  auto failure = calls.failures.find(call);
  return failure == calls.failures.end() ? 0 : failure->second;
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lange-text-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    calls = Calls{};
    SetSaveCallHookForTesting(WatchCall);
  }
  void TearDown() override {
    SetSaveCallHookForTesting(nullptr);
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static struct stat Stat(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
  }
  // Names in the folder other than these: leftovers of a save.
  std::vector<std::string> Others(std::vector<std::string> expected) {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
        others.push_back(name);
      }
    }
    return others;
  }
  fs::path dir_;
};

TEST_F(FileTest, WholeFilesRoundTripEveryByte) {
  std::string bytes("a\r\nb\nc\0d\x80\xff", 11);
  bytes += "\xc5\xb7\xd6\xde";
  ASSERT_TRUE(WriteWholeFile(Path("t.txt"), bytes));
  EXPECT_TRUE(FileExists(Path("t.txt")));
  EXPECT_EQ(ReadWholeFile(Path("t.txt")), bytes);
  ASSERT_TRUE(WriteWholeFile(Path("t.txt"), ""));
  EXPECT_EQ(ReadWholeFile(Path("t.txt")), std::string());
  EXPECT_EQ(Others({"t.txt"}), std::vector<std::string>{}) << "no temporary file stays";
}

// A pipe with no writer would block an ordinary open until one comes; the alarm turns such a
// hang into a failure.
TEST_F(FileTest, WhatIsNoRegularFileIsUnreadableAndNeverWaitedOn) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  ::alarm(20);
  for (const std::string& name : {Path("missing"), dir_.string(), Path("pipe"),
                                  std::string("/dev/null"), std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    ReadFailure failure = ReadFailure::TooLarge;
    EXPECT_EQ(ReadWholeFile(name, &failure), std::nullopt);
    EXPECT_EQ(failure, ReadFailure::Unreadable);
  }
  ::alarm(0);
}

TEST_F(FileTest, ATooLargeFileIsRefusedAndOneAtTheLimitRead) {
  const std::string name = Path("sparse.txt");
  Put(name, "");
  fs::resize_file(name, static_cast<uintmax_t>(kLargestReadableFile) + 1);
  ReadFailure failure = ReadFailure::Unreadable;
  EXPECT_EQ(ReadWholeFile(name, &failure), std::nullopt);
  EXPECT_EQ(failure, ReadFailure::TooLarge);

  fs::resize_file(name, static_cast<uintmax_t>(kLargestReadableFile));
  std::optional<std::string> bytes = ReadWholeFile(name);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(static_cast<long long>(bytes->size()), kLargestReadableFile);
}

TEST_F(FileTest, FailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(WriteWholeFile(Path("keep.txt"), "old"));
  EXPECT_FALSE(WriteWholeFile(Path("keep.txt") + "/x", "new"));
  EXPECT_FALSE(WriteWholeFile(dir_.string(), "x"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_FALSE(WriteWholeFile(Path("pipe"), "x")) << "a pipe is no document";
  EXPECT_TRUE(S_ISFIFO(Stat(Path("pipe")).st_mode));
  EXPECT_EQ(ReadWholeFile(Path("keep.txt")), "old");
}

TEST_F(FileTest, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
  fs::create_directory(dir_ / "sub");
  Put(Path("target.txt"), "old");
  fs::create_symlink("../target.txt", dir_ / "sub" / "link.txt");  // relative to its folder
  fs::create_symlink(dir_ / "sub" / "link.txt", dir_ / "chain.txt");
  fs::create_symlink("new.txt", dir_ / "dangling.txt");

  ASSERT_TRUE(WriteWholeFile(Path("chain.txt"), "new"));
  EXPECT_EQ(Bytes(Path("target.txt")), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.txt"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "sub" / "link.txt"));

  ASSERT_TRUE(WriteWholeFile(Path("dangling.txt"), "created"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.txt"));
  EXPECT_EQ(Bytes(Path("new.txt")), "created");

  fs::create_symlink("loop.txt", dir_ / "loop.txt");
  EXPECT_FALSE(WriteWholeFile(Path("loop.txt"), "x"));
}

TEST_F(FileTest, EveryHardLinkShowsTheNewText) {
  for (const std::string& text : {std::string("old, and longer than the new"), std::string("new"),
                                  std::string("newer and longer again")}) {
    if (!fs::exists(Path("a.txt"))) {
      Put(Path("a.txt"), text);
      fs::create_hard_link(dir_ / "a.txt", dir_ / "b.txt");
      continue;
    }
    ASSERT_TRUE(WriteWholeFile(Path("a.txt"), text));
    EXPECT_EQ(Bytes(Path("b.txt")), text);
    EXPECT_EQ(Stat(Path("a.txt")).st_ino, Stat(Path("b.txt")).st_ino);
  }
}

TEST_F(FileTest, ModeKeptAndANewFileFollowsTheUmask) {
  const mode_t umaskBefore = ::umask(022);
  Put(Path("private.txt"), "old");
  fs::permissions(Path("private.txt"), static_cast<fs::perms>(0640));
  ASSERT_TRUE(WriteWholeFile(Path("private.txt"), "new"));
  EXPECT_EQ(Stat(Path("private.txt")).st_mode & 07777, 0640u);

  ::umask(077);
  ASSERT_TRUE(WriteWholeFile(Path("fresh.txt"), "new"));
  EXPECT_EQ(Stat(Path("fresh.txt")).st_mode & 07777, 0600u);
  ::umask(umaskBefore);
}

TEST_F(FileTest, OwnerKeptAlsoWhereANewFileCouldNotHaveIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  const std::string name = Path("theirs.txt");
  Put(name, "old");
  ASSERT_EQ(::chown(name.c_str(), 4321, 4322), 0);
  ASSERT_TRUE(WriteWholeFile(name, "new"));
  EXPECT_EQ(Stat(name).st_uid, 4321u);
  EXPECT_EQ(Stat(name).st_gid, 4322u);

  // As a user may not hand a file to someone else, the file itself is written.
  calls.failures["fchown"] = EPERM;
  const ino_t inode = Stat(name).st_ino;
  ASSERT_TRUE(WriteWholeFile(name, "newer"));
  EXPECT_EQ(Bytes(name), "newer");
  EXPECT_EQ(Stat(name).st_ino, inode);
  EXPECT_EQ(Stat(name).st_uid, 4321u);
  EXPECT_EQ(Others({"theirs.txt"}), std::vector<std::string>{});
}

TEST_F(FileTest, AWritableFileInAReadOnlyFolderSaves) {
  Put(Path("doc.txt"), "old text");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  // root may write any folder; for root the refusal is made by hand.
  if (::geteuid() == 0) calls.failures["create"] = EACCES;
  ASSERT_TRUE(WriteWholeFile(Path("doc.txt"), "new"));
  EXPECT_EQ(Bytes(Path("doc.txt")), "new");
  EXPECT_FALSE(WriteWholeFile(Path("other.txt"), "new")) << "no new file can be made there";
  EXPECT_FALSE(fs::exists(Path("other.txt")));
}

TEST_F(FileTest, ANameOfTheLongestLengthSaves) {
  std::string name;
  while (name.size() < 255) name += "\xe6\x96\x87";  // 85 three-byte characters
  ASSERT_EQ(name.size(), 255u);
  ASSERT_TRUE(WriteWholeFile(Path(name), "old"));
  ASSERT_TRUE(WriteWholeFile(Path(name), "new"));
  EXPECT_EQ(Bytes(Path(name)), "new");
}

// The text reaches the disk before its name points at it, and before the save says done.
TEST_F(FileTest, FlushedBeforeRenamedAndBeforeDone) {
  // Where a call was made first, or last; past the end when it never was.
  auto position = [](const std::string& call, bool last = false) {
    const auto& seen = calls.seen;
    size_t at = seen.size();
    for (size_t i = 0; i < seen.size(); ++i) {
      if (seen[i] == call && (last || at == seen.size())) at = i;
    }
    return at;
  };
  Put(Path("doc.txt"), "old");
  ASSERT_TRUE(WriteWholeFile(Path("doc.txt"), "new"));
  EXPECT_LT(position("write", true), position("fsync"));
  EXPECT_LT(position("fsync"), position("rename"));
  EXPECT_LT(position("rename"), position("fsync folder"));

  fs::create_hard_link(dir_ / "doc.txt", dir_ / "other.txt");  // written in place
  calls.seen.clear();
  ASSERT_TRUE(WriteWholeFile(Path("doc.txt"), "newer"));
  EXPECT_EQ(calls.seen.back(), "fsync");
  EXPECT_LT(position("write", true), position("fsync", true));
}

// How a save goes: by a copy renamed over the file, or into the file itself (a hard-linked one).
enum class Route { Renamed, InPlace };
// What the user is told, and what the file then holds.
enum class Outcome { Saved, FailedOldTextKept, FailedNewTextThere };

struct FaultCase {
  const char* name;
  Route route;
  std::map<std::string, int> failures;
  Outcome outcome;
};

// A failed call leaves the old text whole, or the whole new one where it failed after the new
// text was in place, and the save is reported as failed.
TEST_F(FileTest, AFailingCallLeavesTheOldTextOrTheNewAndIsReported) {
  using enum Route;
  using enum Outcome;
  const FaultCase cases[] = {
      {"disk full while writing the copy", Renamed, {{"write", ENOSPC}}, FailedOldTextKept},
      {"i/o error while flushing the copy", Renamed, {{"fsync", EIO}}, FailedOldTextKept},
      {"rename refused", Renamed, {{"rename", EIO}}, FailedOldTextKept},
      {"the renamed file not flushed", Renamed, {{"fsync folder", EIO}}, FailedNewTextThere},
      {"no copy can be made", Renamed, {{"create", ENOSPC}}, Saved},
      {"disk full when reserving", InPlace, {{"fallocate", ENOSPC}}, FailedOldTextKept},
      {"no reservations, disk full past the old end",
       InPlace,
       {{"fallocate", EOPNOTSUPP}, {"write end", ENOSPC}},
       FailedOldTextKept},
      {"no reservations, room enough", InPlace, {{"fallocate", EOPNOTSUPP}}, Saved},
      {"i/o error while flushing in place", InPlace, {{"fsync", EIO}}, FailedNewTextThere},
  };
  const std::string old = "the old text";
  const std::string text = "the new text, longer than the old";
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Put(Path("doc.txt"), old);
    if (c.route == InPlace) fs::create_hard_link(dir_ / "doc.txt", dir_ / "other.txt");
    calls.failures = c.failures;

    EXPECT_EQ(WriteWholeFile(Path("doc.txt"), text), c.outcome == Saved);
    EXPECT_EQ(Bytes(Path("doc.txt")), c.outcome == FailedOldTextKept ? old : text);
    EXPECT_EQ(Others({"doc.txt", "other.txt"}), std::vector<std::string>{});
  }
}

// Runs a save in a child killed just before its call number `step`; true when it was killed.
bool SaveKilledBefore(size_t step, const std::string& name, const std::string& text) {
  return lange::testing::RunKilledPartWay([&] {
    calls = Calls{};
    calls.killBefore = step;
    WriteWholeFile(name, text);
  });
}

// A kill at any step leaves the old text or the new. (Written in place, a kill in the middle of
// a long write would leave a mix; these texts are written in one call.)
TEST_F(FileTest, AKillAtAnyStepLeavesTheOldTextOrTheNew) {
  const std::string old = "the old text";
  const std::string text = "the new text, a little longer";
  for (Route route : {Route::Renamed, Route::InPlace}) {
    SCOPED_TRACE(route == Route::InPlace ? "in place" : "renamed");
    auto prepare = [&] {
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      Put(Path("doc.txt"), old);
      if (route == Route::InPlace) fs::create_hard_link(dir_ / "doc.txt", dir_ / "other.txt");
    };
    prepare();
    calls.seen.clear();
    ASSERT_TRUE(WriteWholeFile(Path("doc.txt"), text));
    const std::vector<std::string> steps = calls.seen;
    const auto turn =
        std::find(steps.begin(), steps.end(), route == Route::InPlace ? "write" : "rename");
    ASSERT_NE(turn, steps.end());
    const size_t lastStepOfTheOldText = static_cast<size_t>(turn - steps.begin()) + 1;

    size_t step = 1;
    for (; step <= steps.size() + 1; ++step) {
      SCOPED_TRACE("killed before " + (step <= steps.size() ? steps[step - 1] : "the end"));
      prepare();
      if (!SaveKilledBefore(step, Path("doc.txt"), text)) break;
      const std::string now = Bytes(Path("doc.txt"));
      EXPECT_EQ(now, step <= lastStepOfTheOldText ? old : text);
    }
    EXPECT_EQ(step, steps.size() + 1) << "the save runs to its end when nothing kills it";
  }
}

}  // namespace
}  // namespace lange::text
