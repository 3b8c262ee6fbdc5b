// A loaded window: its controls by name, its bindings, and state its handlers keep.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"

namespace lange::ui {

class Runtime;

class Window {
 public:
  Window(Runtime& runtime, const FormSpec& form);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& Name() const { return name_; }
  Runtime& GetRuntime() const { return runtime_; }
  const WindowSpec& Settings() const { return settings_; }

  // The control of that form name; a name the form lacks is a programming error and throws.
  Control& Get(const std::string& name) const;
  Control* Find(const std::string& name) const;
  // In stacking order, first on top.
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  const std::string& Caption() const { return settings_.caption; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int OuterWidth() const { return outerWidth_; }
  int OuterHeight() const { return outerHeight_; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void MoveAndSize(int left, int top, std::optional<int> width = {},
                   std::optional<int> height = {});

  Window* Owner() const { return owner_; }
  Modality GetModality() const { return modality_; }
  bool Disposed() const { return disposed_; }
  Control* Focused() const { return focused_; }

  // State that the window's handlers share for one load of the window.
  template <class T>
  T& State() {
    auto& slot = state_[std::type_index(typeid(T))];
    if (!slot.has_value()) slot = T{};
    return std::any_cast<T&>(slot);
  }

  // Platform-private data (native widgets), owned by the platform.
  std::shared_ptr<void> nativeData;

  // Used by the runtime and the platforms.
  const Handler* BoundHandler(const std::string& control, Event event) const;
  void SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
  }
  void SetPlace(int left, int top) {
    left_ = left;
    top_ = top;
  }

 private:
  friend class Runtime;
  friend class FormLoader;

  Runtime& runtime_;
  std::string name_;
  WindowSpec settings_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::string, Control*> byName_;
  std::map<std::pair<std::string, Event>, Handler> bindings_;
  std::map<std::type_index, std::any> state_;
  int left_ = 0, top_ = 0, outerWidth_ = 0, outerHeight_ = 0;
  int clientWidth_ = 0, clientHeight_ = 0;
  Window* owner_ = nullptr;
  Modality modality_ = Modality::Modeless;
  bool disposed_ = false;
  Control* focused_ = nullptr;
};

}  // namespace lange::ui
