// The self-code manager window: its form, its handlers and their registration.
#pragma once

#include <string>

#include "ui/form.h"
#include "ui/runtime.h"

namespace lange::self_code {

inline constexpr const char* kSelfCodeWindow = "自编码窗口";

ui::FormSpec SelfCodeManagerForm();

// One line of the manager's list for one record: the phrase filled with blanks to 10 bytes,
// two blanks, the code filled with blanks to 17 bytes. A longer value gets no blanks.
std::string SelfCodeListLine(const std::string& phrase, const std::string& code);

// The record listed last by a search, blank-filled as in its line; kept for the whole program.
struct LastListedSelfCode {
  std::string phrase;  // LastListedPhrase
  std::string code;    // LastListedCode
};

// Registers the manager window's form, its handlers and the launcher bar's OpenSelfCodeManager.
void RegisterSelfCode(ui::Runtime& runtime);

}  // namespace lange::self_code
