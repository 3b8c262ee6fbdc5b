// The runtime: window loads, disposal with owned windows, event delivery, platform calls.
#include "ui/runtime.h"

#include <algorithm>
#include <cstdlib>

#include "ui/form_loader.h"

namespace lange::ui {

const char* ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::EditBox:
      return "edit box";
    case ControlKind::Label:
      return "label";
    case ControlKind::TransparentLabel:
      return "transparent label";
    case ControlKind::CheckBox:
      return "check box";
    case ControlKind::RadioButton:
      return "radio button";
    case ControlKind::Button:
      return "button";
    case ControlKind::ImageButton:
      return "image button";
    case ControlKind::ListBox:
      return "list box";
    case ControlKind::GroupBox:
      return "group box";
    case ControlKind::PictureBox:
      return "picture box";
    case ControlKind::ShapeBox:
      return "shape box";
    case ControlKind::DrawingBoard:
      return "drawing board";
    case ControlKind::SpinControl:
      return "spin control";
    case ControlKind::Toolbar:
      return "toolbar";
    case ControlKind::TabControl:
      return "tab control";
    case ControlKind::Splitter:
      return "splitter";
    case ControlKind::ColourPicker:
      return "colour picker";
    case ControlKind::DateBox:
      return "date box";
    case ControlKind::CommonDialog:
      return "common dialog";
    case ControlKind::Timer:
      return "timer";
    case ControlKind::Menu:
      return "menu";
    case ControlKind::MenuItem:
      return "menu item";
  }
  return "control";
}

const char* EventName(Event event) {
  switch (event) {
    case Event::Created:
      return "Created";
    case Event::MayClose:
      return "MayClose";
    case Event::Resized:
      return "Resized";
    case Event::MouseMoved:
      return "MouseMoved";
    case Event::CharacterTyped:
      return "CharacterTyped";
    case Event::TextChanged:
      return "TextChanged";
    case Event::LeftButtonDown:
      return "LeftButtonDown";
    case Event::LeftButtonUp:
      return "LeftButtonUp";
    case Event::DoubleClicked:
      return "DoubleClicked";
    case Event::RightButtonDown:
      return "RightButtonDown";
    case Event::GotFocus:
      return "GotFocus";
    case Event::Clicked:
      return "Clicked";
    case Event::SpinPressed:
      return "SpinPressed";
    case Event::ButtonClicked:
      return "ButtonClicked";
    case Event::Tick:
      return "Tick";
    case Event::Selected:
      return "Selected";
    case Event::ColourChanged:
      return "ColourChanged";
  }
  return "event";
}

Window::Window(Runtime& runtime, const FormSpec& form)
    : runtime_(runtime), name_(form.name), settings_(form.window) {}

Control& Window::Get(const std::string& name) const {
  Control* control = Find(name);
  if (control == nullptr) throw FormError(name_ + " has no control " + name);
  return *control;
}

Control* Window::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const Handler* Window::BoundHandler(const std::string& control, Event event) const {
  auto it = bindings_.find({control, event});
  return it == bindings_.end() ? nullptr : &it->second;
}

// Left and top are always stored, but each outer dimension changes only when given. The client
// size is recomputed from both current outer dimensions only when at least one was given. The
// platform hears of a Geometry change, with a null control, even for a pure move.
void Window::MoveAndSize(int left, int top, std::optional<int> width, std::optional<int> height) {
  left_ = left;
  top_ = top;
  if (width) outerWidth_ = *width;
  if (height) outerHeight_ = *height;
  if (width || height) {
    Point client = Runtime::ClientSizeFor(settings_, outerWidth_, outerHeight_);
    clientWidth_ = client.x;
    clientHeight_ = client.y;
  }
  runtime_.GetPlatform().PropertyChanged(*this, nullptr, Prop::Geometry);
}

// The platform is held by reference and must outlive the runtime and every window it loads.
Runtime::Runtime(Platform& platform) : platform_(platform) {}

Runtime::~Runtime() = default;

// The name is copied before the form is moved into the map. Registering a name again replaces the
// earlier form.
void Runtime::RegisterForm(FormSpec form) {
  std::string name = form.name;
  forms_[name] = std::move(form);
}

