// The interface to everything outside the model: native windows, dialogs, sound, clipboard.
#pragma once

#include <optional>
#include <string>

#include "ui/types.h"

namespace lange::ui {

class Runtime;

class Platform {
 public:
  virtual ~Platform() = default;

  // Windows. Created builds the native window (hidden); Shown shows it; Disposed destroys it.
  virtual void WindowCreated(Window& window) = 0;
  virtual void WindowShown(Window& window) = 0;
  virtual void WindowDisposed(Window& window) = 0;
  // Runs events until the window is disposed; timers and the window's events go on.
  virtual void RunModal(Window& window) = 0;
  // Runs events until the start-up window is disposed.
  virtual void RunMessageLoop(Window& startup) = 0;
  // A property of a control (or, with control == nullptr, the window's place) changed.
  virtual void PropertyChanged(Window& window, Control* control, Prop prop) = 0;
  virtual void GiveFocus(Control& control) = 0;
  virtual void RefreshDisplay(Window& window) = 0;

  // Asks and answers. ShowMessageBox gives the button identifier minus one (kIdYes ...).
  virtual int ShowMessageBox(const std::string& text, int style, const std::string& title) = 0;
  virtual void Beep() = 0;
  // Shows the dialog the control describes; on confirm fills FileName or the chosen font.
  virtual bool ShowCommonDialog(Control& dialog) = 0;

  // The caret's top-left corner in pixels in the edit box's client area, if it has one.
  virtual std::optional<Point> CaretPosition(Control& editBox) = 0;

  virtual std::string ClipboardText() = 0;  // GBK
  virtual void SetClipboardText(const std::string& gbk) = 0;

  // Starts a program without waiting; false when it could not be started.
  virtual bool RunProgram(const std::string& commandLine) = 0;

  virtual void StartTimer(Control& timer) = 0;
  virtual void StopTimer(Control& timer) = 0;

  // Ends the process with that exit code; does not return.
  [[noreturn]] virtual void EndProcess(int code) = 0;
};

}  // namespace lange::ui
