// The cost of a keystroke through the whole handler chain of the editor window: a letter that
// looks its code up and rebuilds the panel, a space that commits, each beside a plain memmem
// of the same table, and both again with a document of 1 MB in the text area.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.h"
#include "input_method/input_method.h"
#include "input_method/main_window_form.h"
#include "text/gbk.h"
#include "ui/headless/headless_platform.h"
#include "ui/runtime.h"

namespace lange::input_method {
namespace {

// The letter of the largest built-in table: the slowest one-letter code to look up.
char LargestTableLetter() {
  char best = 'a';
  for (char letter : CodeTables::kLetters) {
    if (CodeTables::BuiltIn().TableFor(letter).size() >
        CodeTables::BuiltIn().TableFor(best).size()) {
      best = letter;
    }
  }
  return best;
}

// A headless editor window in Chinese mode on the built-in tables.
struct Editor {
  Editor() {
    app::RegisterProgram(runtime);
    window = runtime.LoadWindow(kMainWindow, nullptr, ui::Modality::Modeless);
    Ime(runtime).inputMode = 1;
  }
  ui::Control& C(const char* name) { return window->Get(name); }
  // The text area holding `bytes` bytes of Chinese text, the caret at its end.
  void FillDocument(size_t bytes) {
    static const std::string line = text::Gbk("欧洲共同体的文字和段落\n");
    std::string document;
    document.reserve(bytes + line.size());
    while (document.size() < bytes) document += line;
    document.resize(bytes);
    C("大编辑框").SetText(document);
    C("大编辑框").SetSelectionStart(static_cast<int>(document.size()));
  }

  ui::headless::HeadlessPlatform platform;
  ui::Runtime runtime{platform};
  ui::Window* window = nullptr;
};

// One letter typed with no code pending: the lookup, the panel and its marks. The document's
// size is the argument.
void BM_TypeLetter(benchmark::State& state) {
  Editor editor;
  editor.FillDocument(static_cast<size_t>(state.range(0)));
  const char letter = LargestTableLetter();
  for (auto _ : state) {
    benchmark::DoNotOptimize(OnEditorCharTyped(*editor.window, letter));
    state.PauseTiming();
    editor.C("输入框").SetText("");
    state.ResumeTiming();
  }
  state.counters["candidates"] = CandidateCount(*editor.window);
}
BENCHMARK(BM_TypeLetter)->Arg(0)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// The space with a one-letter code pending: candidate 1 is looked up again and committed, and
// the code box then receives its code, which lists it anew.
void BM_CommitBySpace(benchmark::State& state) {
  Editor editor;
  const size_t documentBytes = static_cast<size_t>(state.range(0));
  const std::string letter(1, LargestTableLetter());
  editor.FillDocument(documentBytes);
  editor.C("输入框").SetText(letter);
  for (auto _ : state) {
    benchmark::DoNotOptimize(OnEditorCharTyped(*editor.window, ' '));
    state.PauseTiming();
    // A line end after each commit, typed as a user would, so the next commit finds no
    // character of its own before the caret and inserts again.
    editor.C("大编辑框").SetSelectedText("\n");
    editor.C("输入框").SetText("");
    editor.C("输入框").SetText(letter);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CommitBySpace)->Arg(0)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// The code box's change handler for a one-letter code on the largest table, run on its own.
void BM_CodeBoxChanged(benchmark::State& state) {
  Editor editor;
  editor.C("输入框").SetText(std::string(1, LargestTableLetter()));
  for (auto _ : state) OnCodeBoxChanged(*editor.window);
}
BENCHMARK(BM_CodeBoxChanged)->Unit(benchmark::kMicrosecond);

void BM_LookupCandidates(benchmark::State& state) {
  Editor editor;
  const std::string letter(1, LargestTableLetter());
  editor.C("输入框").SetText(letter);
  for (auto _ : state) {
    CandidateList list;
    std::string code = letter;
    LookupCandidates(*editor.window, code, list);
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_LookupCandidates)->Unit(benchmark::kMicrosecond);

// The floor under every lookup of the same table: the first 31 places of "#" and the letter
// found by plain memmem, and one memmem that finds nothing and so reads the whole table.
void BM_MemmemSameTable(benchmark::State& state) {
  const char letter = LargestTableLetter();
  const std::string_view table = CodeTables::BuiltIn().TableFor(letter);
  const std::string key = state.range(0) ? std::string("#") + letter : std::string("#~~~~");
  for (auto _ : state) {
    size_t from = 0;
    int found = 0;
    while (found < kMaxCandidates && from < table.size()) {
      const void* at = ::memmem(table.data() + from, table.size() - from, key.data(), key.size());
      if (at == nullptr) break;
      from = static_cast<size_t>(static_cast<const char*>(at) - table.data()) + key.size();
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["table_bytes"] = static_cast<double>(table.size());
}
BENCHMARK(BM_MemmemSameTable)->ArgName("present")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lange::input_method
