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
// The longest tail of the text before the caret that a commit rule compares: a phrase of
// nine two-byte characters.
inline constexpr int kComparedBytesBeforeCaret = 18;

// State of the input method that lives as long as the program.
struct ImeGlobals {
  int inputMode = 0;  // 1 Chinese, 0 English
  int unknownReadingFlag = 0;
  int sevenLetterCodeMark = 0;
  int threeCharWordMark = 0;
  int fourCharWordMark = 0;
  // The commit snapshot, taken before anything is committed: the caret and the bytes before
  // it that the commit rules compare (at most kComparedBytesBeforeCaret).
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

// How a numbered candidate was chosen: by a key (the space counts as the key 1) or by a
// press on a candidate row, on a page from 1 to 4. The way decides whether the commit may end
// the word and whether a four-character phrase beeps.
struct CommitPath {
  enum class By { Key, RowPress };
  By by = By::Key;
  int page = 1;
  int position = 1;  // the key's digit or the row, 1 to 9

  static CommitPath Key(int page, int digit) { return {By::Key, page, digit}; }
  static CommitPath RowPress(int page, int row) { return {By::RowPress, page, row}; }

  // Only candidate 1 of page 1 may end the word.
  bool WordEndTest() const { return page == 1 && position == 1; }
  // Candidate 18 either way, and candidates 19 to 21 by key; a press on page 3 stays quiet.
  bool FourCharWordBeep() const {
    if (page == 2 && position == 9) return true;
    return by == By::Key && page == 3 && position <= 3;
  }
};

// Keeps the caret and the text before it for the commit that may follow a key or a press.
void TakeCommitSnapshot(ui::Window& mainWindow);
// Inserts candidate `candidateNumber` of the code box's code at the caret, less what already
// stands before it, then leaves the entry's code in the code box or ends the word. False when
// the code box holds no code to look up (nothing is written then).
bool CommitCandidate(ui::Window& mainWindow, int candidateNumber, CommitPath path);

// The key handler of the text area: 0 swallows the character, the code lets it through, and
// no result lets it through too.
ui::HandlerResult OnEditorCharTyped(ui::Window& mainWindow, int code);

// Where the caret follower puts the candidate panel and the code frame, in the window's client
// coordinates, for a caret position taken relative to the text area.
struct Placement {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};
struct CaretFollowerPlacement {
  int panelAnchorX = 0, panelAnchorY = 0;
  Placement panel, frame;
};
CaretFollowerPlacement PlaceBesideCaret(ui::Point caret);
void FollowCaret(ui::Window& mainWindow);

// The self-code search at the end of every change to a non-empty code.
void SearchSelfCodesWhileTyping(ui::Window& mainWindow);

// Registration of the handlers of each piece of the input method.
void RegisterCandidatePanel(ui::Runtime& runtime);
void RegisterKeystrokes(ui::Runtime& runtime);
void RegisterRowClicks(ui::Runtime& runtime);
void RegisterInputControls(ui::Runtime& runtime);

}  // namespace lange::input_method
