// Control properties; the change-event rule of edit boxes lives here and nowhere else.
#include "ui/control.h"

#include <algorithm>
#include <cstring>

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
  int size = TextSize();
  selStart_ = std::clamp(selStart_, 0, size);
  selLength_ = std::clamp(selLength_, 0, size - selStart_);
}

const std::string& Control::Text() const {
  if (gapLength_ > 0) {
    MoveGap(text_.size() - gapLength_);
    text_.resize(gapAt_);
    gapLength_ = 0;
  }
  return text_;
}

std::string Control::TextRange(int at, int length) const {
  const size_t size = text_.size() - gapLength_;
  const size_t from = std::min(static_cast<size_t>(std::max(at, 0)), size);
  const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), size - from);
  std::string range;
  range.reserve(n);
  if (from < gapAt_) range.append(text_, from, std::min(n, gapAt_ - from));
  const size_t done = range.size();
  if (done < n) range.append(text_, from + done + gapLength_, n - done);
  return range;
}

char Control::ByteAt(int at) const {
  const auto i = static_cast<size_t>(at);
  return i < gapAt_ ? text_[i] : text_[i + gapLength_];
}

// Moves the gap so that it starts before content byte `to`, moving the bytes between.
void Control::MoveGap(size_t to) const {
  if (gapLength_ > 0 && to < gapAt_) {
    std::memmove(&text_[to + gapLength_], &text_[to], gapAt_ - to);
  } else if (gapLength_ > 0 && to > gapAt_) {
    std::memmove(&text_[gapAt_], &text_[gapAt_ + gapLength_], to - gapAt_);
  }
  gapAt_ = to;
}

// Every change of an edit box's content comes through here: the content and caret change,
// the platform hears of the edit, and TextChanged runs before the write returns. An
// unchanged content moves only the caret and raises nothing. Only the edited bytes are
// touched, so a change costs what it changes, not what the text holds.
void Control::Replace(int at, int removed, std::string_view inserted, int selStart, int selLength,
                      bool typedRun) {
  const int size = TextSize();
  at = std::clamp(at, 0, size);
  removed = std::clamp(removed, 0, size - at);
  if (static_cast<size_t>(removed) == inserted.size() && TextRange(at, removed) == inserted) {
    UserSetSelection(selStart, selLength);
    return;
  }
  // Bytes taken from this very text would move under the edit.
  std::string own;
  if (!inserted.empty() && inserted.data() >= text_.data() &&
      inserted.data() < text_.data() + text_.size()) {
    own.assign(inserted);
    inserted = own;
  }
  RecordUndo(at, removed, static_cast<int>(inserted.size()), typedRun);
  lastChangeTyped_ = typedRun;
  MoveGap(static_cast<size_t>(at));
  gapLength_ += static_cast<size_t>(removed);
  if (inserted.size() > gapLength_) {
    // Room for this and for the typing that usually follows, without moving the rest of the
    // text again for a while.
    const size_t slack = std::clamp<size_t>(text_.size() / 16, 64, size_t{1} << 20);
    const size_t grow = inserted.size() - gapLength_ + slack;
    text_.insert(gapAt_ + gapLength_, grow, '\0');
    gapLength_ += grow;
  }
  if (!inserted.empty()) std::memcpy(&text_[gapAt_], inserted.data(), inserted.size());
  gapAt_ += inserted.size();
  gapLength_ -= inserted.size();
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
    std::string bytes = TextRange(low, undoAt_ - low);
    bytes += undoBytes_;
    bytes += TextRange(stepEnd, high - stepEnd);
    undoBytes_ = std::move(bytes);
    undoAt_ = low;
    undoLength_ = high - low - removed + inserted;
    return;
  }
  undoAt_ = at;
  undoLength_ = inserted;
  undoBytes_ = TextRange(at, removed);
  undoSelStart_ = selStart_;
  hasUndo_ = true;
}

void Control::SetText(std::string text) {
  // Like a written window text: the caret goes to the start, and the undo is emptied, so
  // that undo after a new or opened document never brings the discarded text back.
  if (text == Text()) {
    UserSetSelection(0, 0);
    return;
  }
  hasUndo_ = false;
  undoBytes_.clear();
  lastChangeTyped_ = false;
  lastEdit_ = {0, TextSize(), static_cast<int>(text.size()), true};
  text_ = std::move(text);
  gapAt_ = text_.size();
  selStart_ = 0;
  selLength_ = 0;
  ++contentVersion_;
  Notify(Prop::Text);
  Rt().Raise(window_, this, Event::TextChanged);
}

void Control::SetSelectionStart(int start) { UserSetSelection(start, 0); }

void Control::SetSelectionLength(int length) {
  if (length < 0) {
    UserSetSelection(0, TextSize());
  } else {
    UserSetSelection(selStart_, length);
  }
}

std::string Control::SelectedText() const { return TextRange(selStart_, selLength_); }

void Control::SetSelectedText(const std::string& text) {
  const int caret = selStart_ + static_cast<int>(text.size());
  Replace(selStart_, selLength_, text, caret, 0, false);
}

void Control::AppendText(const std::string& text) {
  const int size = TextSize();
  Replace(size, 0, text, size + static_cast<int>(text.size()), 0, false);
}

void Control::UserReplace(int at, int removed, std::string_view inserted, int selStart,
                          int selLength, bool typedRun) {
  Replace(at, removed, inserted, selStart, selLength, typedRun);
}

void Control::UserSetText(const std::string& text, int selStart, int selLength, bool typedRun) {
  const std::string& now = Text();
  const size_t common = std::min(text.size(), now.size());
  size_t prefix = 0;
  while (prefix < common && text[prefix] == now[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < common - prefix &&
         text[text.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
    ++suffix;
  }
  Replace(static_cast<int>(prefix), static_cast<int>(now.size() - prefix - suffix),
          std::string_view(text).substr(prefix, text.size() - prefix - suffix), selStart, selLength,
          typedRun);
}

std::string_view Control::LineEndForEnter() const {
  const int size = TextSize();
  for (int i = 0; i < size; ++i) {
    const char c = ByteAt(i);
    if (c == '\n') break;
    if (c == '\r') return i + 1 < size && ByteAt(i + 1) == '\n' ? "\r\n" : "\n";
  }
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
