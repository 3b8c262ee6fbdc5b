// The editor window fixture with a scratch folder for document files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../input_method/editor_fixture.h"

namespace lange::testing {

// The four commands that may write a document file.
enum class Command { New, Open, Close, Save };

class EditorWithFiles : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Slashes in the test name become underscores, since parameterized test names contain them and
    // they would otherwise make nested folders.
    for (char& c : test) {
      if (c == '/') c = '_';
    }
    // The process id keeps the folders of test processes running at the same time apart.
    folder = std::filesystem::temp_directory_path() /
             ("lange-editor-" + std::to_string(::getpid()) + "-" + test);
    // Clears a folder left behind by an earlier run with the same name, so each test starts with
    // an empty folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The folder is removed before the base teardown, the reverse of the order in SetUp.
    std::filesystem::remove_all(folder);
    EditorFixture::TearDown();
  }

  // A path in the scratch folder, as the platform's dialog gives it.
  std::string Path(const std::string& utf8Name) const { return (folder / utf8Name).string(); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode writes the bytes without line-end translation, and the temporary stream is
    // flushed and closed at the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, because the iterator pair is then empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The two answers differ only in the flag and the path: true with the given path here, false
  // with an empty path in CancelDialog.
  void SaveTo(const std::string& path) { platform.AnswerDialog({true, path, {}, {}}); }
  void CancelDialog() { platform.AnswerDialog({false, "", {}, {}}); }

  void Run(Command command) {
    switch (command) {
      case Command::New:
        user.ToolbarClick(C("工具条1"), 1);
        break;
      case Command::Open:
        user.MenuSelect(C("打开菜单项"));
        break;
      case Command::Close:
        user.CloseWindow(*window);
        break;
      case Command::Save:
        user.MenuSelect(C("保存菜单项"));
        break;
    }
  }

  ui::Control& TextArea() { return C("大编辑框"); }
  bool MainWindowOpen() const { return !window->Disposed(); }

  std::filesystem::path folder;
};

}  // namespace lange::testing
