// The six self-code categories: their files on disk, the messages that name them, and the
// check boxes of the manager window that choose one.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "self_code/record_file.h"
#include "ui/runtime.h"

namespace lange::self_code {

struct SelfCodeCategory {
  int number = 0;  // 1 to 6: the order of creation and the number of the box that chooses it
  // The file name without its extension, UTF-8 as file names are on Linux; blanks are ASCII.
  const char* name = "";

  // The file in the working directory: the name and ".kvt", UTF-8.
  std::string FileName() const;
  // The message shown when the file cannot be created, GBK.
  std::string CreationFailureMessage() const;
};

// The categories in the order of their numbers.
const std::array<SelfCodeCategory, 6>& SelfCodeCategories();

// Every category file holds records of two text fields: the phrase (汉字, 30 bytes) and its
// code (编码, 15 bytes).
std::vector<FieldDescription> SelfCodeRecordFields();

// Where a lost category file can be downloaded again, named in the warning about a missing
// file. The example domain is reserved and names no real site.
inline constexpr const char* kDatabaseDownloadAddress = "http://www.example.org/lange/kvt/";

// The manager's open category file, one per load of the manager window: a new load opens
// nothing until a category box is checked. Held by pointer, as window state must be copyable
// and an open file is not.
struct ManagerDatabase {
  std::shared_ptr<RecordFile> file = std::make_shared<RecordFile>();
  std::string told;  // the last problem of the file told to the user, so it is told once
};
RecordFile& ManagerFile(ui::Window& managerWindow);

// Tells the user, once for each problem, why the manager's file failed its last operation;
// nothing when it was never opened or is only missing.
void TellFileProblem(ui::Window& managerWindow);

// Handlers of the manager window's load and of its six category boxes.
void CreateCategoryDatabases(ui::Window& managerWindow);
void SelectSelfCodeCategory(ui::Window& managerWindow, int number);
void RegisterCategoryHandlers(ui::Runtime& runtime);

}  // namespace lange::self_code
