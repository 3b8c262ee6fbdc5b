// Candidate lookup: a plain byte search of one code table, at most 31 entries.
#include <cstring>

#include "input_method/input_method.h"
#include "input_method/main_window_form.h"
#include "text/text_ops.h"

namespace lange::input_method {

ImeGlobals& Ime(ui::Runtime& runtime) { return runtime.Global<ImeGlobals>(); }

const CodeTables& TablesOf(ui::Runtime& runtime) {
  const auto& tables = Ime(runtime).tables;
  // Null tables, the default, fall back to the built-in set.
  return tables ? *tables : CodeTables::BuiltIn();
}

void UseCodeTables(ui::Runtime& runtime, std::shared_ptr<const CodeTables> tables) {
  Ime(runtime).tables = std::move(tables);
}

namespace {

size_t Find(std::string_view haystack, std::string_view needle, size_t from) {
  if (from > haystack.size()) return std::string_view::npos;
  // memmem returns the match's address or null; the address is turned back into an offset from the
  // table's start, not from `from`.
  const void* at = ::memmem(haystack.data() + from, haystack.size() - from, needle.data(),
                            needle.size());
  return at == nullptr ? std::string_view::npos
                       : static_cast<size_t>(static_cast<const char*>(at) - haystack.data());
}

}  // namespace

bool LookupCandidates(ui::Window& mainWindow, std::string& code, CandidateList& list) {
  code = text::RemoveAllBlanks(code);
  if (code.empty()) return false;

  ui::Runtime& runtime = mainWindow.GetRuntime();
  ui::Control& codeBox = mainWindow.Get("输入框");
  // The table is chosen by the code box's own first character, which is the callers' code.
  const std::string& box = codeBox.Text();
  // The table is chosen only for a lowercase first letter; any other first character leaves the
  // table empty, which counts as a miss.
  char first = box.empty() ? '\0' : box[0];
  std::string_view table;
  if (first >= 'a' && first <= 'z') table = TablesOf(runtime).TableFor(first);
  // The flag is set before the search and is never cleared here; the panel reads 9 as a request to
  // add a reading to each row.
  if (first == 'u') Ime(runtime).unknownReadingFlag = 9;

  // Entries start with '#', so "#ab" matches every entry whose code begins with "ab", such as
  // "#ab" and "#abc".
  const std::string key = "#" + code;
  size_t pos = table.empty() ? std::string_view::npos : Find(table, key, 0);
  if (pos == std::string_view::npos) {
    // No entry continues this code: the whole code is dropped, which closes the panel.
    codeBox.SetText("");
    return true;
  }
  // An entry runs from after its '#' to the next '#' or the table's end, less trailing spaces and
  // line breaks. The next search starts past this match's '#', so the same entry is never taken
  // twice.
  for (int taken = 0; taken < kMaxCandidates && pos != std::string_view::npos; ++taken) {
    size_t next = table.find('#', pos + 1);
    if (next == std::string_view::npos) next = table.size();
    size_t end = next;
    while (end > pos + 1 && (table[end - 1] == ' ' || table[end - 1] == '\r' ||
                             table[end - 1] == '\n')) {
      --end;
    }
    list.emplace_back(table.substr(pos + 1, end - pos - 1));
    pos = Find(table, key, pos + code.size());
  }
  return true;
}

std::string StripCodeLetters(std::string& entry) {
  if (entry.empty()) return {};
  std::string blankless = text::RemoveAllBlanks(entry);
  std::string result;
  result.reserve(blankless.size());
  for (size_t i = 0; i < blankless.size(); ++i) {
    auto byte = static_cast<unsigned char>(blankless[i]);
    if (byte >= 0x81 && i + 1 < blankless.size()) {
      // A two-byte character stays whole, even when its second byte has a letter's value.
      result.push_back(blankless[i]);
      result.push_back(blankless[++i]);
    } else if (!((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'))) {
      result.push_back(blankless[i]);
    }
  }
  // The caller's string is overwritten with the stripped text as well as returned.
  entry = result;
  return result;
}

// The page register lives in the width of a control: 20 for page 1, up to 23 for page 4.
int PageRegister(ui::Window& mainWindow) { return mainWindow.Get("标签0").Width(); }

int CandidateCount(ui::Window& mainWindow) {
  // The count is read back from the caption that the panel writes after each lookup.
  return static_cast<int>(
      text::IntegerPart(text::TextToNumber(mainWindow.Get("标签").Caption())));
}

int SpaceCounter(ui::Window& mainWindow) { return mainWindow.Get("空格键计次标签").Width(); }

void SetSpaceCounter(ui::Window& mainWindow, int value) {
  mainWindow.Get("空格键计次标签").SetWidth(value);
}

}  // namespace lange::input_method
