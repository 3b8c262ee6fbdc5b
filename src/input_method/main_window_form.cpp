// The editor window's form: every control, its place, start state and handler bindings.
#include "input_method/main_window_form.h"

#include "text/gbk.h"

namespace lange::input_method {
namespace {

using text::Gbk;
using ui::Border;
using ui::BindingSpec;
using ui::ControlKind;
using ui::ControlSpec;
using ui::CursorShape;
using ui::Event;
using ui::FontSpec;
using ui::HAlign;
using ui::PropSpec;
using ui::Rgb;
using ui::VAlign;

using ui::kBlack;
using ui::kBlue;
using ui::kCyan;
using ui::kRed;
using ui::kSilver;
using ui::kWhite;
const Rgb kSkyBlue{0, 136, 255};

// Passes the face name, written here in UTF-8, and the pixel size straight to ui::FormFont; every
// font on the form comes through this one wrapper.
FontSpec Font(const char* faceUtf8, int pixels) { return ui::FormFont(faceUtf8, pixels); }

// Joins a prefix and a decimal index, so N("透明标签", 3) gives "透明标签3"; the loops in Controls and
// Bindings build their names this way, and a name in one must match the name in the other exactly.
std::string N(const char* prefix, int k) { return prefix + std::to_string(k); }

// The hover hints: blue on sky blue, centred, framed, hidden until the mouse passes.
ControlSpec Hint(const char* name, int left, int top, int width, int height, const char* caption) {
  // Every hint has no parent, so its position is in window coordinates, and only its caption goes
  // through Gbk; the six category hints all sit at top 56 or 57, just below the control strip that
  // spans 29 to 49.
  return {name, ControlKind::Label, "", left, top, width, height,
          {{"Caption", Gbk(caption)},
           {"TextColour", kBlue},
           {"BackColour", kSkyBlue},
           {"HAlign", HAlign::Centre},
           {"VAlign", VAlign::Centre},
           {"Border", Border::Single},
           {"Visible", false}}};
}

// Each child here is pushed after the parent it names: 外形框2 before 输入框, 图片框1 before its rows, and
// each menu before its items.
std::vector<ControlSpec> Controls() {
  std::vector<ControlSpec> c;
  // Floating above the text area, top of the stacking order.
  c.push_back(Hint("标签12", 399, 57, 98, 24, "选择:商务办公"));
  c.push_back(Hint("标签13", 441, 56, 75, 24, "选择;聊 天"));
  c.push_back(Hint("标签14", 440, 56, 111, 24, "选择:文学 写作"));
  c.push_back(Hint("标签15", 460, 56, 115, 24, "选择:科学 数物化 "));
  c.push_back(Hint("标签16", 512, 56, 80, 24, "选择:动植物"));
  c.push_back(Hint("标签17", 506, 56, 111, 24, "选择:衣 食 住 行"));
  c.push_back(Hint("标签18", 222, 57, 226, 24, "用箭头单击字体使颜色反转,在用手按钮"));

  // The code frame and the code box inside it.
  c.push_back({"外形框2", ControlKind::ShapeBox, "", 56, 184, 81, 29,
               {{"Shape", ui::Shape::Rectangle},
                {"OutlineColour", Rgb{128, 128, 128}},
                {"OutlineWidth", 1},
                {"Visible", false}}});
  // The position is relative to 外形框2: at (1,1) and 79 by 27 inside the 81 by 29 frame, the box
  // leaves the frame's 1-pixel outline showing on every side; the box is read-only and no tab
  // stop, and its GotFocus is bound to FocusTextAreaFromCodeBox.
  c.push_back({"输入框", ControlKind::EditBox, "外形框2", 1, 1, 79, 27,
               {{"ReadOnly", true},
                {"Border", Border::ShallowSunken},
                {"TextColour", kBlack},
                {"BackColour", kSilver},
                {"Font", Font("新宋体", 21)},
                {"TabStop", false}}});

  // The candidate panel and its children, top first.
  c.push_back({"图片框1", ControlKind::PictureBox, "", 136, 184, 153, 192,
               {{"Border", Border::ShallowSunken},
                {"BackColour", kSilver},
                {"Picture", std::string("panel_face")},
                {"Cursor", CursorShape::Move},
                {"Visible", false}}});
  // Row 10 sits at top 168, at the foot of the 192-pixel panel; its press goes to
  // CandidateRow10MouseDown, which raises Clicked on 按钮10 and so reaches CommitSelfCodeRow.
  c.push_back({"透明标签10", ControlKind::TransparentLabel, "图片框1", 7, 168, 136, 18,
               {{"TextColour", kBlack}, {"Cursor", CursorShape::Hand}}});
  c.push_back({"标签19", ControlKind::Label, "图片框1", 3, 170, 15, 16,
               {{"TextColour", kBlack}, {"BackColour", kSilver}, {"Font", Font("新宋体", 16)}}});
  // Index 0 is unused. Row 1 starts at 22, under the clear button and the spinner that occupy tops
  // 2 to 22, and the later rows step down by 16 or 17 pixels.
  const int rowTops[10] = {0, 22, 38, 54, 70, 87, 103, 120, 136, 152};
  // With rows 18 pixels tall and 16 or 17 apart, neighbours overlap by 1 or 2 pixels. Pushing row
  // 9 first puts each lower row above the row before it where the two overlap; for example, row 9
  // (152 to 170) covers the foot of row 8 (136 to 154).
  for (int k = 9; k >= 1; --k) {
    c.push_back({N("透明标签", k), ControlKind::TransparentLabel, "图片框1", 7, rowTops[k], 144, 18,
                 {{"TextColour", kBlack}, {"Cursor", CursorShape::Hand}}});
  }
  c.push_back({"自编码标签", ControlKind::Label, "图片框1", 4, 169, 142, 18,
               {{"Caption", std::string("0,")},
                {"TextColour", kBlack},
                {"BackColour", kSilver},
                {"Font", Font("新宋体", 16)},
                {"WordWrap", true},
                {"Tag", std::string("100")},
                {"Visible", false}}});
  // 标签1 to 标签5 all share one rectangle, from 22 to 188, which covers the rows' area. Pushed after
  // the rows, these labels lie beneath them. Only 标签5 starts hidden.
  for (int k = 1; k <= 5; ++k) {
    c.push_back({N("标签", k), ControlKind::Label, "图片框1", 1, 22, 146, 166,
                 {{"TextColour", kBlack},
                  {"BackColour", kSilver},
                  {"Font", Font("新宋体", 16)},
                  {"Border", Border::ShallowSunken},
                  {"WordWrap", true},
                  {"Visible", k != 5}}});
  }
  // White is the transparent colour of both pictures; the click is bound to ClearCodeBox.
  c.push_back({"图形按钮11", ControlKind::ImageButton, "图片框1", 43, 2, 60, 20,
               {{"Picture", std::string("clear_button")},
                {"HoverPicture", std::string("clear_button_hover")},
                {"TransparentColour", kWhite},
                {"Cursor", CursorShape::Hand}}});
  // At left 127 and 20 wide, the spinner ends at 147, inside the 153-pixel panel; its presses go
  // to OnPageSpin.
  c.push_back({"调节器1", ControlKind::SpinControl, "图片框1", 127, 2, 20, 18, {}});

  // The control strip.
  c.push_back({"中英文选择框", ControlKind::CheckBox, "", 2, 29, 65, 20,
               {{"Caption", Gbk("英  文")},
                {"PushLike", true},
                {"Flat", true},
                {"TextColour", kRed},
                {"HAlign", HAlign::Centre},
                {"VAlign", VAlign::Bottom},
                {"Cursor", CursorShape::Hand},
                {"TabStop", true}}});
  c.push_back({"图形按钮20", ControlKind::ImageButton, "", 69, 29, 20, 20,
               {{"Picture", std::string("xue_button")},
                {"HoverPicture", std::string("xue_button_hover")},
                {"TransparentColour", Rgb{255, 255, 0}},
                {"Cursor", CursorShape::Hand}}});
  c.push_back({"日期框1", ControlKind::DateBox, "", 93, 27, 120, 22, {{"TabStop", true}}});
  // Pushed just before 列表框1 and over nearly the same place (217 to 440 against 217 to 467), this
  // button lies above the list. Its click is bound to InsertChosenPhrases.
  c.push_back({"图形按钮12", ControlKind::ImageButton, "", 217, 30, 223, 20,
               {{"Picture", std::string("insert_dot")},
                {"HoverPicture", std::string("insert_dot_hover")},
                {"TransparentColour", kWhite},
                {"Cursor", CursorShape::Hand}}});
  // SearchSelfCodesWhileTyping clears this list and adds every self-code match to it. MultiSelect
  // lets several phrases be chosen at once.
  c.push_back({"列表框1", ControlKind::ListBox, "", 217, 28, 250, 22,
               {{"Border", Border::Sunken},
                {"TextColour", kBlack},
                {"BackColour", kCyan},
                {"Font", Font("宋体", 14)},
                {"MultiSelect", true},
                {"TabStop", true}}});
  // Index 0 is unused. Boxes 1 to 6 stand at 475 to 594, mostly 24 apart, and each is 22 wide.
  // SearchSelfCodesWhileTyping reads 选择框k to decide whether it searches category k.
  const int boxLefts[7] = {0, 475, 499, 523, 547, 571, 594};
  for (int k = 1; k <= 6; ++k) {
    c.push_back({N("选择框", k), ControlKind::CheckBox, "", boxLefts[k], 29, 22, 20,
                 {{"Caption", std::to_string(k)},
                  {"PushLike", true},
                  {"TextColour", kBlack},
                  {"HAlign", HAlign::Centre},
                  {"VAlign", VAlign::Centre},
                  {"TabStop", true}}});
  }
  c.push_back({"添加自编码", ControlKind::Button, "", 618, 29, 72, 20,
               {{"Caption", Gbk("添加自编码")}, {"HAlign", HAlign::Centre}, {"TabStop", true}}});
  // The ellipse spans 471 to 693 and 27 to 51, which encloses the six boxes (475 to 616) and 添加自编码
  // (618 to 690). It is pushed after them, so it lies beneath them, and its MouseMoved hides the
  // hints.
  c.push_back({"外形框1", ControlKind::ShapeBox, "", 471, 27, 222, 24,
               {{"Shape", ui::Shape::Ellipse}, {"OutlineColour", kBlack}, {"OutlineWidth", 3}}});

  // Entries whose flag is true carry no caption and image -1. Every other entry pairs a Gbk
  // caption with an image index into toolbar_icons. All clicks go to the single handler
  // DispatchToolbarButton.
  c.push_back({"工具条1", ControlKind::Toolbar, "", 0, 0, 782, 26,
               {{"Picture", std::string("toolbar_icons")},
                {"ToolbarEntries",
                 std::vector<ui::ToolbarEntry>{
                     {true, "", -1},          {false, Gbk("新建"), 0},
                     {false, Gbk("打开"), 1}, {false, Gbk("保存"), 7},
                     {false, Gbk("另存为"), 6}, {true, "", -1},
                     {false, Gbk("重复"), 9}, {false, Gbk("撤消"), 11},
                     {true, "", -1},          {false, Gbk("剪切"), 5},
                     {false, Gbk("复制"), 8}, {false, Gbk("粘贴"), 10},
                     {true, "", -1},          {false, Gbk("查找"), 55},
                     {false, Gbk("计数器"), 22}, {true, "", -1}}}}});

  // The text area; everything after it lies under it and is never seen.
  c.push_back({"大编辑框", ControlKind::EditBox, "", 0, 51, 784, 453,
               {{"MultiLine", true},
                {"VerticalScrollBar", true},
                {"Border", Border::Sunken},
                {"TextColour", kBlack},
                {"BackColour", kWhite},
                {"Font", Font("宋体", 20)},
                {"HideSelection", true},
                {"TabStop", true}}});

  // These labels lie at places the text area covers. 空格键计次标签 still takes a DoubleClicked binding,
  // and the text area's TextChanged is bound to ResetSpaceCounter.
  c.push_back({"标签0", ControlKind::Label, "", 24, 400, 20, 30, {}});
  c.push_back({"标签", ControlKind::Label, "", 160, 408, 20, 20, {{"Visible", false}}});
  c.push_back({"空格键计次标签", ControlKind::Label, "", 152, 256, 10, 30, {{"Visible", false}}});
  c.push_back({"标签10", ControlKind::Label, "", 304, 472, 80, 24, {}});
  c.push_back({"标签11", ControlKind::Label, "", 48, 296, 32, 24, {}});
  c.push_back({"透明标签11", ControlKind::TransparentLabel, "", 160, 482, 0, 0,
               {{"Caption", std::string("11")}}});
  // Index 0 is unused. Buttons 1 to 9 have zero size, so they are never clicked directly.
  // RegisterRowClicks raises Clicked on 按钮k when row k is pressed, which runs CommitCandidateRowk.
  const int buttonLefts[10] = {0, 8, 24, 40, 56, 74, 90, 107, 122, 137};
  for (int k = 1; k <= 9; ++k) {
    c.push_back({N("按钮", k), ControlKind::Button, "", buttonLefts[k], 352, 0, 0, {}});
  }
  // It reaches CommitSelfCodeRow only through the Clicked that a press on 透明标签10 raises.
  c.push_back({"按钮10", ControlKind::Button, "", 152, 400, 0, 0, {}});
  c.push_back({"按钮11", ControlKind::Button, "", 170, 352, 0, 0, {}});
  for (int k = 1; k <= 10; ++k) {
    c.push_back({N("图形按钮", k), ControlKind::ImageButton, "", 8, 8, 11, 11,
                 {{"Cursor", CursorShape::Hand}}});
  }

  // Each filter alternates a description and a pattern, separated by '|'. The open dialog offers
  // text files and all files, while the save dialog offers text files only.
  c.push_back({"通用对话框1", ControlKind::CommonDialog, "", 0, 0, 0, 0,
               {{"DialogKind", ui::DialogKind::Open},
                {"Filter", Gbk("文本文件（*.txt）|*.txt|所有文件|*.*")},
                {"DefaultSuffix", std::string("txt")}}});
  c.push_back({"通用对话框2", ControlKind::CommonDialog, "", 0, 0, 0, 0,
               {{"DialogKind", ui::DialogKind::Save},
                {"Filter", Gbk("文本文件（*.txt）|*.txt")},
                {"DefaultSuffix", std::string("txt")}}});
  c.push_back({"通用对话框3", ControlKind::CommonDialog, "", 0, 0, 0, 0,
               {{"DialogKind", ui::DialogKind::Font}}});
  // All three timers share interval 10, but 时钟3 alone has a binding here: FollowCaret.
  for (const char* timer : {"时钟1", "时钟2", "时钟3"}) {
    c.push_back({timer, ControlKind::Timer, "", 0, 0, 0, 0, {{"Interval", 10}}});
  }

  // Each menu item names its menu as its parent, the same way the panel's rows name 图片框1.
  c.push_back({"文件菜单", ControlKind::Menu, "", 0, 0, 0, 0, {{"Caption", Gbk("文件(&F)")}}});
  c.push_back({"打开菜单项", ControlKind::MenuItem, "文件菜单", 0, 0, 0, 0,
               {{"Caption", Gbk("打开(&O)")}}});
  c.push_back({"保存菜单项", ControlKind::MenuItem, "文件菜单", 0, 0, 0, 0,
               {{"Caption", Gbk("保存(&S)")}}});
  c.push_back({"文件菜单分隔", ControlKind::MenuItem, "文件菜单", 0, 0, 0, 0,
               {{"Caption", std::string("-")}}});
  c.push_back({"退出菜单项", ControlKind::MenuItem, "文件菜单", 0, 0, 0, 0,
               {{"Caption", Gbk("退出(&X)")}}});
  c.push_back({"编辑菜单", ControlKind::Menu, "", 0, 0, 0, 0, {{"Caption", Gbk("编辑(&E)")}}});
  c.push_back({"字体菜单项", ControlKind::MenuItem, "编辑菜单", 0, 0, 0, 0,
               {{"Caption", Gbk("字体(&F)")}}});
  c.push_back({"颜色菜单项", ControlKind::MenuItem, "编辑菜单", 0, 0, 0, 0,
               {{"Caption", Gbk("颜色(&C)")}}});
  c.push_back({"帮助菜单", ControlKind::Menu, "", 0, 0, 0, 0, {{"Caption", Gbk("帮助(&H)")}}});
  c.push_back({"使用说明菜单项", ControlKind::MenuItem, "帮助菜单", 0, 0, 0, 0,
               {{"Caption", Gbk("使用说明(&U)")}}});
  c.push_back({"关于菜单项", ControlKind::MenuItem, "帮助菜单", 0, 0, 0, 0,
               {{"Caption", Gbk("关于(&A)")}}});
  return c;
}

// Each binding names a control, or kMainWindow for the window itself, together with an event and a
// handler name. The handler must be registered under exactly that name, as RegisterRowClicks does
// for the row handlers.
std::vector<BindingSpec> Bindings() {
  std::vector<BindingSpec> b = {
      {kMainWindow, Event::Created, "FocusTextAreaOnOpen"},
      {kMainWindow, Event::MayClose, "ConfirmCloseMainWindow"},
      {kMainWindow, Event::Resized, "FitTextAreaToWindow"},
      {kMainWindow, Event::MouseMoved, "HideHintsOverWindow"},
      {"大编辑框", Event::CharacterTyped, "OnEditorCharTyped"},
      {"大编辑框", Event::TextChanged, "ResetSpaceCounter"},
      {"大编辑框", Event::MouseMoved, "HideHintsOverTextArea"},
      {"大编辑框", Event::RightButtonDown, "StoreSelection"},
      {"大编辑框", Event::DoubleClicked, "PasteStore"},
      {"输入框", Event::TextChanged, "OnCodeBoxChanged"},
      {"输入框", Event::GotFocus, "FocusTextAreaFromCodeBox"},
      {"透明标签10", Event::LeftButtonDown, "CandidateRow10MouseDown"},
      {"按钮10", Event::Clicked, "CommitSelfCodeRow"},
      {"调节器1", Event::SpinPressed, "OnPageSpin"},
      {"图形按钮11", Event::Clicked, "ClearCodeBox"},
      {"中英文选择框", Event::LeftButtonDown, "ToggleInputMode"},
      {"中英文选择框", Event::GotFocus, "ShowModeCaption"},
      {"中英文选择框", Event::Clicked, "FocusTextAreaAfterModeClick"},
      {"图形按钮20", Event::Clicked, "OpenAboutWindowFromButton"},
      {"列表框1", Event::MouseMoved, "ShowPhraseListHint"},
      {"列表框1", Event::LeftButtonUp, "FocusTextAreaAfterListClick"},
      {"图形按钮12", Event::Clicked, "InsertChosenPhrases"},
      {"外形框1", Event::MouseMoved, "HideHintsOverFrame"},
      {"添加自编码", Event::Clicked, "OpenSelfCodeManagerFromEditor"},
      {"工具条1", Event::ButtonClicked, "DispatchToolbarButton"},
      {"时钟3", Event::Tick, "FollowCaret"},
      {"空格键计次标签", Event::DoubleClicked, "SpaceCounterDoubleClicked"},
      {"打开菜单项", Event::Selected, "OpenTextFile"},
      {"保存菜单项", Event::Selected, "SaveTextFile"},
      {"退出菜单项", Event::Selected, "ExitEditor"},
      {"字体菜单项", Event::Selected, "ChooseTextFont"},
      {"颜色菜单项", Event::Selected, "OpenColourWindow"},
      {"使用说明菜单项", Event::Selected, "OpenUsageWindow"},
      {"关于菜单项", Event::Selected, "OpenAboutWindowFromMenu"},
  };
  // Row 10's press is bound in the list above, so this loop covers only rows 1 to 9. For k = 3 it
  // binds 透明标签3's LeftButtonDown to "CandidateRow3MouseDown" and 按钮3's Clicked to
  // "CommitCandidateRow3".
  for (int k = 1; k <= 9; ++k) {
    b.push_back({N("透明标签", k), Event::LeftButtonDown, N("CandidateRow", k) + "MouseDown"});
    b.push_back({N("按钮", k), Event::Clicked, N("CommitCandidateRow", k)});
  }
  // Box k gets two bindings: Clicked runs ChooseCategoryk and MouseMoved runs ShowCategoryHintk.
  // For k = 2 these are ChooseCategory2 and ShowCategoryHint2.
  for (int k = 1; k <= 6; ++k) {
    b.push_back({N("选择框", k), Event::Clicked, N("ChooseCategory", k)});
    b.push_back({N("选择框", k), Event::MouseMoved, N("ShowCategoryHint", k)});
  }
  return b;
}

}  // namespace

// The form takes kMainWindow as its name, and the window-level bindings use that same name.
// RegisterInputMethod registers this form before registering any of the handlers its bindings
// name.
ui::FormSpec MainWindowForm() {
  ui::FormSpec form;
  form.name = kMainWindow;
  // The outer size includes the frame and the menu bar; the text area below fills 0 to 784 across
  // and 51 to 504 down.
  form.window.outerWidth = 790;
  form.window.outerHeight = 550;
  form.window.frame = ui::FrameStyle::Fixed;
  form.window.minimiseButton = true;
  form.window.maximiseButton = true;
  form.window.menuBar = true;
  // Both lists are built anew on each call, so every FormSpec gets its own copies.
  form.controls = Controls();
  form.bindings = Bindings();
  return form;
}

}  // namespace lange::input_method
