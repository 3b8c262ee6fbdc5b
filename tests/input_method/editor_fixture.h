// A headless editor window with the whole program registered, for transcript-style tests.
#pragma once

#include <gtest/gtest.h>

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
  void SetUp() override {
    app::RegisterProgram(runtime);
    window = runtime.LoadWindow(input_method::kMainWindow, nullptr, ui::Modality::Modeless);
    ASSERT_NE(window, nullptr);
  }

  // Replaces the built-in tables with these (UTF-8 texts by letter).
  void UseTables(const std::map<char, std::string>& tables) {
    input_method::UseCodeTables(runtime, input_method::CodeTables::FromUtf8(tables));
  }

  ui::Control& C(const std::string& name) { return window->Get(name); }
  input_method::ImeGlobals& Ime() { return input_method::Ime(runtime); }
  int Page() { return input_method::PageRegister(*window) - 19; }
  // The GBK caption of a page label, as UTF-8 for readable failures.
  std::string Utf8(const std::string& gbk) { return text::GbkToUtf8(gbk); }

  ui::headless::HeadlessPlatform platform;
  ui::Runtime runtime{platform};
  ui::UserInput user{runtime};
  ui::Window* window = nullptr;
};

// A table of `count` entries whose codes all begin with `code`, each one character.
inline std::string Entries(const std::string& code, int count) {
  static const char* const kCharacters[] = {
      "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千", "万", "甲", "乙",
      "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸", "子", "丑", "寅", "卯", "辰", "巳", "午",
      "未", "申", "酉", "戌", "亥", "金", "木", "水", "火", "土"};
  std::string table;
  for (int i = 0; i < count; ++i) {
    table += "#" + code + std::string(1, static_cast<char>('a' + i / 26)) +
             std::string(1, static_cast<char>('a' + i % 26)) + kCharacters[i % 40] + " ";
  }
  return table;
}

}  // namespace lange::testing
