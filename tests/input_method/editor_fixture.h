// A headless editor window with the whole program registered, for transcript-style tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/program.h"
#include "input_method/input_method.h"
#include "input_method/main_window_form.h"
#include "text/gbk.h"
#include "text/text_ops.h"
#include "ui/headless/headless_platform.h"
#include "ui/runtime.h"
#include "ui/user_input.h"

namespace lange::testing {

using text::Gbk;

class EditorFixture : public ::testing::Test {
 protected:
  // Each test works in a folder of its own, so the files the program writes to its working
  // directory (the category files, for one) never land beside the tests.
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::string folder = (std::filesystem::temp_directory_path() / "lange-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    folder_ = folder;
    std::filesystem::current_path(folder_);
    app::RegisterProgram(runtime);
    window = runtime.LoadWindow(input_method::kMainWindow, nullptr, ui::Modality::Modeless);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(folder_);
  }

  // Replaces the built-in tables with these (UTF-8 texts by letter).
  void UseTables(const std::map<char, std::string>& tables) {
    input_method::UseCodeTables(runtime, input_method::CodeTables::FromUtf8(tables));
  }

  ui::Control& C(const std::string& name) { return window->Get(name); }

  // Typing into the text area as a user does: every character through CharacterTyped first.
  void Type(const std::string& utf8) { user.TypeText(C("大编辑框"), utf8); }
  // One key by its character code; gives whether the text area was let to have it.
  bool Key(int code) { return user.Type(C("大编辑框"), code); }
  void ClickModeButton() { user.Click(C("中英文选择框")); }
  // Clicks the mode button until the mode is `mode` (1 Chinese, 0 English).
  void SetMode(int mode) {
    for (int i = 0; i < 2 && Ime().inputMode != mode; ++i) ClickModeButton();
    ASSERT_EQ(Ime().inputMode, mode);
  }
  // The text area holding this text, the caret (or selection) at these bytes; a negative
  // caret stands at the end.
  void SetTextArea(const std::string& utf8, int caret = -1, int selected = 0) {
    ui::Control& area = C("大编辑框");
    area.SetText(Gbk(utf8));
    user.Select(area, caret < 0 ? static_cast<int>(area.Text().size()) : caret, selected);
  }
  std::string TextArea() { return Utf8(C("大编辑框").Text()); }
  std::string CodeBox() { return C("输入框").Text(); }
  int SpaceCount() { return input_method::SpaceCounter(*window); }
  input_method::ImeGlobals& Ime() { return input_method::Ime(runtime); }
  int Page() { return input_method::PageRegister(*window) - 19; }
  // The GBK caption of a page label, as UTF-8 for readable failures.
  std::string Utf8(const std::string& gbk) { return text::GbkToUtf8(gbk); }

  std::filesystem::path home_;
  std::filesystem::path folder_;
  ui::headless::HeadlessPlatform platform;
  ui::Runtime runtime{platform};
  ui::UserInput user{runtime};
  ui::Window* window = nullptr;
};

// The character of entry i (from 1) of Entries: forty different ones, then again.
inline std::string EntryCharacter(int i) {
  static const char* const kCharacters[] = {
      "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千", "万", "甲", "乙",
      "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸", "子", "丑", "寅", "卯", "辰", "巳", "午",
      "未", "申", "酉", "戌", "亥", "金", "木", "水", "火", "土"};
  return kCharacters[(i - 1) % 40];
}

// The code of entry i (from 1) of Entries(code, ...): the code and two more letters.
inline std::string EntryCode(const std::string& code, int i) {
  return code + std::string(1, static_cast<char>('a' + (i - 1) / 26)) +
         std::string(1, static_cast<char>('a' + (i - 1) % 26));
}

// A table of `count` entries whose codes all begin with `code`, each one character.
inline std::string Entries(const std::string& code, int count) {
  std::string table;
  for (int i = 1; i <= count; ++i) table += "#" + EntryCode(code, i) + EntryCharacter(i) + " ";
  return table;
}

}  // namespace lange::testing
