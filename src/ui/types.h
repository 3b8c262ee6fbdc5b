// The small value types of the window model: colours, fonts, places, kinds and events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lange::ui {

class Window;
class Control;

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colours the forms name.
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kCyan{0, 255, 255};

// A font as forms and the font dialog give it; an empty face means the runtime's default.
struct FontSpec {
  std::string face;  // GBK, e.g. "宋体"
  int pixelHeight = 0;
  bool bold = false, italic = false, underline = false, strikeout = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

enum class ControlKind {
  EditBox,
  Label,
  TransparentLabel,
  CheckBox,
  RadioButton,
  Button,
  ImageButton,
  ListBox,
  GroupBox,
  PictureBox,
  ShapeBox,
  DrawingBoard,
  SpinControl,
  Toolbar,
  TabControl,
  Splitter,
  ColourPicker,
  DateBox,
  CommonDialog,
  Timer,
  Menu,
  MenuItem,
};

const char* ControlKindName(ControlKind kind);

enum class Event {
  Created,
  MayClose,
  Resized,
  MouseMoved,
  CharacterTyped,
  TextChanged,
  LeftButtonDown,
  LeftButtonUp,
  DoubleClicked,
  RightButtonDown,
  GotFocus,
  Clicked,
  SpinPressed,
  ButtonClicked,
  Tick,
  Selected,
  ColourChanged,
};

const char* EventName(Event event);

enum class Border { None, Single, Sunken, ShallowSunken, Raised };
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };
enum class CursorShape { Default, Hand, Move };
enum class Shape { Rectangle, Ellipse };
enum class DialogKind { Open = 0, Save = 1, Font = 2 };
enum class Modality { Modal, Modeless };
enum class FrameStyle { Fixed, Sizable, None };

// What a property change tells the platform to redraw.
enum class Prop {
  Geometry,
  Visible,
  Disabled,
  Caption,
  Text,       // content of an edit box
  Selection,  // caret and selection of an edit box
  Checked,
  Colours,
  Font,
  Items,          // list box items
  ItemSelection,  // list box selection
  Colour,         // colour picker
  Interval,
};

// The arguments an event passes. Mouse events fill x, y and keys; CharacterTyped the code;
// SpinPressed the direction; ButtonClicked the index.
struct EventArgs {
  Control* source = nullptr;
  int x = 0, y = 0, keys = 0;
  int code = 0;
  int direction = 0;
  int index = 0;
};

// A handler's result: only CharacterTyped (the character, or 0 to swallow it) and MayClose
// (nonzero lets the window close) give one; nullopt is "no result".
using HandlerResult = std::optional<int>;
using Handler = std::function<HandlerResult(Window&, const EventArgs&)>;

struct ToolbarEntry {
  bool separator = false;
  std::string toolTip;  // GBK
  int image = -1;       // index into the toolbar's image list
};

// Message-box styles and results as callers use them.
inline constexpr int kMbOk = 0;
inline constexpr int kMbStopOk = 16;
inline constexpr int kMbQuestionYesNoCancel = 35;
inline constexpr int kIdOk = 0;
inline constexpr int kIdCancel = 1;
inline constexpr int kIdYes = 5;
inline constexpr int kIdNo = 6;

// Edit-control messages.
inline constexpr int kEmUndo = 0x00C7;
inline constexpr int kWmCut = 0x0300;
inline constexpr int kWmCopy = 0x0301;
inline constexpr int kWmPaste = 0x0302;

}  // namespace lange::ui