// A second handler with the same name replaces the first.
void Runtime::RegisterHandler(const std::string& name, Handler handler) {
  handlers_[name] = std::move(handler);
}

bool Runtime::HasHandler(const std::string& name) const { return handlers_.count(name) != 0; }

bool Runtime::HasForm(const std::string& name) const { return forms_.count(name) != 0; }

// Uses at(), so an unregistered name throws std::out_of_range; HasHandler can check first.
const Handler& Runtime::HandlerNamed(const std::string& name) const { return handlers_.at(name); }

std::unique_ptr<Window> Runtime::BuildWindow(const std::string& name) {
  auto form = forms_.find(name);
  if (form == forms_.end()) throw FormError("no form named " + name);
  return FormLoader::Build(*this, form->second);
}

Point Runtime::ClientSizeFor(const WindowSpec& spec, int outerWidth, int outerHeight) {
  // A single frame of 4 pixels, a title bar of 26 and a menu bar of 20: the editor window's
  // 790 x 550 gives a client area of 782 x 500.
  int frame = spec.frame == FrameStyle::None ? 0 : 4;
  int title = spec.frame == FrameStyle::None ? 0 : 26;
  int menu = spec.menuBar ? 20 : 0;
  // Both parts are clamped at zero. For example, a frameless window of 100 x 80 with a menu bar
  // gives 100 x 60.
  return {std::max(0, outerWidth - 2 * frame), std::max(0, outerHeight - title - frame - menu)};
}

// Disposed windows receive no events. Bindings are keyed by control name, or by the window's own
// name for window events. args.source is always overwritten with the control, so a caller's value
// is ignored, and it is nullptr for window events.
HandlerResult Runtime::Raise(Window& window, Control* control, Event event, EventArgs args) {
  if (window.disposed_) return std::nullopt;
  const std::string& name = control ? control->Name() : window.Name();
  const Handler* handler = window.BoundHandler(name, event);
  if (handler == nullptr) return std::nullopt;
  args.source = control;
  return (*handler)(window, args);
}

// Reached from Control through the friend declaration. Changes on a disposed window are dropped,
// so the platform never redraws a window it has already been told is gone.
void Runtime::NotifyChanged(Control& control, Prop prop) {
  if (control.OwnerWindow().disposed_) return;
  platform_.PropertyChanged(control.OwnerWindow(), &control, prop);
}

// Remembers the window so RunMessageLoop knows which one the loop runs for.
Window& Runtime::LoadStartupWindow(const std::string& name) {
  Window* window = LoadWindow(name, nullptr, Modality::Modeless);
  startup_ = window;
  return *window;
}

// Returns at once when no startup window was loaded or it has already been disposed.
void Runtime::RunMessageLoop() {
  if (startup_ != nullptr && !startup_->disposed_) platform_.RunMessageLoop(*startup_);
}

void Runtime::EndProcess(int code) {
  platform_.EndProcess(code);
  std::abort();  // a platform's EndProcess never returns
}

// When a window of that name is already open, it is shown again and a modal request gives nullptr
// without running a modal loop. Otherwise the window goes into windows_ before WindowCreated, so
// FindWindow and OpenWindows already see it. Timers are armed before Created is raised, and the
// window is shown only after Created returns.
Window* Runtime::LoadWindow(const std::string& name, Window* owner, Modality modality) {
  if (Window* open = FindWindow(name)) {
    platform_.WindowShown(*open);
    return modality == Modality::Modal ? nullptr : open;
  }
  std::unique_ptr<Window> built = BuildWindow(name);
  Window& window = *built;
  window.owner_ = owner;
  window.modality_ = modality;
  windows_.push_back(std::move(built));
  platform_.WindowCreated(window);
  for (const auto& control : window.Controls()) {
    // A timer that no handler listens to is never armed: it would only wake the program.
    if (control->Kind() == ControlKind::Timer && control->TimerEnabled() &&
        control->Interval() > 0 && window.BoundHandler(control->Name(), Event::Tick)) {
      platform_.StartTimer(*control);
    }
  }
  Raise(window, nullptr, Event::Created);
  // A Created handler may dispose the window; it is then never shown.
  if (window.disposed_) return nullptr;
  platform_.WindowShown(window);
  // RunModal blocks until the platform ends the modal run. If the window is still open then, it is
  // disposed here, so a modal load always ends with the window gone and gives nullptr.
  if (modality == Modality::Modal) {
    platform_.RunModal(window);
    if (!window.disposed_) DisposeWindow(window);
    return nullptr;
  }
  return &window;
}

