// The search while typing over a category file of 100,000 records: the record file's part
// alone (open, list the phrases whose code begins with the code), and the whole change of the
// code box with that category checked, as on every keystroke; and the manager's search that
// lists every record of that file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "input_method/input_method.h"
#include "input_method/main_window_form.h"
#include "self_code/categories.h"
#include "self_code/record_file.h"
#include "self_code/self_code_manager.h"
#include "ui/headless/headless_platform.h"

namespace lange::self_code {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 100'000;

// A category file of kRecords records with codes of 2 to 8 random letters, made once. The
// records are written straight into the file's layout (a live flag, values padded with zero
// bytes, the count in the header): a hundred thousand flushed adds would take minutes.
std::string folder;

const std::string& LargeCategoryFile() {
  static const std::string path = [] {
    folder = (fs::temp_directory_path() / "lange-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    const std::vector<FieldDescription> fields = {{"\xBA\xBA\xD7\xD6", kTextField, 30},
                                                  {"\xB1\xE0\xC2\xEB", kTextField, 15}};
    if (!CreateDatabase("large", fields, folder)) std::abort();
    std::string file = folder + "/large.kvt";
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bytes.pop_back();  // the end-of-file mark
    std::mt19937 random(6);
    std::uniform_int_distribution<int> letter('a', 'z'), length(2, 8), byte(0xB0, 0xF7);
    for (int i = 0; i < kRecords; ++i) {
      std::string phrase, code;
      for (int n = length(random); n > 0; --n) {
        code += static_cast<char>(letter(random));
        phrase += static_cast<char>(byte(random));
        phrase += static_cast<char>(byte(random));
      }
      bytes += ' ';
      bytes += phrase + std::string(30 - phrase.size(), '\0');
      bytes += code + std::string(15 - code.size(), '\0');
    }
    bytes += '\x1A';
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(kRecords >> (8 * i));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    RecordFile check;
    if (!check.OpenDatabase(file)) std::abort();
    return file;
  }();
  return path;
}

void BM_SearchWhileTyping(benchmark::State& state) {
  const std::string& file = LargeCategoryFile();
  const std::string code = std::string("zhrmghg").substr(0, static_cast<size_t>(state.range(0)));
  RecordFile search;
  size_t found = 0;
  for (auto _ : state) {
    std::vector<std::string> phrases;
    search.OpenDatabase(file);
    search.GoToFirstRecord();
    while (search.FindRecord([&] { return search.FieldView(2).starts_with(code); })) {
      phrases.push_back(search.ReadField(1));
      search.SkipRecords();
    }
    found = phrases.size();
    benchmark::DoNotOptimize(phrases);
  }
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchWhileTyping)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// One keystroke's change of the code box in the editor window, category 2 checked and its file
// the large one: the lookup, the panel, then the scan that fills the phrase list and row 0.
void BM_CodeBoxChangeWithCheckedCategory(benchmark::State& state) {
  const std::string& large = LargeCategoryFile();
  const fs::path chat = fs::path(folder) / self_code::SelfCodeCategories()[1].FileName();
  if (!fs::exists(chat)) fs::copy_file(large, chat);
  const fs::path home = fs::current_path();
  fs::current_path(folder);  // the category files lie in the working directory
  {
    ui::headless::HeadlessPlatform platform;
    ui::Runtime runtime(platform);
    app::RegisterProgram(runtime);
    // The search runs only for codes that begin a table code.
    input_method::UseCodeTables(
        runtime, input_method::CodeTables::FromUtf8({{'z', "#zhrmghg中华人民共和国 #"}}));
    ui::Window* w = runtime.LoadWindow(input_method::kMainWindow, nullptr, ui::Modality::Modeless);
    w->Get("选择框2").SetChecked(1);
    w->Get("输入框").SetText(std::string("zhrmghg").substr(0, static_cast<size_t>(state.range(0))));
    for (auto _ : state) input_method::OnCodeBoxChanged(*w);
    state.counters["matches"] = static_cast<double>(w->Get("列表框1").Items().size());
  }
  fs::current_path(home);
}
BENCHMARK(BM_CodeBoxChangeWithCheckedCategory)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

// The manager's search with a blank search text, which lists every record of the category:
// a hundred thousand lines added one by one, and the window refreshed at the end.
void BM_ManagerSearchListingEveryRecord(benchmark::State& state) {
  const std::string& large = LargeCategoryFile();
  const fs::path chat = fs::path(folder) / self_code::SelfCodeCategories()[1].FileName();
  if (!fs::exists(chat)) fs::copy_file(large, chat);
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  {
    ui::headless::HeadlessPlatform platform;
    ui::Runtime runtime(platform);
    app::RegisterProgram(runtime);
    ui::Window* m = runtime.LoadWindow(kSelfCodeWindow, nullptr, ui::Modality::Modeless);
    m->Get("添加选择框2").SetChecked(1);
    SelectSelfCodeCategory(*m, 2);
    m->Get("查找编辑框1").SetText(" ");
    const ui::Handler& search = runtime.HandlerNamed("SearchSelfCodes");
    for (auto _ : state) search(*m, {});
    state.counters["lines"] = static_cast<double>(m->Get("添加列表框").Items().size());
  }
  fs::current_path(home);
}
BENCHMARK(BM_ManagerSearchListingEveryRecord)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lange::self_code

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!lange::self_code::folder.empty()) std::filesystem::remove_all(lange::self_code::folder);
}
