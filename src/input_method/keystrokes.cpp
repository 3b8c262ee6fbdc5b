// Keys typed into the text area: which build the code, which act on it, which commit, and
// which the text area gets.
#include <optional>
#include <string_view>

#include "input_method/input_method.h"
#include "text/text_ops.h"

namespace lange::input_method {
namespace {

using text::RemoveAllBlanks;
using text::TextByteCount;

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kSpace = 32;
constexpr int kDoubleQuote = 34;
constexpr int kZero = 48;

// With no code pending these go straight into the text; the digits are among them so that
// the key 0 types a 0 instead of inserting the self-code phrase. The double quote is not.
bool IsPassThrough(int code) {
  static constexpr std::string_view kSigns = "/=,*-+.';\\<>?[]|_)(&^%$#@!`~{}";
  if (code >= '0' && code <= '9') return true;
  return code > 0 && code < 128 && kSigns.find(static_cast<char>(code)) != std::string_view::npos;
}

// The digit a key stands for, the space counting as the key 1; 0 for every other key.
int KeyDigit(int code) {
  if (code == kSpace) return 1;
  if (code >= '1' && code <= '9') return code - '0';
  return 0;
}

// The candidate that a key commits on the page of this register value, if it commits one.
// Page 4 holds at most four candidates, since a list ends at 31.
std::optional<int> CandidateNumberFor(int pageRegister, int digit) {
  if (digit < 1 || digit > 9) return std::nullopt;
  switch (pageRegister) {
    case 20:
    case 21:
    case 22:
      return 9 * (pageRegister - 20) + digit;
    case 23:
      if (digit <= 4) return 27 + digit;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

ui::HandlerResult DispatchKey(ui::Window& w, int code) {
  TakeCommitSnapshot(w);
  const int pageRegister = PageRegister(w);
  const int digit = KeyDigit(code);
  const std::optional<int> number = CandidateNumberFor(pageRegister, digit);
  if (!number) return std::nullopt;  // typed into the text; the code stays pending
  if (*number > CandidateCount(w)) {
    w.GetRuntime().Beep();
    return 0;
  }
  const int page = pageRegister - 19;
  if (!CommitCandidate(w, *number, CommitPath::Key(page, digit)) && page == 1 && digit == 1) {
    return std::nullopt;  // a code of blanks only: the space or 1 goes into the text
  }
  return 0;
}

}  // namespace

ui::HandlerResult OnEditorCharTyped(ui::Window& w, int code) {
  ImeGlobals& ime = Ime(w.GetRuntime());
  const bool chinese = ime.inputMode == 1;
  ui::Control& codeBox = w.Get("输入框");
  ui::Control& textArea = w.Get("大编辑框");
  const std::string box = codeBox.Text();

  // The rows are tested in this order and the first that holds decides.
  if (chinese && code >= 'a' && code <= 'z') {
    codeBox.SetText(text::ToLowerCase(box + static_cast<char>(code)));
    return 0;
  }
  if (box.empty() && code == kEnter) return kEnter;
  if (box.empty() && IsPassThrough(code)) return code;
  if (chinese && code == kDoubleQuote) {
    // Candidate 1 of the code whatever page is shown; the code stays pending.
    CandidateList list;
    std::string lookupCode = box;
    if (LookupCandidates(w, lookupCode, list) && !list.empty()) {
      textArea.SetSelectedText(StripCodeLetters(list[0]));
    }
    return 0;
  }
  if (chinese && code == kEnter) {
    CandidateList list;
    std::string lookupCode = box;
    if (LookupCandidates(w, lookupCode, list)) OnPageSpin(w, -1);
    return 0;
  }
  if (chinese && code == kZero) {
    std::string row = w.Get("透明标签10").Caption();
    textArea.SetSelectedText(StripCodeLetters(row));
    codeBox.SetText("");
    return 0;
  }
  if (chinese && code == kEsc) {
    const int n = TextByteCount(RemoveAllBlanks(box));
    if (n > 0) {
      codeBox.SetText("");
      return 0;
    }
    return kEsc;
  }
  if (chinese && code == kBackspace) {
    const int n = TextByteCount(RemoveAllBlanks(box));
    if (n > 0) {
      codeBox.SetText(text::MiddlePart(box, 1, n - 1));
      return 0;
    }
    return kBackspace;
  }
  if (box.empty()) return code;
  // A space is counted before its commit, so that a commit which changes the text has reset
  // the counter by the time the word-end test reads it.
  if (chinese && code == kSpace) SetSpaceCounter(w, SpaceCounter(w) + 1);
  return DispatchKey(w, code);
}

void RegisterKeystrokes(ui::Runtime& runtime) {
  runtime.RegisterHandler("OnEditorCharTyped", [](ui::Window& w, const ui::EventArgs& args) {
    return OnEditorCharTyped(w, args.code);
  });
}

}  // namespace lange::input_method
