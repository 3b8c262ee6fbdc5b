// The commit of a numbered candidate: what of it goes into the text, and what the code box keeps.
#include <algorithm>

#include "input_method/input_method.h"
#include "text/text_ops.h"

namespace lange::input_method {
namespace {

using text::LeftPart;
using text::RightPart;

// How many bytes of the entry to insert. The coding scheme lets the length of the entry tell
// a single character, a word of two or three characters, a four-character phrase and a longer
// phrase apart; the marks of the current list settle the lengths that two kinds share. Each
// rule that holds overwrites what an earlier one set, so the order of the rules matters.
int InsertLength(const std::string& before, const std::string& entry, const ImeGlobals& ime,
                 CommitPath path, ui::Runtime& runtime) {
  const std::string& b = before;
  const std::string& c = entry;
  const int s = text::TextByteCount(c);
  int p = 0;

  // Rules 1 and 2: a single character, unless it stands right before the caret.
  if (((s >= 0 && s <= 5) || s == 7 || s == 8) && RightPart(b, 2) != RightPart(c, 2)) p = 2;
  if (s == 6 && RightPart(b, 2) != RightPart(c, 2)) p = 2;

  // Rule 3: a two-character word, of which the first character may already stand there; an
  // entry of the same length with a seven-letter code is a single character.
  if (s == 9) {
    if (ime.sevenLetterCodeMark != 7) {
      if (RightPart(b, 2) == LeftPart(RightPart(c, 4), 2)) {
        p = 2;
      } else if (RightPart(b, 4) != RightPart(c, 4)) {
        p = 4;
      }
    } else if (RightPart(b, 2) != RightPart(c, 2)) {
      p = 2;
    }
  }

  // Rules 4 to 6: a three-character word, of which one or two characters may stand there.
  if (s == 12 && ime.threeCharWordMark == 6) {
    const std::string word = RightPart(c, 6);
    const std::string first = LeftPart(word, 2);
    const std::string firstTwo = LeftPart(word, 4);
    if (RightPart(b, 2) == first) p = 4;
    if (RightPart(b, 4) == firstTwo) p = 2;
    if (RightPart(b, 6) != word && RightPart(b, 4) != firstTwo && RightPart(b, 2) != first) {
      p = 6;
    }
  }

  // Rule 7: a four-character phrase, unless it already stands there.
  if (s == 12 && ime.fourCharWordMark == 8 && RightPart(b, 8) != RightPart(c, 8)) {
    if (path.FourCharWordBeep()) runtime.Beep();
    p = 8;
  }

  // Rule 8: a phrase of five to nine characters, inserted whole; only the path that may end
  // the word checks whether it already stands there.
  if (s == 15 || s == 18 || s == 21 || s == 24 || s == 27) {
    const int q = 2 * s / 3;
    if (!path.WordEndTest() || RightPart(b, q) != RightPart(c, q)) p = q;
  }
  return p;
}

}  // namespace

// The rules compare at most the last 18 bytes before the caret (a nine-character phrase), so
// the snapshot keeps only those and costs the same in any document.
void TakeCommitSnapshot(ui::Window& w) {
  ImeGlobals& ime = Ime(w.GetRuntime());
  ui::Control& textArea = w.Get("大编辑框");
  ime.caretPosition = textArea.SelectionStart();
  const int from = std::max(0, ime.caretPosition - kComparedBytesBeforeCaret);
  ime.textBeforeCaret = textArea.TextRange(from, ime.caretPosition - from);
}

bool CommitCandidate(ui::Window& w, int candidateNumber, CommitPath path) {
  ui::Runtime& runtime = w.GetRuntime();
  const ImeGlobals& ime = Ime(runtime);
  ui::Control& codeBox = w.Get("输入框");

  CandidateList list;
  std::string code = codeBox.Text();
  if (!LookupCandidates(w, code, list)) return false;
  if (candidateNumber < 1 || static_cast<int>(list.size()) < candidateNumber) return true;

  const std::string entry = text::RemoveAllBlanks(list[static_cast<size_t>(candidateNumber - 1)]);
  const int s = text::TextByteCount(entry);
  const int p = InsertLength(ime.textBeforeCaret, entry, ime, path, runtime);

  std::string characters = entry;
  const std::string continuationCode =
      text::ReplaceSubText(entry, StripCodeLetters(characters), "");

  // The text first: when the insertion changes it, the space counter is reset inside this
  // write, and the word-end test below reads the counter after it.
  w.Get("大编辑框").SetSelectedText(RightPart(entry, p));

  if (path.WordEndTest() && (SpaceCounter(w) >= 11 || s >= 15)) {
    codeBox.SetText("");
  } else {
    codeBox.SetText(continuationCode);
  }
  return true;
}

}  // namespace lange::input_method
