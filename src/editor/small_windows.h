// The find, colour, usage and about windows: their names, forms and constant texts.
#pragma once

#include <string>

#include "ui/form.h"

namespace lange::editor {

inline constexpr const char* kFindWindow = "查找窗口";
inline constexpr const char* kColourWindow = "颜色窗口";
inline constexpr const char* kUsageWindow = "说明窗口";
inline constexpr const char* kAboutWindow = "关于窗口";

ui::FormSpec FindWindowForm();
ui::FormSpec ColourWindowForm();
ui::FormSpec UsageWindowForm();
ui::FormSpec AboutWindowForm();

// The four pages of the usage window, GBK with CR LF line ends.
std::string UsageText();
std::string RadicalTable();
std::string CreditsText();
std::string SuggestionText();

}  // namespace lange::editor
