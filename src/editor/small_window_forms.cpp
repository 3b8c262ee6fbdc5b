// The forms of the find, colour, usage and about windows: what each holds and where.
#include <string>
#include <vector>

#include "editor/small_windows.h"
#include "text/gbk.h"

namespace lange::editor {
namespace {

using text::Gbk;
using ui::Border;
using ui::ControlKind;
using ui::Event;
using ui::FontSpec;
using ui::HAlign;
using ui::Rgb;

using ui::kBlack;
using ui::kBlue;
using ui::kRed;
using ui::kWhite;

// Takes the face name in UTF-8 and passes it on to ui::FormFont; bold is off unless asked for, so
// most controls give only face and pixel size.
FontSpec Font(const char* faceUtf8, int pixels, bool bold = false) {
  return ui::FormFont(faceUtf8, pixels, bold);
}

// Captions are written in UTF-8 here and stored as GBK through Gbk, the encoding the forms' texts
// are held in.
ui::PropSpec Caption(const char* utf8) { return {"Caption", Gbk(utf8)}; }

// A page of the usage window: read-only text on white that the user scrolls.
ui::ControlSpec Page(const char* name, int page, int left, int top, int width, int height,
                     FontSpec font, Rgb textColour) {
  // Every page sits on 选择夹1, and TabPage picks which of its four pages (1 to 4) shows it, so the
  // usage window holds one edit box per tab.
  return {name,
          ControlKind::EditBox,
          "选择夹1",
          left,
          top,
          width,
          height,
          {{"TabPage", page},
           {"ReadOnly", true},
           {"MultiLine", true},
           {"VerticalScrollBar", true},
           {"Border", Border::Sunken},
           {"Font", std::move(font)},
           {"TextColour", textColour},
           {"BackColour", kWhite}}};
}

// The radical table's column marks and lines are splitters drawn as thin lines.
ui::ControlSpec Line(const char* name, const char* parent, int left, int top, int width,
                     int height) {
  ui::ControlSpec line{name, ControlKind::Splitter, parent, left, top, width, height, {}};
  // Only a line placed directly on the tab control needs a page, always page 2, the radical table;
  // a line inside 分组框1 goes with that group box, which is on page 2 itself. The parent is compared
  // as a std::string because comparing two C strings directly would compare addresses.
  if (std::string(parent) == "选择夹1") line.props.push_back({"TabPage", 2});
  return line;
}

}  // namespace

ui::FormSpec FindWindowForm() {
  ui::FormSpec form;
  form.name = kFindWindow;
  form.window.outerWidth = 355;
  form.window.outerHeight = 123;
  form.window.frame = ui::FrameStyle::Fixed;
  form.window.stayOnTop = true;
  form.window.dragByBody = true;
  // Typing goes straight into the find box.
  form.window.firstFocus = "查找编辑框";
  // The two direction buttons are children of 方向分组框, so their places count from the group box's
  // corner at (112, 46), not from the window's.
  form.controls = {
      {"区分大小写选择框", ControlKind::CheckBox, "", 8, 62, 104, 24, {Caption("区分大小写(C)")}},
      {"查找内容标签", ControlKind::Label, "", 13, 17, 80, 24, {Caption("查找内容(N)：")}},
      {"查找编辑框", ControlKind::EditBox, "", 103, 17, 155, 21, {{"Border", Border::Sunken}}},
      {"方向分组框", ControlKind::GroupBox, "", 112, 46, 144, 40, {Caption("方向")}},
      {"向下单选框", ControlKind::RadioButton, "方向分组框", 72, 13, 64, 24, {Caption("向下(D)")}},
      {"向上单选框", ControlKind::RadioButton, "方向分组框", 8, 18, 64, 16, {Caption("向上(U)")}},
      {"查找下一个按钮", ControlKind::Button, "", 263, 14, 80, 24, {Caption("查找下一个")}},
      {"取消按钮", ControlKind::Button, "", 263, 41, 80, 24, {Caption("取消")}},
  };
  // Each handler name here must match one that RegisterSmallWindows registers; these tie edits of
  // the find box to greying the direction buttons, and a double-click in it to the editor's
  // private copy store.
  form.bindings = {
      {kFindWindow, Event::Created, "SelectFindText"},
      {"查找编辑框", Event::TextChanged, "UpdateFindDirection"},
      {"查找编辑框", Event::DoubleClicked, "PasteStoreIntoFindBox"},
      {"查找下一个按钮", Event::Clicked, "FindNext"},
      {"取消按钮", Event::Clicked, "CloseFindWindow"},
  };
  return form;
}

ui::FormSpec ColourWindowForm() {
  ui::FormSpec form;
  form.name = kColourWindow;
  form.window.outerWidth = 155;
  form.window.outerHeight = 86;
  form.controls = {
      {"颜色选择器1", ControlKind::ColourPicker, "", 10, 21, 128, 27, {}},
      {"标签1",
       ControlKind::Label,
       "",
       16,
       3,
       112,
       16,
       {Caption("请选择背景颜色："), {"HAlign", HAlign::Centre}, {"TextColour", kBlack}}},
  };
  // Every ColourChanged goes straight to ApplyBackgroundColour, which recolours the editor's text
  // area.
  form.bindings = {{"颜色选择器1", Event::ColourChanged, "ApplyBackgroundColour"}};
  return form;
}

// Places on the tab control's pages count from the tab control's own top-left corner, the
// tab strip included, which is why every page's content starts near top 22.
ui::FormSpec UsageWindowForm() {
  ui::FormSpec form;
  form.name = kUsageWindow;
  form.window.caption = Gbk("关于岚格使用说明");
  // The form's 500 x 510 held its pages (to 495, 486) inside a thinner frame and title bar
  // than the ones here; the window grows by the difference so that no page is cut.
  form.window.outerWidth = 503;
  form.window.outerHeight = 516;
  form.window.frame = ui::FrameStyle::Sizable;
  // As in the launcher bar, controls listed first lie on top, so the lines and header label come
  // before the group box, the pages and, lowest, the tab control. The vertical lines at left 52,
  // 117 and 386 carry the header's column marks at 51, 116 and 385 (384 inside the group box at
  // left 1) down the table; page 2 starts at top 52 rather than 22 to leave the header and the
  // rule at top 50 above it.
  form.controls = {
      Line("分隔条2", "选择夹1", 116, 32, 2, 20),
      Line("分隔条3", "分组框1", 384, 9, 2, 20),
      Line("分隔条1", "选择夹1", 51, 31, 2, 20),
      Line("竖分隔条4", "选择夹1", 52, 53, 1, 430),
      Line("竖分隔条1", "选择夹1", 117, 54, 1, 430),
      Line("竖分隔条2", "选择夹1", 386, 53, 1, 430),
      {"透明标签1",
       ControlKind::TransparentLabel,
       "分组框1",
       7,
       8,
       481,
       20,
       {Caption("序号 偏 旁     名           称           编  码"),
        {"TextColour", kRed},
        {"Font", Font("宋体", 20)}}},
      {"分组框1", ControlKind::GroupBox, "选择夹1", 1, 22, 494, 32, {{"TabPage", 2}}},
      Line("横分隔条1", "选择夹1", 3, 50, 495, 1),
      Page("编辑框4", 4, 1, 22, 495, 463, Font("新宋体", 35), kRed),
      Page("编辑框3", 3, 0, 23, 495, 463, Font("新宋体", 19), kBlack),
      Page("编辑框2", 2, 0, 52, 495, 430, Font("新宋体", 19), kBlack),
      Page("编辑框1", 1, 0, 22, 495, 463, Font("宋体", 19), kBlack),
      {"选择夹1",
       ControlKind::TabControl,
       "",
       -1,
       0,
       496,
       508,
       {{"Font", Font("新宋体", 14)},
        {"TabPages",
         std::vector<std::string>{Gbk("使用方法"), Gbk("偏旁表"), Gbk("合作"), Gbk("建议")}}}},
  };
  // The page texts are not part of the form: FillUsagePages puts them into the four edit boxes
  // when the window is created.
  form.bindings = {{kUsageWindow, Event::Created, "FillUsagePages"}};
  return form;
}

ui::FormSpec AboutWindowForm() {
  ui::FormSpec form;
  form.name = kAboutWindow;
  form.window.caption = Gbk("关于岚格使用方法");
  form.window.outerWidth = 397;
  form.window.outerHeight = 312;
  form.window.frame = ui::FrameStyle::Fixed;
  form.window.icon = "program_icon";
  // The shared look of the two long blue labels; withCaption copies it for each label and adds
  // that label's caption, so blueText itself is never changed.
  const std::vector<ui::PropSpec> blueText = {
      {"WordWrap", true}, {"TextColour", kBlue}, {"Font", Font("宋体", 16)}};
  auto withCaption = [&](const char* utf8) {
    std::vector<ui::PropSpec> props = blueText;
    props.push_back(Caption(utf8));
    return props;
  };
  // The long labels are children of their group boxes and listed before them, so they lie on top.
  // This 标签10 belongs to the about window only; the editor's copy store is looked up by that name
  // in the editor window.
  form.controls = {
      {"标签10", ControlKind::Label, "分组框2", 8, 15, 360, 97,
       withCaption(
           "    汉字声母为第一码，二、三、四码按顺序连续取三个有读音的部分，不够三个有读音的"
           "部分选假字，被选的无音假字 “U”代替，无四码对应部分用型码，独体字（分解不出有读"
           "音部分）为A型、左右结构的字定为H型，上下结构的字定为E型，包围半包围的字定为O"
           "型。")},
      {"图片框1",
       ControlKind::PictureBox,
       "",
       336,
       232,
       48,
       48,
       {{"Picture", std::string("about_picture")}}},
      // The author group: who made the program, beside the picture at the group's right end.
      {"作者标签1", ControlKind::Label, "分组框3", 8, 14, 312, 16, {Caption("编写：岚格开发组")}},
      {"作者标签2",
       ControlKind::Label,
       "分组框3",
       8,
       30,
       312,
       16,
       {Caption("码表：岚格开发组据公开的字音和字形资料编排")}},
      {"分组框3", ControlKind::GroupBox, "", 8, 232, 376, 48, {Caption("作者信息")}},
      {"分组框2", ControlKind::GroupBox, "", 8, 104, 376, 120, {Caption("敬告用户取码方法")}},
      {"标签4", ControlKind::Label, "分组框1", 8, 16, 360, 48,
       withCaption("   按相交笔划不拆字原则，所有汉字有读音的部分就可拆，可拆三部分的拆三，不是常用"
                   "字的拆成常用简单字，可拆右不拆左。")},
      {"分组框1", ControlKind::GroupBox, "", 8, 24, 376, 72, {Caption("拆字原则")}},
      {"标签1",
       ControlKind::Label,
       "",
       89,
       2,
       232,
       25,
       {Caption("关于岚格使用方法"),
        {"HAlign", HAlign::Centre},
        {"TextColour", kRed},
        {"Font", Font("楷体_GB2312", 21, true)}}},
  };
  return form;
}

}  // namespace lange::editor
