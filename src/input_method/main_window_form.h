// The editor window's form description.
#pragma once

#include "ui/form.h"

namespace lange::input_method {

inline constexpr const char* kMainWindow = "主窗口";

ui::FormSpec MainWindowForm();

}  // namespace lange::input_method
