// What a user does to the windows, turned into events: the one entry point for the real
// platform and for the tests, so both raise events in the same order.
#pragma once

#include <string>

#include "ui/runtime.h"

namespace lange::ui {

class UserInput {
 public:
  explicit UserInput(Runtime& runtime) : runtime_(runtime) {}

  // A character typed into an edit box: CharacterTyped first, and only when the handler lets
  // it through does the edit box see it. Gives whether it was let through.
  bool OfferCharacter(Control& editBox, int code);
  // OfferCharacter, then the edit box's own handling of a let-through character (insert at
  // the caret, Backspace deletes, Enter starts a new line with the text's line end). The real
  // platform leaves that handling to its widget instead.
  bool Type(Control& editBox, int code);
  // Each byte of an ASCII text, or each character of a UTF-8 text, through Type.
  void TypeText(Control& editBox, const std::string& utf8);

  // Mouse. A left press on a button-like control raises LeftButtonDown, then GotFocus as it
  // takes the focus; the release toggles a check box and raises Clicked.
  void LeftPress(Control& control, int x = 0, int y = 0);
  void LeftRelease(Control& control, int x = 0, int y = 0);
  void Click(Control& control);
  void DoubleClick(Control& control, int x = 0, int y = 0);
  void RightPress(Control& control, int x = 0, int y = 0);
  void MouseMove(Control& control, int x = 0, int y = 0);
  void MouseMoveOverWindow(Window& window, int x = 0, int y = 0);

  // The caret or selection moved by the user (bytes).
  void Select(Control& editBox, int start, int length = 0);
  void SelectListItem(Control& list, int index, bool selected = true);
  void SpinPress(Control& spin, int direction);
  void ToolbarClick(Control& toolbar, int index);
  void MenuSelect(Control& menuItem);
  void PickColour(Control& picker, Rgb colour);
  void Focus(Control& control);

  // The window's close button: MayClose decides, then the window is disposed.
  void CloseWindow(Window& window);
  // The window's client area changed size: Resized.
  void ResizeClient(Window& window, int width, int height);
  // One tick of every running timer of the window.
  void TickTimers(Window& window);

 private:
  Runtime& runtime_;
};

}  // namespace lange::ui
