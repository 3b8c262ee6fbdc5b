// Form descriptions: plain data that says what a window holds and which handler serves what.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ui/types.h"

namespace lange::ui {

using PropValue = std::variant<int, bool, std::string, Rgb, FontSpec, std::vector<std::string>,
                               std::vector<ToolbarEntry>, Border, HAlign, VAlign, CursorShape,
                               Shape, DialogKind>;

// One property of a control by its name ("Caption", "BackColour", ...). Each control kind
// accepts a fixed set of names; anything else is refused when the form is loaded.
struct PropSpec {
  std::string name;
  PropValue value;
};

struct ControlSpec {
  std::string name;    // the form name, UTF-8 (it is an identifier of the program)
  ControlKind kind;
  std::string parent;  // empty: the window's client area
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<PropSpec> props;
};

struct BindingSpec {
  std::string control;  // a control name, or the window's own name for window events
  Event event;
  std::string handler;  // a name registered with the runtime
};

struct WindowSpec {
  std::string caption;  // GBK
  int left = 50, top = 50;
  int outerWidth = 0, outerHeight = 0;
  FrameStyle frame = FrameStyle::Fixed;
  bool minimiseButton = false, maximiseButton = false, closeButton = true;
  bool stayOnTop = false;
  bool dragByBody = false;
  std::optional<Rgb> backColour;
  CursorShape cursor = CursorShape::Default;
  std::string icon;  // picture key; empty: none of its own
  bool menuBar = false;
  // The control first in the tab order, which takes the focus when the window opens; empty:
  // the first tab stop in stacking order.
  std::string firstFocus;
};

// Controls are listed in stacking order, first on top, as the forms give them.
struct FormSpec {
  std::string name;  // the window name, UTF-8
  WindowSpec window;
  std::vector<ControlSpec> controls;
  std::vector<BindingSpec> bindings;
};

// A font of a form: the face as a UTF-8 literal ("宋体"), the height in pixels.
FontSpec FormFont(std::string_view faceUtf8, int pixels, bool bold = false);

// A handler that runs a procedure of the window and gives no result.
Handler Procedure(void (*procedure)(Window&));

class FormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lange::ui
