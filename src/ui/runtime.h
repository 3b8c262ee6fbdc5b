// The window runtime: loads windows from forms, delivers events to handlers one at a time.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "ui/form.h"
#include "ui/platform.h"
#include "ui/window.h"

namespace lange::ui {

class Runtime {
 public:
  explicit Runtime(Platform& platform);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Platform& GetPlatform() const { return platform_; }

  // Registration, before any window is loaded.
  void RegisterForm(FormSpec form);
  void RegisterHandler(const std::string& name, Handler handler);
  bool HasHandler(const std::string& name) const;
  // Whether a form of that name was registered; a window of a later piece loads only then.
  bool HasForm(const std::string& name) const;
  const Handler& HandlerNamed(const std::string& name) const;
  // Builds a window from its form without showing it; checks every property, control and
  // handler name of the form. Used by the loads and by tests of the forms themselves.
  std::unique_ptr<Window> BuildWindow(const std::string& name);

  // The operations handlers call.
  Window& LoadStartupWindow(const std::string& name);
  void RunMessageLoop();
  [[noreturn]] void EndProcess(int code);
  // A modal load returns when the window has been disposed (and then gives nullptr); a
  // modeless one returns the open window at once. A window of that name that is already open
  // is brought forward instead of being loaded a second time.
  Window* LoadWindow(const std::string& name, Window* owner, Modality modality);
  void DisposeWindow(Window& window);
  // The open window of that name, or nullptr.
  Window* FindWindow(const std::string& name) const;
  void GiveFocus(Control& control);
  void RefreshDisplay(Window& window);
  int ShowMessageBox(const std::string& text, int style, const std::string& title);
  void Beep();
  bool ShowCommonDialog(Control& dialog);
  std::optional<Point> CaretPosition(Control& editBox);
  // The edit-control messages (undo, cut, copy, paste); other messages do nothing.
  void SendControlMessage(Control& control, int message, int wParam = 0, int lParam = 0);
  bool RunProgram(const std::string& commandLine);

  // State of the whole program, living from start to end (the input mode, for one).
  template <class T>
  T& Global() {
    auto& slot = globals_[std::type_index(typeid(T))];
    if (!slot.has_value()) slot = T{};
    return std::any_cast<T&>(slot);
  }

  // Raises an event on a control (or on the window, with control == nullptr) and gives the
  // handler's result; nullopt when nothing is bound.
  HandlerResult Raise(Window& window, Control* control, Event event, EventArgs args = {});

  // Open windows, oldest first.
  std::vector<Window*> OpenWindows() const;

  // Outer size less the frame, title bar and menu bar, as the headless model counts them.
  static Point ClientSizeFor(const WindowSpec& spec, int outerWidth, int outerHeight);

 private:
  friend class Control;
  void NotifyChanged(Control& control, Prop prop);

  Platform& platform_;
  std::map<std::string, FormSpec> forms_;
  std::map<std::string, Handler> handlers_;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<std::unique_ptr<Window>> disposed_;
  std::map<std::type_index, std::any> globals_;
  Window* startup_ = nullptr;
};

}  // namespace lange::ui
