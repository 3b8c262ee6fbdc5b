// Control properties; the change-event rule of edit boxes lives here and nowhere else.
#include "ui/control.h"

#include <algorithm>

#include "ui/runtime.h"
#include "ui/window.h"

namespace lange::ui {

Control::Control(Window& window, std::string name, ControlKind kind)
    : window_(window), name_(std::move(name)), kind_(kind) {}

Runtime& Control::Rt() const { return window_.GetRuntime(); }

void Control::Notify(Prop prop) { Rt().NotifyChanged(*this, prop); }

void Control::SetWidth(int width) {
  if (width_ == width) return;
  width_ = width;
  Notify(Prop::Geometry);
}

void Control::MoveAndSize(int left, int top, std::optional<int> width, std::optional<int> height) {
  int newWidth = width.value_or(width_);
  int newHeight = height.value_or(height_);
  if (left == left_ && top == top_ && newWidth == width_ && newHeight == height_) return;
  left_ = left;
  top_ = top;
  width_ = newWidth;
  height_ = newHeight;
  Notify(Prop::Geometry);
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Notify(Prop::Visible);
}

void Control::SetDisabled(bool disabled) {
  if (disabled_ == disabled) return;
  disabled_ = disabled;
  Notify(Prop::Disabled);
}

void Control::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  Notify(Prop::Caption);
}

void Control::SetChecked(int checked) {
  checked = checked ? 1 : 0;
  if (checked_ == checked) return;
  checked_ = checked;
  Notify(Prop::Checked);
}

void Control::ClampSelection() {
  int size = static_cast<int>(text_.size());
  selStart_ = std::clamp(selStart_, 0, size);
  selLength_ = std::clamp(selLength_, 0, size - selStart_);
}

// Every change of an edit box's content comes through here: the content and caret change,
// the platform hears of the edit, and TextChanged runs before the write returns. An
// unchanged content moves only the caret and raises nothing. Only the edited bytes are
// touched, so a change costs what it changes, not what the text holds.
void Control::Replace(int at, int removed, std::string_view inserted, int selStart, int selLength,
                      bool typedRun) {
  const int size = static_cast<int>(text_.size());
  at = std::clamp(at, 0, size);
  removed = std::clamp(removed, 0, size - at);
  if (static_cast<size_t>(removed) == inserted.size() &&
      text_.compare(static_cast<size_t>(at), static_cast<size_t>(removed), inserted) == 0) {
    UserSetSelection(selStart, selLength);
    return;
  }
  RecordUndo(at, removed, static_cast<int>(inserted.size()), typedRun);
  lastChangeTyped_ = typedRun;
  text_.replace(static_cast<size_t>(at), static_cast<size_t>(removed), inserted);
  selStart_ = selStart;
  selLength_ = selLength;
  ClampSelection();
  lastEdit_ = {at, removed, static_cast<int>(inserted.size()), false};
  ++contentVersion_;
  Notify(Prop::Text);
  Rt().Raise(window_, this, Event::TextChanged);
}

// Single-level undo: typing coalesces into one step, any other change is a step of its own.
// A step keeps only the bytes it replaced; a typed key widens the step of its run to cover
// the bytes it touches.
void Control::RecordUndo(int at, int removed, int inserted, bool typedRun) {
  if (typedRun && lastChangeTyped_ && hasUndo_) {
    const int stepEnd = undoAt_ + undoLength_;
    const int low = std::min(undoAt_, at);
    const int high = std::max(stepEnd, at + removed);
    std::string bytes = text_.substr(static_cast<size_t>(low), static_cast<size_t>(undoAt_ - low));
    bytes += undoBytes_;
    bytes += text_.substr(static_cast<size_t>(stepEnd), static_cast<size_t>(high - stepEnd));
    undoBytes_ = std::move(bytes);
    undoAt_ = low;
    undoLength_ = high - low - removed + inserted;
    return;
  }
  undoAt_ = at;
  undoLength_ = inserted;
  undoBytes_ = text_.substr(static_cast<size_t>(at), static_cast<size_t>(removed));
  undoSelStart_ = selStart_;
  hasUndo_ = true;
}

