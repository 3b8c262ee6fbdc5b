// User actions as events, in the order the handlers rely on.
#include "ui/user_input.h"

#include "text/gbk.h"

namespace lange::ui {
namespace {

// Only these kinds take focus on a left press; labels, pictures, image buttons, timers and menus
// do not.
bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::EditBox:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Button:
    case ControlKind::ListBox:
    case ControlKind::DateBox:
    case ControlKind::SpinControl:
    case ControlKind::TabControl:
      return true;
    default:
      return false;
  }
}

// The kinds that get Clicked after a left release. An image button is clickable even though it
// never takes focus.
bool Clickable(ControlKind kind) {
  return kind == ControlKind::Button || kind == ControlKind::ImageButton ||
         kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
}

// The byte offset where the character before `pos` starts, stepping over whole GBK
// characters (two bytes, or four for a GB18030 form) from the start of its line: a line end
// byte is never part of a character. A CR LF goes as one, as a line break does in the widget.
int PreviousCharacterStart(const Control& editBox, int pos) {
  auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  // The caller guarantees pos is above zero. With a line end just before the caret, CR LF steps
  // back two bytes and a lone CR or LF steps back one: for "ab\r\n" with pos 4 the result is 2.
  if (isLineEnd(editBox.ByteAt(pos - 1))) {
    return pos >= 2 && editBox.ByteAt(pos - 2) == '\r' && editBox.ByteAt(pos - 1) == '\n' ? pos - 2
                                                                                          : pos - 1;
  }
  // Scans back to just after the previous line end, or to offset 0.
  int lineStart = pos - 1;
  while (lineStart > 0 && !isLineEnd(editBox.ByteAt(lineStart - 1))) --lineStart;
  // The line up to the caret, and the few bytes after it that tell a character's length.
  const std::string line = editBox.TextRange(lineStart, pos - lineStart + 4);
  const int end = pos - lineStart;
  int at = 0, previous = 0;
  // GBK trail bytes can look like lead or ASCII bytes, so the walk goes forward from the line
  // start instead of backward from the caret. Each step tracks the start of the last character. A
  // lead at 0x81..0xFE takes two bytes, or four when its next byte is a digit 0x30..0x39. A lead
  // without its following byte counts as one. For "a" followed by a two-byte character, with the
  // caret after it, the steps are 0, then 1, then 3, and the result is lineStart + 1.
  while (at < end) {
    previous = at;
    auto lead = static_cast<unsigned char>(line[static_cast<size_t>(at)]);
    int length = 1;
    if (lead >= 0x81 && lead != 0xFF && at + 1 < static_cast<int>(line.size())) {
      auto trail = static_cast<unsigned char>(line[static_cast<size_t>(at) + 1]);
      length = (trail >= 0x30 && trail <= 0x39 && at + 3 < static_cast<int>(line.size())) ? 4 : 2;
    }
    at += length;
  }
  return lineStart + previous;
}

// Codes below 0x80, negatives included, become one byte. Larger codes are encoded as UTF-8 by hand
// and then converted to GBK: 0x4E2D gives E4 B8 AD before the conversion.
std::string CharacterOf(int code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  // A code above ASCII is a Unicode code point.
  std::string utf8;
  char32_t cp = static_cast<char32_t>(code);
  if (cp < 0x800) {
    utf8 = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
  } else if (cp < 0x10000) {
    utf8 = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
            static_cast<char>(0x80 | (cp & 0x3F))};
  } else {
    utf8 = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  }
  return text::Utf8ToGbk(utf8);
}

}  // namespace

// Raises CharacterTyped with the code and reports whether typing should go on.
bool UserInput::OfferCharacter(Control& editBox, int code) {
  Window& window = editBox.OwnerWindow();
  EventArgs args;
  args.code = code;
  HandlerResult result = runtime_.Raise(window, &editBox, Event::CharacterTyped, args);
  // No result lets the character through; 0 swallows it; another value is the character
  // to deliver, which every handler gives as the typed one.
  return !result.has_value() || *result != 0;
}

// Returns false only when a handler swallowed the character. If the handler disposed the window,
// or the box is read-only or disabled, the character counts as taken but nothing changes.
bool UserInput::Type(Control& editBox, int code) {
  if (!OfferCharacter(editBox, code)) return false;
  if (editBox.OwnerWindow().Disposed() || editBox.ReadOnly() || editBox.Disabled()) return true;
  int start = editBox.SelectionStart();
  int length = editBox.SelectionLength();
  // Backspace removes the selection if there is one, otherwise the whole previous character, and
  // does nothing at offset 0.
  if (code == 8) {
    if (length == 0) {
      if (start == 0) return true;
      int previous = PreviousCharacterStart(editBox, start);
      length = start - previous;
      start = previous;
    }
    editBox.UserReplace(start, length, {}, start, 0, false);
    return true;
  }
  std::string insert;
  // Enter inserts the box's own line end, and only in a multi-line box.
  if (code == 13) {
    if (!editBox.MultiLine()) return true;
    insert = editBox.LineEndForEnter();
  } else if (code < 32 && code != 9) {
    return true;
  } else {
    insert = CharacterOf(code);
  }
  // The selection is replaced, and the caret lands after the inserted bytes with nothing selected.
  // A two-byte character typed at 5 leaves the caret at 7.
  editBox.UserReplace(start, length, insert, start + static_cast<int>(insert.size()), 0, true);
  return true;
}

