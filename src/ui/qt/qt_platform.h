// The Platform on Qt 6 Widgets: a native window for each loaded window, widget events turned
// into the runtime's events, property changes shown by the widgets.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "ui/platform.h"
#include "ui/runtime.h"

class QDialog;
class QMessageBox;
class QWidget;

namespace lange::ui::qt {

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  void WindowCreated(Window& window) override;
  void WindowShown(Window& window) override;
  void WindowDisposed(Window& window) override;
  void RunModal(Window& window) override;
  void RunMessageLoop(Window& startup) override;
  void PropertyChanged(Window& window, Control* control, Prop prop) override;
  void GiveFocus(Control& control) override;
  void RefreshDisplay(Window& window) override;
  int ShowMessageBox(const std::string& text, int style, const std::string& title) override;
  void Beep() override;
  bool ShowCommonDialog(Control& dialog) override;
  std::optional<Point> CaretPosition(Control& editBox) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& gbk) override;
  bool RunProgram(const std::string& commandLine) override;
  void StartTimer(Control& timer) override;
  void StopTimer(Control& timer) override;
  [[noreturn]] void EndProcess(int code) override;

  // The top-level widget of an open window, and the widget of a control (tests, pictures).
  static QWidget* WidgetOf(Window& window);
  static QWidget* WidgetOf(Control& control);

  // Called with every message box and common dialog once it is on the screen; tests answer
  // through them.
  std::function<void(QMessageBox&)> onMessageBox;
  std::function<void(QDialog&)> onDialog;

 private:
  class InputBlocker;
  InputBlocker* blocker_;
};

// The application-wide look: Qt's own texts in Chinese, the Song face as the default font,
// the classic style, the program's icon. Call once after the QApplication exists.
void InstallApplicationLook();
// Qt's translation of its own dialogs: the system's language when it is a Chinese one Qt
// has, simplified Chinese otherwise.
void InstallTranslations();

// Message-box styles to Qt: the buttons of the low four bits and the icon of the next four,
// and the result of a button, Windows' identifier minus one.
struct MessageBoxButton {
  int result;           // kIdOk, kIdCancel, kIdYes, ...
  const char* caption;  // UTF-8
};
std::vector<MessageBoxButton> MessageBoxButtons(int style);

// "desc|pattern|desc|pattern" to Qt's "desc (pattern)" entries.
std::vector<std::string> FileDialogFilters(const std::string& filterUtf8);

// The calculators looked for by RunProgram("calc.exe"), in order.
const std::vector<const char*>& Calculators();

}  // namespace lange::ui::qt
