// The six category files: created whenever the manager window loads, chosen by its boxes.
#include "self_code/categories.h"

#include "text/gbk.h"
#include "text/text_ops.h"

namespace lange::self_code {

using text::Gbk;

namespace {

constexpr const char* kExtension = ".kvt";

}  // namespace

std::string SelfCodeCategory::FileName() const { return std::string(name) + kExtension; }

std::string SelfCodeCategory::CreationFailureMessage() const {
  return Gbk("创建自编码数据库“" + FileName() + "”失败！");
}

const std::array<SelfCodeCategory, 6>& SelfCodeCategories() {
  static const std::array<SelfCodeCategory, 6> categories = {{
      {1, "商务办公"},
      {2, "聊天"},
      {3, "文学 写作"},
      {4, "科学 数物化"},
      {5, "动植物"},
      {6, "衣 食 住 行"},
  }};
  return categories;
}

std::vector<FieldDescription> SelfCodeRecordFields() {
  return {{Gbk("汉字"), kTextField, 30}, {Gbk("编码"), kTextField, 15}};
}

RecordFile& ManagerFile(ui::Window& managerWindow) {
  return *managerWindow.State<ManagerDatabase>().file;
}

void TellFileProblem(ui::Window& w) {
  ManagerDatabase& database = w.State<ManagerDatabase>();
  const std::string& problem = database.file->LastError();
  // A missing file has its own warning when its box is checked.
  if (problem.empty() || problem == database.told ||
      database.file->LastErrorKind() == FileError::Missing) {
    return;
  }
  database.told = problem;
  w.GetRuntime().ShowMessageBox(text::Gbk(problem), ui::kMbStopOk, text::Gbk("错误"));
}

void CreateCategoryDatabases(ui::Window& w) {
  // A writer killed while creating or purging a file left its temporary file here.
  RemoveStaleTemporaries();
  const std::vector<FieldDescription> fields = SelfCodeRecordFields();
  for (const SelfCodeCategory& category : SelfCodeCategories()) {
    // An existing file is left alone, whatever it holds.
    if (text::FileExists(category.FileName())) continue;
    if (CreateDatabase(category.name, fields)) continue;
    // Made meanwhile by another copy of the program: there is nothing to report.
    if (text::FileExists(category.FileName())) continue;
    ui::Runtime& runtime = w.GetRuntime();
    runtime.ShowMessageBox(category.CreationFailureMessage(), ui::kMbStopOk, Gbk("错误"));
    // Only the manager goes: opened beside the editor, ending the process here would throw
    // away the editor's unsaved text. The later categories are not tried.
    runtime.DisposeWindow(w);
    return;
  }
}

void SelectSelfCodeCategory(ui::Window& w, int number) {
  auto box = [&w](int k) -> ui::Control& { return w.Get("添加选择框" + std::to_string(k)); };
  if (box(number).Checked() != 1) return;  // the file opened last stays current
  for (int k = 1; k <= 6; ++k) {
    if (k != number) box(k).SetChecked(0);
  }
  const SelfCodeCategory& category = SelfCodeCategories()[static_cast<size_t>(number - 1)];
  if (!text::FileExists(category.FileName())) {
    w.GetRuntime().ShowMessageBox(
        Gbk("数据库丢失，请到") + kDatabaseDownloadAddress + Gbk("重新下载！"), ui::kMbOk,
        Gbk("警告"));
  }
  RecordFile& file = ManagerFile(w);
  if (!file.OpenDatabase(category.FileName(), SelfCodeRecordFields())) TellFileProblem(w);
}

void RegisterCategoryHandlers(ui::Runtime& runtime) {
  runtime.RegisterHandler("CreateCategoryDatabases", ui::Procedure(CreateCategoryDatabases));
  for (int k = 1; k <= 6; ++k) {
    runtime.RegisterHandler("SelectSelfCodeCategory" + std::to_string(k),
                            [k](ui::Window& w, const ui::EventArgs&) {
                              SelectSelfCodeCategory(w, k);
                              return ui::HandlerResult();
                            });
  }
}

}  // namespace lange::self_code
