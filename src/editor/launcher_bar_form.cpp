// The launcher bar's form: a blue frameless strip of five picture buttons on a drawing board.
#include "editor/editor.h"
#include "editor/launcher_bar.h"
#include "text/gbk.h"

namespace lange::editor {
namespace {

using text::Gbk;
using ui::BindingSpec;
using ui::ControlKind;
using ui::ControlSpec;
using ui::CursorShape;
using ui::Event;

// A button on the board with its picture (its size is the button's) and the hand cursor.
ControlSpec PictureButton(const char* name, int left, int width, const char* picture) {
  return {name,
          ControlKind::Button,
          "画板1",
          left,
          -2,
          width,
          22,
          {{"Picture", std::string(picture)}, {"Cursor", CursorShape::Hand}, {"TabStop", true}}};
}

}  // namespace

ui::FormSpec LauncherBarForm() {
  ui::FormSpec form;
  form.name = kLauncherBar;
  form.window.caption = Gbk("岚格");
  form.window.left = 50;
  form.window.top = 50;
  form.window.outerWidth = 150;
  form.window.outerHeight = 26;
  form.window.frame = ui::FrameStyle::None;
  form.window.closeButton = false;
  form.window.dragByBody = true;
  form.window.backColour = ui::Rgb{0, 0, 255};
  form.window.cursor = CursorShape::Move;
  form.window.icon = "program_icon";

  // First on top: the buttons lie over the board.
  form.controls.push_back(PictureButton("按钮5", 122, 22, "launcher_close"));
  ControlSpec select = PictureButton("按钮4", 100, 22, "launcher_xuan");
  select.props.push_back({"Caption", Gbk("选")});
  select.props.push_back({"Font", ui::FontSpec{Gbk("宋体"), 12, true}});
  form.controls.push_back(select);
  form.controls.push_back(PictureButton("按钮3", 78, 22, "launcher_xue"));
  form.controls.push_back(PictureButton("按钮2", 21, 57, "launcher_self_code"));
  form.controls.push_back(PictureButton("窗口4按钮", -1, 22, "launcher_lan"));
  form.controls.push_back(
      {"画板1", ControlKind::DrawingBoard, "", 1, 2, 150, 25, {{"Border", ui::Border::Raised}}});

  form.bindings = {
      {kLauncherBar, Event::Created, "PlaceLauncherBar"},
      {"窗口4按钮", Event::Clicked, "OpenEditorWindow"},
      {"按钮2", Event::Clicked, "OpenSelfCodeManager"},
      {"按钮3", Event::Clicked, "OpenAboutWindow"},
      {"按钮4", Event::Clicked, "IgnoreLauncherButton4"},
      {"按钮5", Event::Clicked, "CloseLauncherBar"},
  };
  return form;
}

}  // namespace lange::editor
