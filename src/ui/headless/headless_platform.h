// A platform for tests: answers come from a script, and what was asked is recorded.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/platform.h"
#include "ui/runtime.h"

namespace lange::ui::headless {

struct MessageBoxCall {
  std::string text;  // GBK
  int style = 0;
  std::string title;  // GBK
};

struct DialogCall {
  std::string control;  // the dialog control's name
  DialogKind kind = DialogKind::Open;
  std::string title;  // GBK
};

// One scripted answer to a common dialog: confirm with a file name (or font), or cancel.
struct DialogAnswer {
  bool confirm = false;
  std::string fileName;
  FontSpec font;
  Rgb colour;
};

// The process ended through EndProcess; tests catch it.
struct ProcessEnded : std::runtime_error {
  explicit ProcessEnded(int c) : std::runtime_error("process ended"), code(c) {}
  int code;
};

class HeadlessPlatform : public Platform {
 public:
  // Scripts: what the user does while a modal window of that name is open (it runs once per
  // modal load, in the order given); the window is disposed after it if it is still open.
  void ScriptModal(const std::string& windowName, std::function<void(Window&)> script);
  void AnswerMessageBox(int answer) { messageBoxAnswers_.push_back(answer); }
  void AnswerDialog(DialogAnswer answer) { dialogAnswers_.push_back(std::move(answer)); }
  void SetCaret(std::optional<Point> caret) { caret_ = caret; }
  void SetClipboard(const std::string& gbk) { clipboard_ = gbk; }
  void SetRunProgramResult(bool ok) { runProgramResult_ = ok; }

  // What was asked.
  int beeps = 0;
  std::vector<MessageBoxCall> messageBoxes;
  std::vector<DialogCall> dialogs;
  std::vector<std::string> programsRun;
  std::vector<std::string> focusLog;  // control names given the focus, in order
  int refreshes = 0;
  std::vector<std::string> startedTimers;  // names of the timers armed, in order
  const std::string& Clipboard() const { return clipboard_; }

  void WindowCreated(Window&) override {}
  void WindowShown(Window&) override {}
  void WindowDisposed(Window&) override {}
  void RunModal(Window& window) override;
  void RunMessageLoop(Window& startup) override;
  void PropertyChanged(Window&, Control*, Prop) override {}
  void GiveFocus(Control& control) override { focusLog.push_back(control.Name()); }
  void RefreshDisplay(Window&) override { ++refreshes; }
  int ShowMessageBox(const std::string& text, int style, const std::string& title) override;
  void Beep() override { ++beeps; }
  bool ShowCommonDialog(Control& dialog) override;
  std::optional<Point> CaretPosition(Control&) override { return caret_; }
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& gbk) override { clipboard_ = gbk; }
  bool RunProgram(const std::string& commandLine) override;
  void StartTimer(Control& timer) override { startedTimers.push_back(timer.Name()); }
  void StopTimer(Control&) override {}
  [[noreturn]] void EndProcess(int code) override { throw ProcessEnded(code); }

 private:
  std::map<std::string, std::deque<std::function<void(Window&)>>> scripts_;
  std::deque<int> messageBoxAnswers_;
  std::deque<DialogAnswer> dialogAnswers_;
  std::optional<Point> caret_;
  std::string clipboard_;
  bool runProgramResult_ = true;
};

}  // namespace lange::ui::headless
