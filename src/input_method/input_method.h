// The input method's shared state and operations, used by its handlers and by the editor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "input_method/code_tables.h"
#include "ui/runtime.h"

namespace lange::input_method {

// Entries of the current code: code letters followed by characters, at most 31.
using CandidateList = std::vector<std::string>;
inline constexpr int kMaxCandidates = 31;

// State of the input method that lives as long as the program.
struct ImeGlobals {
  int inputMode = 0;  // 1 Chinese, 0 English
  int unknownReadingFlag = 0;
  int sevenLetterCodeMark = 0;
  int threeCharWordMark = 0;
  int fourCharWordMark = 0;
  // The commit snapshot, taken before anything is committed.
  int caretPosition = 0;
  std::string textBeforeCaret;
  int panelAnchorX = 0;
  int panelAnchorY = 0;
  std::string selfCodeMatchText;
  std::shared_ptr<const CodeTables> tables;  // null: the built-in tables
};

ImeGlobals& Ime(ui::Runtime& runtime);
const CodeTables& TablesOf(ui::Runtime& runtime);
// Tests give their own tables; the editor uses the built-in ones.
void UseCodeTables(ui::Runtime& runtime, std::shared_ptr<const CodeTables> tables);

// Registers the editor window's form and every input-method handler.
void RegisterInputMethod(ui::Runtime& runtime);

// Looks `code` up in the table of the code box's first letter. `code` receives the code
// without blanks; false only when that is empty. A code that no entry's code begins with
// empties the code box (which runs its change handler inside the write).
bool LookupCandidates(ui::Window& mainWindow, std::string& code, CandidateList& list);
// The entry's characters: blanks and Latin letters removed as whole GBK characters.
std::string StripCodeLetters(std::string& entry);

// The state kept in controls of the editor window.
int PageRegister(ui::Window& mainWindow);
int CandidateCount(ui::Window& mainWindow);
int SpaceCounter(ui::Window& mainWindow);
void SetSpaceCounter(ui::Window& mainWindow, int value);

// Handlers of the code box and the spin control.
void OnCodeBoxChanged(ui::Window& mainWindow);
void OnPageSpin(ui::Window& mainWindow, int direction);

// The self-code search at the end of every change to a non-empty code.
void SearchSelfCodesWhileTyping(ui::Window& mainWindow);

// Registration of the handlers of each piece of the input method.
void RegisterCandidatePanel(ui::Runtime& runtime);
void RegisterKeystrokes(ui::Runtime& runtime);
void RegisterRowClicks(ui::Runtime& runtime);
void RegisterInputControls(ui::Runtime& runtime);

}  // namespace lange::input_method
