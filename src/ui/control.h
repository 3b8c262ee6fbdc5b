// A control of a loaded window: its typed properties and the operations handlers call on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/types.h"

namespace lange::ui {

class Runtime;

class Control {
 public:
  Control(Window& window, std::string name, ControlKind kind);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }
  Window& OwnerWindow() const { return window_; }
  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }

  // Place and size in the parent's client area.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int width);
  void MoveAndSize(int left, int top, std::optional<int> width = {},
                   std::optional<int> height = {});

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Disabled() const { return disabled_; }
  void SetDisabled(bool disabled);

  // Labels, check boxes, buttons, group boxes, menu items.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // Check boxes and radio buttons: 1 checked, 0 not.
  int Checked() const { return checked_; }
  void SetChecked(int checked);

  // Edit boxes. Every write that changes the content runs TextChanged inside the write, and a
  // write that changes nothing raises nothing. A write of the whole text empties the undo.
  // The whole text; costs a move of the bytes after the last edit, so the paths that run on
  // every key read ranges instead.
  const std::string& Text() const;
  int TextSize() const { return static_cast<int>(text_.size() - gapLength_); }
  std::string TextRange(int at, int length) const;
  char ByteAt(int at) const;
  void SetText(std::string text);
  int SelectionStart() const { return selStart_; }
  int SelectionLength() const { return selLength_; }
  void SetSelectionStart(int start);
  // -1 selects the whole content.
  void SetSelectionLength(int length);
  std::string SelectedText() const;
  void SetSelectedText(const std::string& text);
  void AppendText(const std::string& text);
  bool ReadOnly() const { return readOnly_; }
  bool MultiLine() const { return multiLine_; }

  // List boxes. Indexes count from 0.
  const std::vector<std::string>& Items() const { return items_; }
  void AddItem(std::string text);
  void DeleteItem(int index);
  void ClearItems();
  std::string ItemText(int index) const;
  std::vector<int> SelectedIndexes() const;
  bool MultiSelect() const { return multiSelect_; }

  Rgb BackColour() const { return backColour_.value_or(Rgb{255, 255, 255}); }
  bool HasBackColour() const { return backColour_.has_value(); }
  void SetBackColour(Rgb colour);
  Rgb TextColour() const { return textColour_; }
  void SetTextColour(Rgb colour);
  const FontSpec& Font() const { return font_; }
  void SetFont(FontSpec font);

  // Colour picker.
  Rgb Colour() const { return colour_; }

  // Common dialogs.
  DialogKind GetDialogKind() const { return dialogKind_; }
  void SetDialogKind(DialogKind kind) { dialogKind_ = kind; }
  const std::string& DialogTitle() const { return dialogTitle_; }
  void SetDialogTitle(std::string title) { dialogTitle_ = std::move(title); }
  // A path as the file system names it (UTF-8 bytes on Linux), not a GBK text.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }
  const std::string& Filter() const { return filter_; }
  const std::string& DefaultSuffix() const { return defaultSuffix_; }
  // What the font dialog chose: face, size in pixels, styles and colour.
  const FontSpec& ChosenFont() const { return chosenFont_; }
  Rgb ChosenColour() const { return chosenColour_; }
  void SetChosen(FontSpec font, Rgb colour) {
    chosenFont_ = std::move(font);
    chosenColour_ = colour;
  }

  // Timers.
  int Interval() const { return interval_; }
  bool TimerEnabled() const { return timerEnabled_; }

  // Settings the forms give, read by the platform that draws them.
  const std::string& Tag() const { return tag_; }
  Border GetBorder() const { return border_; }
  HAlign GetHAlign() const { return hAlign_; }
  VAlign GetVAlign() const { return vAlign_; }
  bool WordWrap() const { return wordWrap_; }
  bool VerticalScrollBar() const { return vScroll_; }
  bool HideSelection() const { return hideSelection_; }
  bool TabStop() const { return tabStop_; }
  bool PushLike() const { return pushLike_; }
  bool Flat() const { return flat_; }
  bool DefaultButton() const { return defaultButton_; }
  CursorShape Cursor() const { return cursor_; }
  const std::string& Picture() const { return picture_; }
  const std::string& HoverPicture() const { return hoverPicture_; }
  std::optional<Rgb> TransparentColour() const { return transparentColour_; }
  Shape GetShape() const { return shape_; }
  Rgb OutlineColour() const { return outlineColour_; }
  int OutlineWidth() const { return outlineWidth_; }
  const std::vector<ToolbarEntry>& ToolbarEntries() const { return toolbarEntries_; }
  const std::vector<std::string>& TabPages() const { return tabPages_; }
  int TabPage() const { return tabPage_; }  // 1-based page of a tab control's child; 0 none

  // Used by the runtime and the platforms, not by handlers.
  // The user replaced `removed` bytes at `at` with `inserted`; typed runs undo as one step.
  void UserReplace(int at, int removed, std::string_view inserted, int selStart, int selLength,
                   bool typedRun);
  // The user's edit given as the whole new content; only the part that differs is replaced.
  void UserSetText(const std::string& text, int selStart, int selLength, bool typedRun);
  void UserSetSelection(int start, int length);
  void UserSetItemSelected(int index, bool selected);
  void UserSetColour(Rgb colour);
  void Undo();
  bool CanUndo() const { return hasUndo_; }
  // The last change of the content, for a view to show it without reading the whole text:
  // `removed` bytes at `at` gave way to the `inserted` bytes now at `at`. A write of the
  // whole text is marked as such.
  struct Edit {
    int at = 0;
    int removed = 0;
    int inserted = 0;
    bool wholeText = false;
  };
  const Edit& LastEdit() const { return lastEdit_; }
  // Counts the changes of the content, so a caller can tell whether it changed since.
  unsigned long long ContentVersion() const { return contentVersion_; }
  // The line end Enter inserts: CR LF when the first line end of the text is CR LF, else LF.
  std::string_view LineEndForEnter() const;

 private:
  friend class FormLoader;
  friend class Runtime;

  Runtime& Rt() const;
  void Notify(Prop prop);
  void Replace(int at, int removed, std::string_view inserted, int selStart, int selLength,
               bool typedRun);
  void RecordUndo(int at, int removed, int inserted, bool typedRun);
  void MoveGap(size_t to) const;
  void ClampSelection();

  Window& window_;
  std::string name_;
  ControlKind kind_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool disabled_ = false;
  std::string caption_;
  int checked_ = 0;

  // The content, with a gap where the last edit was, so that typing there moves no other
  // byte: bytes [gapAt_, gapAt_ + gapLength_) of text_ are no part of it. Reading the whole
  // text closes the gap.
  mutable std::string text_;
  mutable size_t gapAt_ = 0;
  mutable size_t gapLength_ = 0;
  int selStart_ = 0, selLength_ = 0;
  bool readOnly_ = false, multiLine_ = false;
  // Single-level undo as an edit: the `undoLength_` bytes at `undoAt_` were `undoBytes_`.
  int undoAt_ = 0;
  int undoLength_ = 0;
  std::string undoBytes_;
  int undoSelStart_ = 0;
  bool hasUndo_ = false;
  bool lastChangeTyped_ = false;
  Edit lastEdit_;
  unsigned long long contentVersion_ = 0;

  std::vector<std::string> items_;
  std::vector<bool> itemSelected_;
  bool multiSelect_ = false;

  std::optional<Rgb> backColour_;
  Rgb textColour_{0, 0, 0};
  FontSpec font_;
  Rgb colour_{0, 0, 0};

  DialogKind dialogKind_ = DialogKind::Open;
  std::string dialogTitle_, fileName_, filter_, defaultSuffix_;
  FontSpec chosenFont_;
  Rgb chosenColour_{0, 0, 0};

  int interval_ = 0;
  bool timerEnabled_ = true;

  std::string tag_;
  Border border_ = Border::None;
  HAlign hAlign_ = HAlign::Left;
  VAlign vAlign_ = VAlign::Top;
  bool wordWrap_ = false, vScroll_ = false, hideSelection_ = true, tabStop_ = false;
  bool pushLike_ = false, flat_ = false, defaultButton_ = false;
  CursorShape cursor_ = CursorShape::Default;
  std::string picture_, hoverPicture_;
  std::optional<Rgb> transparentColour_;
  Shape shape_ = Shape::Rectangle;
  Rgb outlineColour_{0, 0, 0};
  int outlineWidth_ = 1;
  std::vector<ToolbarEntry> toolbarEntries_;
  std::vector<std::string> tabPages_;
  int tabPage_ = 0;
};

}  // namespace lange::ui
