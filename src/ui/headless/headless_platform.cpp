// The scripted platform behind the headless tests.
#include "ui/headless/headless_platform.h"

namespace lange::ui::headless {

void HeadlessPlatform::ScriptModal(const std::string& windowName,
                                   std::function<void(Window&)> script) {
  // Scripts queue per window name and are used first in, first out, one per modal run.
  scripts_[windowName].push_back(std::move(script));
}

void HeadlessPlatform::RunModal(Window& window) {
  auto it = scripts_.find(window.Name());
  // With no script left for the name, the window is closed at once. A script that disposed the
  // window itself is not followed by a second disposal.
  if (it != scripts_.end() && !it->second.empty()) {
    auto script = std::move(it->second.front());
    it->second.pop_front();
    script(window);
  }
  // A user who has done what the script says closes the window.
  if (!window.Disposed()) window.GetRuntime().DisposeWindow(window);
}

void HeadlessPlatform::RunMessageLoop(Window& startup) { RunModal(startup); }

int HeadlessPlatform::ShowMessageBox(const std::string& text, int style,
                                     const std::string& title) {
  // Every call is recorded, answered or not. With no scripted answer, a Yes/No/Cancel question
  // throws and any other style gets kIdOk.
  messageBoxes.push_back({text, style, title});
  if (messageBoxAnswers_.empty()) {
    if (style == kMbQuestionYesNoCancel) {
      throw std::logic_error("a question was asked that the test did not script an answer for");
    }
    return kIdOk;
  }
  int answer = messageBoxAnswers_.front();
  messageBoxAnswers_.pop_front();
  return answer;
}

bool HeadlessPlatform::ShowCommonDialog(Control& dialog) {
  dialogs.push_back({dialog.Name(), dialog.GetDialogKind(), dialog.DialogTitle()});
  // A dialog always needs a scripted answer.
  if (dialogAnswers_.empty()) {
    throw std::logic_error("a dialog was shown that the test did not script an answer for");
  }
  DialogAnswer answer = std::move(dialogAnswers_.front());
  dialogAnswers_.pop_front();
  // A cancel returns false and leaves the control untouched. A font dialog gets the font and
  // colour; every other kind gets the file name.
  if (!answer.confirm) return false;
  if (dialog.GetDialogKind() == DialogKind::Font) {
    dialog.SetChosen(answer.font, answer.colour);
  } else {
    dialog.SetFileName(answer.fileName);
  }
  return true;
}

bool HeadlessPlatform::RunProgram(const std::string& commandLine) {
  // The result is the one given to SetRunProgramResult, true until that is called.
  programsRun.push_back(commandLine);
  return runProgramResult_;
}

}  // namespace lange::ui::headless
