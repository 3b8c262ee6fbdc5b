// The form of the self-code manager window: its controls, their looks and their handlers.
#include "self_code/self_code_manager.h"
#include "text/gbk.h"

namespace lange::self_code {
namespace {

using text::Gbk;
using ui::ControlKind;
using ui::ControlSpec;
using ui::Event;
using ui::FontSpec;
using ui::PropSpec;
using ui::Rgb;

using ui::kBlack;
using ui::kCyan;
using ui::kWhite;
const Rgb kOliveYellow{216, 216, 0};

// Song (宋体) at a pixel size: 20 for the three input boxes, 19 for the list.
FontSpec Song(int pixels) { return ui::FormFont("宋体", pixels); }

// Every control lies in the window's client area.
ControlSpec Place(const std::string& name, ControlKind kind, int left, int top, int width,
                  int height, std::vector<PropSpec> props) {
  return {name, kind, "", left, top, width, height, std::move(props)};
}

// Every button is 24 pixels high. The caption goes through Gbk because the form's text is kept in
// GBK, like the handler messages.
ControlSpec Button(const char* name, int left, int top, int width, const char* caption) {
  return Place(name, ControlKind::Button, left, top, width, 24, {{"Caption", Gbk(caption)}});
}

// The name 添加选择框k is the one AnyCategoryChecked and AddSelfCode look up. Each box starts
// unchecked, so a first search or add asks for a category. The column at x 333 stands just right
// of the 328-wide label and list.
ControlSpec CategoryBox(int k, int top, int width, int height, const char* caption) {
  return Place("添加选择框" + std::to_string(k), ControlKind::CheckBox, 333, top, width, height,
               {{"Caption", Gbk(caption)},
                {"Checked", 0},
                {"TextColour", kBlack},
                {"HAlign", ui::HAlign::Left}});
}

// All three boxes share top 50 and height 25, so they sit in one row directly under the list,
// which ends at 22 + 28 = 50.
ControlSpec InputBox(const char* name, int left, int width, Rgb back) {
  return Place(name, ControlKind::EditBox, left, 50, width, 25,
               {{"Font", Song(20)}, {"TextColour", kBlack}, {"BackColour", back}});
}

}  // namespace

ui::FormSpec SelfCodeManagerForm() {
  ui::FormSpec form;
  form.name = kSelfCodeWindow;
  form.window.caption = Gbk("使用自编码添加查找系统要先选择库名");
  form.window.outerWidth = 469;
  form.window.outerHeight = 136;
  form.window.frame = ui::FrameStyle::Sizable;
  form.window.minimiseButton = true;
  form.window.maximiseButton = false;
  form.window.closeButton = true;
  form.window.dragByBody = true;
  form.window.icon = "program_icon";
  // Below the editor window (50, 50, 790 x 550) and right of the launcher bar, so that opened
  // from the editor it stands beside it, covering neither.
  form.window.left = 250;
  form.window.top = 605;

  // The search button is built apart so that it alone gets the DefaultButton property added to its
  // caption.
  ControlSpec search = Button("添加查找按钮", 257, 79, 74, "查 找");
  search.props.push_back({"DefaultButton", true});
  // From the top down: label 0–22, one-line list 22–50, input row 50–75, buttons from 79. The
  // category boxes fill their own column from −2 to 99.
  form.controls = {
      Button("添加按钮", 1, 79, 60, "添 加"),
      Button("添加删除按钮", 65, 79, 60, "删 除"),
      Button("添加修改按钮", 129, 80, 60, "修 改"),
      Button("添加清空按钮", 193, 79, 60, "清 空"),
      search,
      CategoryBox(6, 83, 120, 16, "选择:衣 食 住 行"),
      CategoryBox(5, 66, 120, 15, "选择:动植物"),
      CategoryBox(4, 46, 120, 24, "选择:科学 数物化 "),
      CategoryBox(3, 30, 120, 24, "选择:文学 写作"),
      CategoryBox(2, 14, 120, 24, "选择;聊天"),
      CategoryBox(1, -2, 104, 24, "选择:商务办公"),
      InputBox("查找编辑框1", 251, 78, kOliveYellow),
      InputBox("汉字框", -1, 177, kCyan),
      InputBox("编码框", 176, 74, kCyan),
      Place("标签2", ControlKind::Label, 0, 0, 328, 22,
            {{"Caption", Gbk("汉 字            编 码")},
             {"Border", ui::Border::Raised},
             {"HAlign", ui::HAlign::Centre},
             {"TextColour", kBlack}}),
      Place("添加列表框", ControlKind::ListBox, 0, 22, 328, 28,
            {{"Items", std::vector<std::string>{""}},
             {"MultiSelect", false},
             {"Font", Song(19)},
             {"TextColour", kBlack},
             {"BackColour", kWhite}}),
  };

  // The handler names must match the ones RegisterSelfCode registers. A phrase-box change runs
  // DerivePhraseCode, which is why RecallLastListedSelfCode sets the phrase before the code.
  form.bindings = {
      {kSelfCodeWindow, Event::Created, "CreateCategoryDatabases"},
      {"添加按钮", Event::Clicked, "AddSelfCode"},
      {"添加删除按钮", Event::Clicked, "DeleteSelectedSelfCode"},
      {"添加修改按钮", Event::Clicked, "RecallLastListedSelfCode"},
      {"添加清空按钮", Event::Clicked, "ClearSelfCodeInputs"},
      {"添加查找按钮", Event::Clicked, "SearchSelfCodes"},
      {"汉字框", Event::TextChanged, "DerivePhraseCode"},
      {"汉字框", Event::DoubleClicked, "FillPhraseBoxFromBuffer"},
  };
  // One binding per category box, with the suffix shared. For example, clicking 添加选择框3 runs
  // SelectSelfCodeCategory3.
  for (int k = 1; k <= 6; ++k) {
    form.bindings.push_back({"添加选择框" + std::to_string(k), Event::Clicked,
                             "SelectSelfCodeCategory" + std::to_string(k)});
  }
  return form;
}

}  // namespace lange::self_code