// Repeated calls do nothing. Owned windows are disposed depth-first before their owner.
// OpenWindows gives a snapshot, so the recursion's removals from windows_ do not disturb this
// loop. Every timer is stopped, armed or not. disposed_ is set before WindowDisposed, so Raise and
// NotifyChanged ignore anything triggered during that callback.
void Runtime::DisposeWindow(Window& window) {
  if (window.disposed_) return;
  // Owned windows go with their owner.
  for (Window* other : OpenWindows()) {
    if (other->owner_ == &window) DisposeWindow(*other);
  }
  for (const auto& control : window.Controls()) {
    if (control->Kind() == ControlKind::Timer) platform_.StopTimer(*control);
  }
  window.disposed_ = true;
  platform_.WindowDisposed(window);
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const auto& w) { return w.get() == &window; });
  if (it != windows_.end()) {
    // The window object stays alive until the runtime ends: a handler of that window may
    // still be running further up the stack.
    disposed_.push_back(std::move(*it));
    windows_.erase(it);
  }
}

// Linear scan, oldest first; the first open window with a matching name wins.
Window* Runtime::FindWindow(const std::string& name) const {
  for (const auto& window : windows_) {
    if (window->Name() == name && !window->disposed_) return window.get();
  }
  return nullptr;
}

// A copy, so callers can dispose windows while iterating over it.
std::vector<Window*> Runtime::OpenWindows() const {
  std::vector<Window*> open;
  for (const auto& window : windows_) {
    if (!window->disposed_) open.push_back(window.get());
  }
  return open;
}

// The platform is asked for focus every time. GotFocus is raised only when the focused control
// actually changes, so refocusing the same control raises nothing.
void Runtime::GiveFocus(Control& control) {
  Window& window = control.OwnerWindow();
  if (window.disposed_) return;
  platform_.GiveFocus(control);
  if (window.focused_ == &control) return;
  window.focused_ = &control;
  Raise(window, &control, Event::GotFocus);
}

// These calls forward to the platform unchanged; the runtime adds no state.
void Runtime::RefreshDisplay(Window& window) { platform_.RefreshDisplay(window); }

int Runtime::ShowMessageBox(const std::string& text, int style, const std::string& title) {
  return platform_.ShowMessageBox(text, style, title);
}

void Runtime::Beep() { platform_.Beep(); }

bool Runtime::ShowCommonDialog(Control& dialog) { return platform_.ShowCommonDialog(dialog); }

std::optional<Point> Runtime::CaretPosition(Control& editBox) {
  return platform_.CaretPosition(editBox);
}

// Only edit boxes react, and wParam and lParam are ignored. Undo is unconditional. Copy needs a
// non-empty selection. Cut also needs a writable box and replaces the selection with nothing.
// Paste needs a writable box and skips an empty clipboard.
void Runtime::SendControlMessage(Control& control, int message, int, int) {
  if (control.Kind() != ControlKind::EditBox) return;
  switch (message) {
    case kEmUndo:
      control.Undo();
      break;
    case kWmCopy:
      if (control.SelectionLength() > 0) platform_.SetClipboardText(control.SelectedText());
      break;
    case kWmCut:
      if (control.SelectionLength() > 0 && !control.ReadOnly()) {
        platform_.SetClipboardText(control.SelectedText());
        control.SetSelectedText("");
      }
      break;
    case kWmPaste:
      if (!control.ReadOnly()) {
        std::string text = platform_.ClipboardText();
        if (!text.empty()) control.SetSelectedText(text);
      }
      break;
    default:
      break;
  }
}

// The platform decides how the command line is started and what success means.
bool Runtime::RunProgram(const std::string& commandLine) {
  return platform_.RunProgram(commandLine);
}

}  // namespace lange::ui