void Control::SetText(std::string text) {
  // Like a written window text: the caret goes to the start, and the undo is emptied, so
  // that undo after a new or opened document never brings the discarded text back.
  if (text == text_) {
    UserSetSelection(0, 0);
    return;
  }
  hasUndo_ = false;
  undoBytes_.clear();
  lastChangeTyped_ = false;
  lastEdit_ = {0, static_cast<int>(text_.size()), static_cast<int>(text.size()), true};
  text_ = std::move(text);
  selStart_ = 0;
  selLength_ = 0;
  ++contentVersion_;
  Notify(Prop::Text);
  Rt().Raise(window_, this, Event::TextChanged);
}

void Control::SetSelectionStart(int start) { UserSetSelection(start, 0); }

void Control::SetSelectionLength(int length) {
  if (length < 0) {
    UserSetSelection(0, static_cast<int>(text_.size()));
  } else {
    UserSetSelection(selStart_, length);
  }
}

std::string Control::SelectedText() const {
  return text_.substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
}

void Control::SetSelectedText(const std::string& text) {
  const int caret = selStart_ + static_cast<int>(text.size());
  Replace(selStart_, selLength_, text, caret, 0, false);
}

void Control::AppendText(const std::string& text) {
  const int size = static_cast<int>(text_.size());
  Replace(size, 0, text, size + static_cast<int>(text.size()), 0, false);
}

void Control::UserReplace(int at, int removed, std::string_view inserted, int selStart,
                          int selLength, bool typedRun) {
  Replace(at, removed, inserted, selStart, selLength, typedRun);
}

void Control::UserSetText(const std::string& text, int selStart, int selLength, bool typedRun) {
  const size_t common = std::min(text.size(), text_.size());
  size_t prefix = 0;
  while (prefix < common && text[prefix] == text_[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < common - prefix &&
         text[text.size() - 1 - suffix] == text_[text_.size() - 1 - suffix]) {
    ++suffix;
  }
  Replace(static_cast<int>(prefix), static_cast<int>(text_.size() - prefix - suffix),
          std::string_view(text).substr(prefix, text.size() - prefix - suffix), selStart, selLength,
          typedRun);
}

std::string_view Control::LineEndForEnter() const {
  const size_t end = text_.find_first_of("\r\n");
  if (end != std::string::npos && text_.compare(end, 2, "\r\n") == 0) return "\r\n";
  return "\n";
}

void Control::UserSetSelection(int start, int length) {
  int oldStart = selStart_, oldLength = selLength_;
  selStart_ = start;
  selLength_ = length;
  ClampSelection();
  if (selStart_ != oldStart || selLength_ != oldLength) {
    lastChangeTyped_ = false;
    Notify(Prop::Selection);
  }
}

void Control::Undo() {
  if (!hasUndo_) return;
  const std::string previous = undoBytes_;
  // The step being undone becomes the undo step, so a second undo takes the first back.
  lastChangeTyped_ = false;
  Replace(undoAt_, undoLength_, previous, undoSelStart_, 0, false);
}

void Control::AddItem(std::string text) {
  items_.push_back(std::move(text));
  itemSelected_.push_back(false);
  Notify(Prop::Items);
}

void Control::DeleteItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_.erase(items_.begin() + index);
  itemSelected_.erase(itemSelected_.begin() + index);
  Notify(Prop::Items);
}

void Control::ClearItems() {
  if (items_.empty()) return;
  items_.clear();
  itemSelected_.clear();
  Notify(Prop::Items);
}

std::string Control::ItemText(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<size_t>(index)];
}

std::vector<int> Control::SelectedIndexes() const {
  std::vector<int> indexes;
  for (size_t i = 0; i < itemSelected_.size(); ++i) {
    if (itemSelected_[i]) indexes.push_back(static_cast<int>(i));
  }
  return indexes;
}

void Control::UserSetItemSelected(int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  if (!multiSelect_ && selected) std::fill(itemSelected_.begin(), itemSelected_.end(), false);
  itemSelected_[static_cast<size_t>(index)] = selected;
  Notify(Prop::ItemSelection);
}

void Control::SetBackColour(Rgb colour) {
  if (backColour_ == colour) return;
  backColour_ = colour;
  Notify(Prop::Colours);
}

void Control::SetTextColour(Rgb colour) {
  if (textColour_ == colour) return;
  textColour_ = colour;
  Notify(Prop::Colours);
}

void Control::SetFont(FontSpec font) {
  if (font_ == font) return;
  font_ = std::move(font);
  Notify(Prop::Font);
}

void Control::UserSetColour(Rgb colour) {
  colour_ = colour;
  Notify(Prop::Colour);
}

}  // namespace lange::ui
