// The editor window with the whole program registered, in a working directory of its own,
// where the category files are created and searched.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../input_method/editor_fixture.h"
#include "self_code/categories.h"
#include "self_code/record_file.h"
#include "self_code/self_code_manager.h"

namespace lange::testing {

namespace fs = std::filesystem;

class SelfCodeFixture : public EditorFixture {
 protected:
  // The file of category k (UTF-8 name, in the working directory).
  static std::string FileOf(int k) {
    return self_code::SelfCodeCategories()[static_cast<size_t>(k - 1)].FileName();
  }
  // Creates the file of category k if it is missing and appends these records (UTF-8
  // phrase and code) as the manager would store them.
  static void AddRecords(int k, const std::vector<std::pair<std::string, std::string>>& records) {
    if (!fs::exists(FileOf(k))) {
      ASSERT_TRUE(self_code::CreateDatabase(
          self_code::SelfCodeCategories()[static_cast<size_t>(k - 1)].name,
          self_code::SelfCodeRecordFields()));
    }
    self_code::RecordFile file;
    ASSERT_TRUE(file.OpenDatabase(FileOf(k))) << file.LastError();
    for (const auto& [phrase, code] : records) {
      ASSERT_TRUE(file.AddRecord(Gbk(phrase), code));
    }
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Every record of the file of category k as "phrase|code", UTF-8.
  static std::vector<std::string> RecordsOf(int k) {
    self_code::RecordFile file;
    std::vector<std::string> records;
    if (!file.OpenDatabase(FileOf(k))) return {"(unreadable)"};
    file.GoToFirstRecord();
    while (file.FindRecord([] { return true; })) {
      records.push_back(text::GbkToUtf8(file.ReadField(1)) + "|" + file.ReadField(2));
      file.SkipRecords();
    }
    return records;
  }
};

}  // namespace lange::testing