// Decodes UTF-8 by hand and types one code point at a time. For E4 B8 AD the lead 0xE4 gives
// length 3 and payload 4; then 4<<6|0x38 is 0x138, and 0x138<<6|0x2D is 0x4E2D. A truncated
// sequence stops at the end of the string. Swallowed characters do not stop the rest.
void UserInput::TypeText(Control& editBox, const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    Type(editBox, static_cast<int>(cp));
    i += static_cast<size_t>(length);
  }
}

// Disabled controls ignore the press. LeftButtonDown is raised before focus moves, and focus moves
// only if the handler left the window open.
void UserInput::LeftPress(Control& control, int x, int y) {
  if (control.Disabled()) return;
  Window& window = control.OwnerWindow();
  EventArgs args;
  args.x = x, args.y = y;
  runtime_.Raise(window, &control, Event::LeftButtonDown, args);
  if (!window.Disposed() && TakesFocus(control.Kind())) runtime_.GiveFocus(control);
}

// LeftButtonUp comes first. For a clickable control, a check box then toggles, and a radio button
// becomes the only checked radio among the radios sharing its parent. Clicked is raised last, so
// its handler sees the new state.
void UserInput::LeftRelease(Control& control, int x, int y) {
  if (control.Disabled()) return;
  Window& window = control.OwnerWindow();
  EventArgs args;
  args.x = x, args.y = y;
  runtime_.Raise(window, &control, Event::LeftButtonUp, args);
  if (window.Disposed() || !Clickable(control.Kind())) return;
  if (control.Kind() == ControlKind::CheckBox) {
    control.SetChecked(control.Checked() ? 0 : 1);
  } else if (control.Kind() == ControlKind::RadioButton) {
    for (const auto& other : window.Controls()) {
      if (other->Kind() == ControlKind::RadioButton && other->Parent() == control.Parent()) {
        other->SetChecked(other.get() == &control ? 1 : 0);
      }
    }
  }
  runtime_.Raise(window, &control, Event::Clicked);
}

// A press followed by a release; each half makes its own disabled and disposal checks.
void UserInput::Click(Control& control) {
  LeftPress(control);
  LeftRelease(control);
}

void UserInput::DoubleClick(Control& control, int x, int y) {
  if (control.Disabled()) return;
  EventArgs args;
  args.x = x, args.y = y;
  runtime_.Raise(control.OwnerWindow(), &control, Event::DoubleClicked, args);
}

void UserInput::RightPress(Control& control, int x, int y) {
  if (control.Disabled()) return;
  EventArgs args;
  args.x = x, args.y = y;
  runtime_.Raise(control.OwnerWindow(), &control, Event::RightButtonDown, args);
}

// Unlike the button events, mouse moves reach disabled controls too.
void UserInput::MouseMove(Control& control, int x, int y) {
  EventArgs args;
  args.x = x, args.y = y;
  runtime_.Raise(control.OwnerWindow(), &control, Event::MouseMoved, args);
}

void UserInput::MouseMoveOverWindow(Window& window, int x, int y) {
  EventArgs args;
  args.x = x, args.y = y;
  runtime_.Raise(window, nullptr, Event::MouseMoved, args);
}

// Goes straight to the control's user-side setter; no event is raised here.
void UserInput::Select(Control& editBox, int start, int length) {
  editBox.UserSetSelection(start, length);
}

void UserInput::SelectListItem(Control& list, int index, bool selected) {
  list.UserSetItemSelected(index, selected);
}

// No disabled check is made for spin or toolbar presses.
void UserInput::SpinPress(Control& spin, int direction) {
  EventArgs args;
  args.direction = direction;
  runtime_.Raise(spin.OwnerWindow(), &spin, Event::SpinPressed, args);
}

void UserInput::ToolbarClick(Control& toolbar, int index) {
  EventArgs args;
  args.index = index;
  runtime_.Raise(toolbar.OwnerWindow(), &toolbar, Event::ButtonClicked, args);
}

// Disabled menu items are not selectable.
void UserInput::MenuSelect(Control& menuItem) {
  if (menuItem.Disabled()) return;
  runtime_.Raise(menuItem.OwnerWindow(), &menuItem, Event::Selected);
}

// The colour is set before ColourChanged, so the handler reads the new value.
void UserInput::PickColour(Control& picker, Rgb colour) {
  picker.UserSetColour(colour);
  runtime_.Raise(picker.OwnerWindow(), &picker, Event::ColourChanged);
}

void UserInput::Focus(Control& control) { runtime_.GiveFocus(control); }

// Only an explicit 0 from MayClose keeps the window open; no handler means it closes. Disposal
// takes owned windows with it.
void UserInput::CloseWindow(Window& window) {
  if (window.Disposed()) return;
  HandlerResult mayClose = runtime_.Raise(window, nullptr, Event::MayClose);
  if (mayClose.has_value() && *mayClose == 0) return;
  runtime_.DisposeWindow(window);
}

// The client size is stored before Resized, so the handler sees the new size.
void UserInput::ResizeClient(Window& window, int width, int height) {
  window.SetClientSize(width, height);
  runtime_.Raise(window, nullptr, Event::Resized);
}

// Each enabled timer with a positive interval ticks once, in control order. Ticking stops as soon
// as a handler disposes the window. Timers without a Tick binding pass this test, but Raise finds
// nothing to call for them.
void UserInput::TickTimers(Window& window) {
  for (const auto& control : window.Controls()) {
    if (window.Disposed()) return;
    if (control->Kind() == ControlKind::Timer && control->TimerEnabled() &&
        control->Interval() > 0) {
      runtime_.Raise(window, control.get(), Event::Tick);
    }
  }
}

}  // namespace lange::ui
