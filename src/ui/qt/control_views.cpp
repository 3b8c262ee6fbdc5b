// The widgets of the control kinds. The model is authoritative: a view shows what the control
// holds and hands what the user does to the runtime through UserInput.
#include "ui/qt/control_views.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEnterEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "text/gbk.h"
#include "ui/qt/colour_combo.h"
#include "ui/qt/document_text.h"
#include "ui/qt/fonts.h"
#include "ui/qt/pictures.h"
#include "ui/runtime.h"
#include "ui/user_input.h"
#include "ui/window.h"

namespace lange::ui::qt {
namespace {

// Maps each model control to its view. A ControlView adds itself when constructed and removes
// itself when destroyed, so ViewOf gives nullptr for a control that has no widget.
std::unordered_map<const Control*, ControlView*>& Registry() {
  static std::unordered_map<const Control*, ControlView*> views;
  return views;
}

// RouteInput stores the view's address under this property name on every input widget, and
// ViewOfWidget reads it back to find the view behind an event.
const char* const kViewProperty = "langeView";

QColor Q(Rgb c) { return QColor(c.r, c.g, c.b); }

// The model holds GBK bytes; the QString is built from their UTF-8 form.
QString Utf8Of(const std::string& gbk) { return QString::fromUtf8(text::GbkToUtf8(gbk)); }

// Captions end their lines in CR LF; the widgets want LF.
QString CaptionText(const std::string& gbk) {
  // CR LF pairs become LF first, then any CR left over is dropped, so "a\r\nb\rc" becomes "a\nbc".
  QString s = Utf8Of(gbk);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.remove(QChar('\r'));
  return s;
}

// A UserInput is made afresh on each call from the control's runtime.
UserInput Input(Control& c) { return UserInput(c.OwnerWindow().GetRuntime()); }

// Views test this after each call into the runtime, because a handler may have disposed the
// window.
bool Gone(const Control& c) { return c.OwnerWindow().Disposed(); }

// The classic three-dimensional frames the forms ask for.
int BorderWidth(Border border) {
  // The pixels a border takes on each side. Labels, line edits and surfaces inset their content by
  // this much, and surfaces also inset their children.
  switch (border) {
    case Border::None:
      return 0;
    case Border::Single:
    case Border::ShallowSunken:
      return 1;
    case Border::Sunken:
    case Border::Raised:
      return 2;
  }
  // Reached only for a value outside the enumeration.
  return 0;
}

// Draws a one-pixel frame. Top and left use the first colour and stop one pixel short of the far
// corners; bottom and right use the second colour and cover the corners.
void Edge(QPainter& p, QRect r, const QColor& topLeft, const QColor& bottomRight) {
  p.setPen(topLeft);
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(bottomRight);
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

void DrawBorder(QPainter& p, QRect r, Border border) {
  const QColor light(255, 255, 255), midlight(223, 223, 223), shadow(128, 128, 128),
      dark(64, 64, 64);
  // The two-pixel borders draw two nested one-pixel edges. Sunken is shadow and light outside with
  // dark and midlight inside; Raised reverses this, lit from the top left.
  switch (border) {
    case Border::None:
      break;
    case Border::Single:
      p.setPen(Qt::black);
      p.setBrush(Qt::NoBrush);
      // The rectangle is shrunk by one pixel because drawRect with a one-pixel pen covers one
      // pixel past the right and bottom edges.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      break;
    case Border::ShallowSunken:
      Edge(p, r, shadow, light);
      break;
    case Border::Sunken:
      Edge(p, r, shadow, light);
      Edge(p, r.adjusted(1, 1, -1, -1), dark, midlight);
      break;
    case Border::Raised:
      Edge(p, r, midlight, dark);
      Edge(p, r.adjusted(1, 1, -1, -1), light, shadow);
      break;
  }
}

QFrame::Shape FrameShapeFor(Border border) {
  // None has no frame, Single gets a plain box, and every other border gets a panel.
  return border == Border::None     ? QFrame::NoFrame
         : border == Border::Single ? QFrame::Box
                                    : QFrame::Panel;
}

void SetFrameFor(QFrame* frame, Border border) {
  frame->setFrameShape(FrameShapeFor(border));
  frame->setFrameShadow(border == Border::Raised   ? QFrame::Raised
                        : border == Border::Single ? QFrame::Plain
                                                   : QFrame::Sunken);
  // Sunken and Raised get a two-pixel line and the rest one pixel; with None the width does not
  // matter, as NoFrame draws nothing.
  frame->setLineWidth(BorderWidth(border) == 2 ? 2 : 1);
}

// Text in the manner of a Windows static control: lines a character height apart, wrapped
// at the width when asked, aligned as the form says.
void DrawCaption(QPainter& p, const QRect& rect, const QString& text, const QFont& font,
                 HAlign hAlign, VAlign vAlign, bool wordWrap) {
  // An empty caption draws nothing, not even an empty line.
  if (text.isEmpty()) return;
  QFontMetricsF fm(font);
  // Lines are spaced by the font's pixel size rather than Qt's line spacing; when the size is
  // unknown, the metric height stands in.
  int lineHeight = QFontInfo(font).pixelSize();
  if (lineHeight <= 0) lineHeight = static_cast<int>(fm.height());
  // The ascent is scaled into the line height in proportion to ascent plus descent: ascent 12 and
  // descent 4 with a 12-pixel line put the baseline 9 pixels down. The max guards against a zero
  // sum.
  const qreal ascent = fm.ascent() * lineHeight / std::max<qreal>(1, fm.ascent() + fm.descent());
  struct Line {
    QString text;
    qreal width;
  };
  std::vector<Line> lines;
  for (const QString& paragraph : text.split(QChar('\n'))) {
    // Without wrapping, or for an empty paragraph, a paragraph is one line however wide it is; the
    // clip below cuts what overflows.
    if (!wordWrap || paragraph.isEmpty()) {
      lines.push_back({paragraph, fm.horizontalAdvance(paragraph)});
      continue;
    }
    QTextLayout layout(paragraph, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The line width is kept at 1 or more, even when the rectangle has no width.
      line.setLineWidth(std::max(1, rect.width()));
      lines.push_back(
          {paragraph.mid(line.textStart(), line.textLength()), line.naturalTextWidth()});
    }
    layout.endLayout();
  }
  // Vertical alignment uses the height of all the lines, and the offset goes negative when that
  // exceeds the rectangle. Three centred 12-pixel lines in a 20-pixel rectangle start 8 pixels
  // above its top, and the clip cuts both ends.
  const int total = static_cast<int>(lines.size()) * lineHeight;
  int y = rect.top();
  if (vAlign == VAlign::Centre) y += (rect.height() - total) / 2;
  if (vAlign == VAlign::Bottom) y += rect.height() - total;
  p.save();
  p.setClipRect(rect);
  p.setFont(font);
  for (const Line& line : lines) {
    qreal x = rect.left();
    // Each line is placed by its own width, so the lines of a wrapped paragraph are centred or
    // right-aligned one by one.
    if (hAlign == HAlign::Centre) x += (rect.width() - line.width) / 2;
    if (hAlign == HAlign::Right) x += rect.width() - line.width;
    p.drawText(QPointF(x, y + ascent), line.text);
    y += lineHeight;
  }
  p.restore();
}

Qt::FocusPolicy FocusPolicyFor(const Control& c) {
  // A tab stop takes the focus only through the Tab key, not a click; any other control never
  // takes it.
  return c.TabStop() ? Qt::TabFocus : Qt::NoFocus;
}

template <class W>
class View : public W, public ControlView {
 public:
  // The extra constructor arguments go to the widget first and the parent last. The object name
  // becomes the control's name, so widgets can be found by name.
  template <class... A>
  View(Control& control, QWidget* parent, A&&... args)
      : W(std::forward<A>(args)..., parent), ControlView(control) {
    W::setObjectName(QString::fromUtf8(control.Name()));
  }
  QWidget* Widget() override { return this; }
};

// --- Labels -------------------------------------------------------------------------------

class LabelView : public View<QWidget> {
 public:
  LabelView(Control& c, QWidget* parent) : View(c, parent) {
    // A transparent label paints only its text, so what lies under it shows through.
    setAutoFillBackground(false);
  }
  void Apply(Prop prop) override {
    // paintEvent reads the caption from the model each time, so a caption change only needs a
    // repaint.
    if (prop == Prop::Caption) {
      update();
      return;
    }
    ControlView::Apply(prop);
    update();
  }
  QString Text() const { return CaptionText(control_.Caption()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRect r = rect();
    // Only a plain label fills its ground; a transparent label leaves it unpainted.
    if (control_.Kind() == ControlKind::Label) {
      p.fillRect(r, control_.HasBackColour() ? Q(control_.BackColour())
                                             : QApplication::palette().color(QPalette::Window));
    }
    DrawBorder(p, r, control_.GetBorder());
    int inset = BorderWidth(control_.GetBorder());
    p.setPen(Q(control_.TextColour()));
    // The caption is drawn inside the border, inset by the border's width on every side.
    DrawCaption(p, r.adjusted(inset, inset, -inset, -inset), Text(), font(), control_.GetHAlign(),
                control_.GetVAlign(), control_.WordWrap());
  }
};

// --- Edit boxes ---------------------------------------------------------------------------

// What both edit widgets share: the byte-exact mapping and the traffic with the model.
class EditView : public ControlView {
 public:
  using ControlView::ControlView;
  // Own means the widget handles the mouse itself: the router reports the events but lets them
  // reach the widget.
  MouseMode Mode() const override { return MouseMode::Own; }
  void Apply(Prop prop) override {
    switch (prop) {
      // A new text changes how characters map to bytes, so the selection is pulled again after it.
      case Prop::Text:
        PullText();
        PullSelection();
        break;
      case Prop::Selection:
        PullSelection();
        break;
      default:
        ControlView::Apply(prop);
        break;
    }
  }
  // Called before the router reports a mouse event, so handlers see what the widget holds.
  void FlushToModel() override { Push(false); }

 protected:
  virtual QString RawText() const = 0;
  virtual void ReplaceRange(int from, int to, const QString& with) = 0;
  virtual void SetWholeText(const QString& text) = 0;
  virtual std::pair<int, int> WidgetSelection() const = 0;  // anchor, position
  virtual void SetWidgetSelection(int anchor, int position) = 0;
  virtual bool MultiLineWidget() const = 0;

  // The widget's anchor and position are character indexes; doc_ turns them into byte offsets. The
  // result is start and length whichever way the selection runs, so anchor 5 with position 2 gives
  // the bytes from index 2 to index 5.
  std::pair<int, int> SelectionBytes() const {
    auto [anchor, position] = WidgetSelection();
    int a = doc_.ByteOf(anchor), b = doc_.ByteOf(position);
    return {std::min(a, b), std::abs(b - a)};
  }

  // The widget's content and selection to the model; a changed content runs TextChanged.
  void Push(bool typedRun) {
    // Changes the widget makes while pulling come from the model and are not sent back.
    if (pulling_ || Gone(control_)) return;
    QString raw = RawText();
    // doc_ is the last text both sides agreed on. A widget text that differs sends the whole text
    // with the selection; otherwise only a changed selection goes out.
    if (raw != doc_.Display()) {
      doc_ = DocumentText::FromDisplay(raw);
      auto [start, length] = SelectionBytes();
      control_.UserSetText(doc_.Gbk(), start, length, typedRun);
    } else {
      auto [start, length] = SelectionBytes();
      if (start != control_.SelectionStart() || length != control_.SelectionLength()) {
        control_.UserSetSelection(start, length);
      }
    }
  }

  // The model's content to the widget, replacing only the part that differs so that the
  // view keeps its scroll position.
  void PullText() {
    // When the GBK equals what was last synced there is nothing to do, so text that came from this
    // view is never put back into it.
    if (control_.Text() == doc_.Gbk()) return;
    DocumentText next = DocumentText::FromGbk(control_.Text());
    const QString old = RawText();
    const QString& now = next.Display();
    // Only the middle that differs is replaced: old "abcd" and new "abXd" share a prefix of 2 and
    // a suffix of 1, so index 2 to 3 becomes "X".
    int prefix = 0;
    const int common = static_cast<int>(std::min(old.size(), now.size()));
    while (prefix < common && old[prefix] == now[prefix]) ++prefix;
    // The cut never splits a surrogate pair: a prefix that ends on a high surrogate gives that
    // character back.
    if (prefix > 0 && old[prefix - 1].isHighSurrogate()) --prefix;
    int suffix = 0;
    // The suffix stops where the prefix ends, so the two never overlap. For "aa" becoming "aaa",
    // the prefix is 2, the suffix 0, and one "a" is inserted at index 2.
    while (suffix < common - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
      ++suffix;
    }
    // The same rule for a suffix that starts on a low surrogate.
    if (suffix > 0 && old[old.size() - suffix].isLowSurrogate()) --suffix;
    pulling_ = true;
    ReplaceRange(prefix, static_cast<int>(old.size()) - suffix,
                 now.mid(prefix, now.size() - suffix - prefix));
    // If the partial replacement does not leave exactly the new text, the whole text is set
    // instead.
    if (RawText() != now) SetWholeText(now);
    // doc_ is updated before pulling_ is cleared, so a push queued in the meantime compares with
    // the new text.
    doc_ = std::move(next);
    pulling_ = false;
  }

  void PullSelection() {
    auto [start, length] = SelectionBytes();
    // Nothing is set when the widget already shows the model's selection, which keeps a selection
    // the widget made from being reset.
    if (start == control_.SelectionStart() && length == control_.SelectionLength()) return;
    pulling_ = true;
    // doc_ turns the byte offsets back into character indexes; the model's start becomes the
    // anchor and its end the position.
    SetWidgetSelection(doc_.IndexOf(control_.SelectionStart()),
                       doc_.IndexOf(control_.SelectionStart() + control_.SelectionLength()));
    pulling_ = false;
  }

  // An edit the widget made by itself (a drag, a middle-button paste, an input method)
  // reaches the model once the widget has finished it.
  void QueuePush() {
    // Several signals from one edit give a single queued push. Changes made while pulling or
    // inside HandleKey are left out, since those paths push for themselves.
    if (pulling_ || inKey_ || pushQueued_) return;
    pushQueued_ = true;
    // Widget() is this same object, so the guard turns null if the view is destroyed before the
    // queued call runs.
    QPointer<QWidget> guard = Widget();
    QMetaObject::invokeMethod(
        Widget(),
        [this, guard] {
          if (!guard) return;
          pushQueued_ = false;
          Push(false);
        },
        Qt::QueuedConnection);
  }

  // Gives the code the runtime is offered for a key, or 0 for a key that yields no character and
  // goes to the widget without being offered.
  int CharacterCode(const QKeyEvent* e) const {
    switch (e->key()) {
      case Qt::Key_Backspace:
        return 8;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        return 13;
      case Qt::Key_Escape:
        return 27;
      case Qt::Key_Tab:
        // Tab counts as a character only in a multi-line box and only without modifiers; otherwise
        // it gives 0.
        return MultiLineWidget() && e->modifiers() == Qt::NoModifier ? 9 : 0;
      default:
        break;
    }
    // Chords with Control, Alt or Meta are shortcuts, not characters.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    char32_t c = t[0].unicode();
    // A surrogate pair in the key text is combined into one code point.
    if (t[0].isHighSurrogate() && t.size() > 1) c = QChar::surrogateToUcs4(t[0], t[1]);
    // The other control characters and DEL give 0.
    if (c < 0x20 || c == 0x7F) return 0;
    return static_cast<int>(c);
  }

  // A key: the clipboard and undo keys are the runtime's edit messages; a key that yields a
  // character goes to CharacterTyped first and reaches the widget only when let through.
  void HandleKey(QKeyEvent* e, const std::function<void(QKeyEvent*)>& base,
                 const std::function<void()>& newLine) {
    if (Gone(control_)) return;
    // The widget's state reaches the model before the runtime sees the key.
    Push(false);
    Runtime& runtime = control_.OwnerWindow().GetRuntime();
    struct {
      QKeySequence::StandardKey key;
      int message;
    } const kMessages[] = {{QKeySequence::Undo, kEmUndo},
                           {QKeySequence::Cut, kWmCut},
                           {QKeySequence::Copy, kWmCopy},
                           {QKeySequence::Paste, kWmPaste}};
    // These standard keys never reach the widget; each becomes an edit message to the runtime for
    // this control.
    for (const auto& m : kMessages) {
      if (e->matches(m.key)) {
        runtime.SendControlMessage(control_, m.message);
        e->accept();
        return;
      }
    }
    // Redo is swallowed, so the widget never redoes anything on its own.
    if (e->matches(QKeySequence::Redo)) {
      e->accept();
      return;
    }
    const int code = CharacterCode(e);
    // Keys without a character, such as the arrows, go to the widget, and then whatever they did
    // is pushed.
    if (code == 0) {
      inKey_ = true;
      base(e);
      inKey_ = false;
      Push(false);
      return;
    }
    // OfferCharacter says whether the character may reach the widget; its handler may also close
    // the window.
    const bool letThrough = Input(control_).OfferCharacter(control_, code);
    if (Gone(control_)) return;
    // Escape never reaches the widget, even when it is let through.
    if (!letThrough || code == 27) {
      e->accept();
      return;
    }
    inKey_ = true;
    // In a multi-line box that can be edited, Enter inserts a line feed; in a line edit it goes to
    // the widget.
    if (code == 13 && MultiLineWidget() && !control_.ReadOnly()) {
      newLine();  // Enter is a line feed, whatever the modifiers
    } else {
      base(e);
    }
    inKey_ = false;
    // Every character except a backspace is pushed with typedRun set.
    Push(code != 8);
  }

  // The text last agreed with the model, together with the mapping between character indexes and
  // GBK bytes.
  DocumentText doc_;
  // Set while the model's state is written into the widget, so the widget's signals do not send it
  // back.
  bool pulling_ = false;
  // Set while HandleKey lets the widget act, so the widget's signals queue no push; HandleKey
  // pushes afterwards itself.
  bool inKey_ = false;
  bool pushQueued_ = false;
};

void ApplyEditColours(QWidget* w, const Control& c) {
  QPalette pal = QApplication::palette();
  // An edit box without a ground of its own is white, not the palette's default.
  QColor back = c.HasBackColour() ? Q(c.BackColour()) : QColor(Qt::white);
  pal.setColor(QPalette::Base, back);
  pal.setColor(QPalette::Text, Q(c.TextColour()));
  if (c.HideSelection()) {
    // Without the focus the selection is not shown.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, back);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Q(c.TextColour()));
  }
  w->setPalette(pal);
}

// What the two edit widgets share: the name, the colours and the caret.
template <class W>
class EditWidget : public W, public EditView {
 public:
  EditWidget(Control& c, QWidget* parent) : W(parent), EditView(c) {
    this->setObjectName(QString::fromUtf8(c.Name()));
    this->setContextMenuPolicy(Qt::NoContextMenu);
    // Read-only is taken from the model once, at construction.
    this->setReadOnly(c.ReadOnly());
  }
  QWidget* Widget() override { return this; }
  void Apply(Prop prop) override {
    if (prop == Prop::Colours) {
      ApplyEditColours(this, control_);
      return;
    }
    EditView::Apply(prop);
  }
  std::optional<Point> Caret() override {
    // The caret's rectangle in widget coordinates; its top-left corner is the point the platform's
    // CaretPosition asks for.
    QRect r = this->cursorRect();
    return Point{r.left(), r.top()};
  }
};

class TextAreaView : public EditWidget<QPlainTextEdit> {
 public:
  TextAreaView(Control& c, QWidget* parent) : EditWidget(c, parent) {
    // Undo goes through the runtime's edit message, so the document keeps no undo stack.
    document()->setUndoRedoEnabled(false);
    document()->setDocumentMargin(2);
    setVerticalScrollBarPolicy(c.VerticalScrollBar() ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines wrap at the widget's width, and the horizontal bar is off.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetFrameFor(this, c.GetBorder());
    viewport()->setCursor(Qt::IBeamCursor);
    // Edits, caret moves and selection changes the widget makes on its own each queue a push.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { QueuePush(); });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { QueuePush(); });
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { QueuePush(); });
  }
  // The viewport receives the mouse events, so it is routed as well as the editor.
  std::vector<QWidget*> InputWidgets() override { return {this, viewport()}; }

 protected:
  QString RawText() const override { return document()->toRawText(); }
  void ReplaceRange(int from, int to, const QString& with) override {
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    // An empty replacement deletes the range; otherwise insertText replaces the selected range.
    if (with.isEmpty()) {
      cursor.removeSelectedText();
    } else {
      cursor.insertText(with);
    }
  }
  void SetWholeText(const QString& text) override { setPlainText(text); }
  std::pair<int, int> WidgetSelection() const override {
    QTextCursor cursor = textCursor();
    return {cursor.anchor(), cursor.position()};
  }
  void SetWidgetSelection(int anchor, int position) override {
    QTextCursor cursor = textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
  }
  bool MultiLineWidget() const override { return true; }

  void keyPressEvent(QKeyEvent* e) override {
    HandleKey(
        e, [this](QKeyEvent* k) { QPlainTextEdit::keyPressEvent(k); },
        [this] { textCursor().insertText(QStringLiteral("\n")); });
  }
  void inputMethodEvent(QInputMethodEvent* e) override {
    // Preedit updates and events that commit nothing go straight to the widget.
    if (e->commitString().isEmpty() || Gone(control_)) {
      QPlainTextEdit::inputMethodEvent(e);
      return;
    }
    Push(false);
    QString allowed;
    // Each committed code point is offered to the runtime in turn, and only those let through are
    // kept.
    for (char32_t c : e->commitString().toStdU32String()) {
      // If a handler closes the window, the event is dropped along with the rest of the commit.
      if (Gone(control_)) return;
      if (Input(control_).OfferCharacter(control_, static_cast<int>(c))) {
        allowed += QString::fromStdU32String(std::u32string(1, c));
      }
    }
    // The filtered event keeps the preedit, its attributes and the replacement range.
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(allowed, e->replacementStart(), e->replacementLength());
    inKey_ = true;
    QPlainTextEdit::inputMethodEvent(&filtered);
    inKey_ = false;
    Push(true);
  }
  bool canInsertFromMimeData(const QMimeData* source) const override {
    // Accepts only text, and only while the widget is editable.
    return source->hasText() && !isReadOnly();
  }
  // Drops and the middle-button paste go through the model, byte for byte.
  void insertFromMimeData(const QMimeData* source) override {
    Push(false);
    // The widget inserts nothing itself; the text, turned into GBK, replaces the model's
    // selection.
    if (!Gone(control_) && !control_.ReadOnly()) {
      control_.SetSelectedText(text::Utf8ToGbk(source->text().toStdString()));
    }
  }
  QMimeData* createMimeDataFromSelection() const override {
    // Qt takes ownership of the returned object. The text is the model's bytes of the selection,
    // turned into UTF-8.
    auto* data = new QMimeData;
    auto [start, length] = SelectionBytes();
    data->setText(QString::fromUtf8(text::GbkToUtf8(
        doc_.Gbk().substr(static_cast<size_t>(start), static_cast<size_t>(length)))));
    return data;
  }
};

class LineEditView : public EditWidget<QLineEdit> {
 public:
  LineEditView(Control& c, QWidget* parent) : EditWidget(c, parent) {
    // No native frame: paintEvent draws the form's border, and the margins keep the text inside
    // it, with one pixel more on the left.
    setFrame(false);
    // Lifts QLineEdit's default limit of 32767 characters.
    setMaxLength(1 << 30);
    int inset = BorderWidth(c.GetBorder());
    setTextMargins(inset + 1, inset, inset, inset);
    connect(this, &QLineEdit::textChanged, this, [this] { QueuePush(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { QueuePush(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { QueuePush(); });
  }

 protected:
  QString RawText() const override { return text(); }
  void ReplaceRange(int from, int to, const QString& with) override {
    // QLineEdit has no partial replace, so the whole text is rebuilt and set.
    QString t = text();
    t.replace(from, to - from, with);
    setText(t);
  }
  void SetWholeText(const QString& t) override { setText(t); }
  std::pair<int, int> WidgetSelection() const override {
    // QLineEdit gives the selection as start and end plus the cursor. The anchor is the end the
    // cursor is not at, so a selection from 2 to 5 with the cursor at 2 has anchor 5.
    int position = cursorPosition();
    if (!hasSelectedText()) return {position, position};
    int start = selectionStart(), end = selectionEnd();
    return {position == start ? end : start, position};
  }
  void SetWidgetSelection(int anchor, int position) override {
    if (anchor == position) {
      deselect();
      setCursorPosition(position);
    } else {
      // A negative length selects backwards from the anchor and leaves the cursor at position.
      setSelection(anchor, position - anchor);
    }
  }
  bool MultiLineWidget() const override { return false; }

  void keyPressEvent(QKeyEvent* e) override {
    HandleKey(
        e, [this](QKeyEvent* k) { QLineEdit::keyPressEvent(k); }, [] {});
  }
  // The ground is filled first, by a painter that ends before QLineEdit paints; the border is
  // drawn last, over the edge.
  void paintEvent(QPaintEvent* e) override {
    {
      QPainter p(this);
      p.fillRect(rect(), palette().color(QPalette::Base));
    }
    QLineEdit::paintEvent(e);
    QPainter p(this);
    DrawBorder(p, rect(), control_.GetBorder());
  }
};

// --- Buttons ------------------------------------------------------------------------------

template <class B>
class ButtonLike : public View<B> {
 public:
  ButtonLike(Control& c, QWidget* parent) : View<B>(c, parent) {}
  // Button means the router presses and releases the widget and reports the press and the release
  // to the runtime.
  ControlView::MouseMode Mode() const override { return ControlView::MouseMode::Button; }
  // Only the look changes.
  void SetPressed(bool pressed) override { B::setDown(pressed); }
  void Apply(Prop prop) override {
    Control& c = this->control_;
    switch (prop) {
      case Prop::Caption:
        B::setText(CaptionText(c.Caption()));
        B::update();
        break;
      case Prop::Checked:
        // Any non-zero Checked value shows as checked.
        B::setChecked(c.Checked() != 0);
        break;
      default:
        ControlView::Apply(prop);
        B::update();
        break;
    }
  }

 protected:
  // The space bar clicks the focused button as a release of the mouse would.
  void keyPressEvent(QKeyEvent* e) override {
    // A space press only shows the button down; the release reports a left release with no
    // position. Auto-repeats are ignored.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
      B::setDown(true);
      e->accept();
      return;
    }
    // Every other key is ignored and goes to the parent, so the Qt button's own key handling never
    // runs.
    e->ignore();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
      B::setDown(false);
      if (!Gone(this->control_)) Input(this->control_).LeftRelease(this->control_);
      e->accept();
      return;
    }
    e->ignore();
  }
};

class PushButtonView : public ButtonLike<QPushButton> {
 public:
  PushButtonView(Control& c, QWidget* parent) : ButtonLike(c, parent) {
    // The flat look and the picture are read once, at construction.
    setFlat(c.Flat());
    picture_ = Picture(c.Picture());
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (picture_.isNull()) {
      QPushButton::paintEvent(e);
      return;
    }
    // A picture button: the face, then the picture centred on it (it carries the glyph, so
    // the caption is not drawn over it).
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption and icon are cleared so that only the bevel is drawn.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    QRect inner = rect().adjusted(2, 2, -2, -2);
    p.setClipRect(inner);
    // The picture is centred and shifts one pixel while the button is down: a 16 by 16 picture on
    // an 80 by 24 button sits at (32, 4), or at (33, 5) when pressed.
    QPoint at((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    if (isDown()) at += QPoint(1, 1);
    p.drawPixmap(at, picture_);
  }

 private:
  QPixmap picture_;
};

// A check box drawn as a push button: pressed while checked; its caption coloured and
// aligned as the form says.
class CheckButtonView : public ButtonLike<QPushButton> {
 public:
  // Checkable, so the Checked value applied through ButtonLike shows on the widget.
  CheckButtonView(Control& c, QWidget* parent) : ButtonLike(c, parent) { setCheckable(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    const bool in = isDown() || isChecked();
    if (control_.Flat()) {
      p.fillRect(rect(), palette().color(QPalette::Button));
      // A flat button is drawn in the button colour, dithered with white while pressed or checked,
      // inside a black outline.
      if (in) p.fillRect(rect(), QBrush(Qt::white, Qt::Dense4Pattern));
      p.setPen(Qt::black);
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
      QStyleOptionButton option;
      initStyleOption(&option);
      option.text.clear();
      // A checked button gets the sunken bevel even when it is not held down.
      if (isChecked()) option.state |= QStyle::State_On | QStyle::State_Sunken;
      p.drawControl(QStyle::CE_PushButtonBevel, option);
    }
    p.setPen(isEnabled() ? Q(control_.TextColour())
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    QRect inner = rect().adjusted(2, 1, -2, -2);
    // The caption moves one pixel with the face while the button is pressed or checked.
    if (in) inner.translate(1, 1);
    // Every '&' is removed from the caption, and the caption never wraps.
    DrawCaption(p, inner, CaptionText(control_.Caption()).remove(QChar('&')), font(),
                control_.GetHAlign(), control_.GetVAlign(), false);
  }
};

class CheckBoxView : public ButtonLike<QCheckBox> {
 public:
  CheckBoxView(Control& c, QWidget* parent) : ButtonLike(c, parent) {}
};

class RadioView : public ButtonLike<QRadioButton> {
 public:
  // Not exclusive: the model decides which radio button is checked, and the widget learns it
  // through Checked.
  RadioView(Control& c, QWidget* parent) : ButtonLike(c, parent) { setAutoExclusive(false); }
};

// A picture with an optional see-through colour and a second picture while the mouse is
// over it. Only the part that the picture covers takes the mouse, so a control under the
// see-through part stays usable.
class ImageButtonView : public View<QWidget> {
 public:
  ImageButtonView(Control& c, QWidget* parent) : View(c, parent) {
    normal_ = PictureWithTransparency(c.Picture(), c.TransparentColour());
    hover_ = PictureWithTransparency(c.HoverPicture(), c.TransparentColour());
    // The mask is set only when there is a see-through colour. It is the bounding rectangle of the
    // opaque pixels of both pictures, so see-through corners inside that rectangle still take the
    // mouse.
    if (c.TransparentColour() && !normal_.isNull()) {
      QRect covered = Opaque(normal_).united(Opaque(hover_));
      if (!covered.isEmpty()) setMask(QRegion(covered));
    }
  }
  MouseMode Mode() const override { return MouseMode::Button; }

 protected:
  static QRect Opaque(const QPixmap& pixmap) {
    // A null picture covers nothing; otherwise the box grows over every pixel whose alpha is not
    // zero.
    if (pixmap.isNull()) return {};
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(line[x]) != 0) box = box.united(QRect(x, y, 1, 1));
      }
    }
    return box;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The hover picture is shown only while the pointer is over the widget and that picture
    // exists.
    const QPixmap& picture = hovered_ && !hover_.isNull() ? hover_ : normal_;
    p.drawPixmap(0, 0, picture);
  }
  void enterEvent(QEnterEvent*) override {
    hovered_ = true;
    update();
  }
  void leaveEvent(QEvent*) override {
    hovered_ = false;
    update();
  }

 private:
  QPixmap normal_, hover_;
  bool hovered_ = false;
};

// --- Lists --------------------------------------------------------------------------------

class ListView : public View<QListWidget> {
 public:
  ListView(Control& c, QWidget* parent) : View(c, parent) {
    // The selection mode is chosen once from the model.
    setSelectionMode(c.MultiSelect() ? QAbstractItemView::MultiSelection
                                     : QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Every item is one line of one font; the list then never measures the items it adds.
    setUniformItemSizes(true);
    SetFrameFor(this, c.GetBorder());
    // Selection changes the user makes go to the model.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { PushSelection(); });
  }
  MouseMode Mode() const override { return MouseMode::Own; }
  std::vector<QWidget*> InputWidgets() override { return {this, viewport()}; }
  void Apply(Prop prop) override {
    switch (prop) {
      case Prop::Items:
        ApplyItems();
        break;
      case Prop::ItemSelection: {
        // pulling_ keeps the selection set here from being pushed back to the model.
        pulling_ = true;
        std::vector<int> selected = control_.SelectedIndexes();
        for (int i = 0; i < count(); ++i) {
          bool on = std::find(selected.begin(), selected.end(), i) != selected.end();
          // Only items whose state differs are touched.
          if (item(i)->isSelected() != on) item(i)->setSelected(on);
        }
        pulling_ = false;
        break;
      }
      case Prop::Colours: {
        QPalette pal = QApplication::palette();
        pal.setColor(QPalette::Base,
                     control_.HasBackColour() ? Q(control_.BackColour()) : Qt::white);
        pal.setColor(QPalette::Text, Q(control_.TextColour()));
        setPalette(pal);
        break;
      }
      default:
        ControlView::Apply(prop);
        break;
    }
  }

 private:
  // Each change of the items arrives alone: one added at the end, one deleted, or all gone.
  // Those are made in the widget as they are, so a search that adds thousands of matches
  // costs one insertion each instead of a rebuild of the whole list each time. Anything else
  // (the first showing) rebuilds.
  void ApplyItems() {
    const std::vector<std::string>& items = control_.Items();
    pulling_ = true;
    bool appended = false;
    if (items.empty()) {
      clear();
      shown_.clear();
    } else if (items.size() == shown_.size() + 1 &&
               (shown_.empty() || items[shown_.size() - 1] == shown_.back())) {
      // Reached when there is exactly one item more and the last shown item is still in its place;
      // the new last item is then appended. Shown a, b with items a, b, c adds c. Only that one
      // item before the new one is compared.
      addItem(CaptionText(items.back()));
      shown_.push_back(items.back());
      appended = true;
    } else if (size_t gone = 0; items.size() + 1 == shown_.size()) {
      while (gone < items.size() && items[gone] == shown_[gone]) ++gone;
      // gone is the first index where the lists differ. If the items after it equal the shown
      // items after gone + 1, that one item was deleted: shown a, b, c with items a, c gives gone
      // 1 and removes b.
      if (std::equal(items.begin() + static_cast<long>(gone), items.end(),
                     shown_.begin() + static_cast<long>(gone) + 1)) {
        // takeItem hands the item over, so it is deleted here.
        delete takeItem(static_cast<int>(gone));
        shown_.erase(shown_.begin() + static_cast<long>(gone));
      } else {
        Rebuild();
      }
    } else {
      Rebuild();
    }
    pulling_ = false;
    // An added item is never selected; any other change may have moved the selection.
    if (!appended) Apply(Prop::ItemSelection);
  }
  void Rebuild() {
    clear();
    // The shown copy is replaced by the model's items, and each item is added again.
    shown_ = control_.Items();
    for (const std::string& item : shown_) addItem(CaptionText(item));
  }

  void PushSelection() {
    // Each item whose state differs from the model's selection is sent as one SelectListItem call,
    // in index order.
    if (pulling_ || Gone(control_)) return;
    std::vector<int> selected = control_.SelectedIndexes();
    for (int i = 0; i < count(); ++i) {
      bool on = item(i)->isSelected();
      bool was = std::find(selected.begin(), selected.end(), i) != selected.end();
      if (on != was) Input(control_).SelectListItem(control_, i, on);
    }
  }
  // Set while the model's state goes into the widget, so PushSelection ignores the signals that
  // follow.
  bool pulling_ = false;
  std::vector<std::string> shown_;  // the items as the widget shows them
};

// --- Containers and drawings ---------------------------------------------------------------

class GroupView : public View<QGroupBox> {
 public:
  using View::View;
  void Apply(Prop prop) override {
    if (prop == Prop::Caption) {
      // The caption becomes the group's title.
      setTitle(CaptionText(control_.Caption()));
      return;
    }
    if (prop == Prop::Colours) {
      QPalette pal = QApplication::palette();
      // Only the title colour follows the model; the ground keeps the default.
      pal.setColor(QPalette::WindowText, Q(control_.TextColour()));
      setPalette(pal);
      return;
    }
    ControlView::Apply(prop);
  }
};

// A picture box or a drawing board: a ground colour, a border, and a picture drawn from the
// top-left corner of its client area. Children sit inside the border.
class SurfaceView : public View<QWidget> {
 public:
  SurfaceView(Control& c, QWidget* parent) : View(c, parent) { picture_ = Picture(c.Picture()); }
  // The children of a surface sit inside its border, and PlaceWidget offsets them by this inset.
  int ClientInset() const override { return BorderWidth(control_.GetBorder()); }
  void Apply(Prop prop) override {
    ControlView::Apply(prop);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), control_.HasBackColour() ? Q(control_.BackColour())
                                                : QApplication::palette().color(QPalette::Window));
    int inset = ClientInset();
    // The picture starts inside the border, and the border is drawn last, over the edge.
    if (!picture_.isNull()) p.drawPixmap(inset, inset, picture_);
    DrawBorder(p, rect(), control_.GetBorder());
  }

 private:
  QPixmap picture_;
};

class ShapeView : public View<QWidget> {
 public:
  using View::View;
  void Apply(Prop prop) override {
    ControlView::Apply(prop);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The pen is at least one pixel wide, and the rectangle is inset by half of it so the stroke
    // stays inside: width 3 on 40 by 20 spans 1.5 to 38.5 across and 1.5 to 18.5 down.
    const int w = std::max(1, control_.OutlineWidth());
    // Smoothing is on only for the ellipse; rectangles keep sharp edges.
    p.setRenderHint(QPainter::Antialiasing, control_.GetShape() == Shape::Ellipse);
    p.setPen(QPen(Q(control_.OutlineColour()), w));
    p.setBrush(Qt::NoBrush);
    QRectF r = QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    if (control_.GetShape() == Shape::Ellipse) {
      p.drawEllipse(r);
    } else {
      p.drawRect(r);
    }
  }
};

// A splitter used as a line: an etched line two pixels wide, or a grey one.
class SplitterView : public View<QWidget> {
 public:
  using View::View;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    // The line is grey, then its right half turns white when upright or its bottom half when
    // lying; below 2 pixels either way it stays grey. A 2 by 50 line has one grey and one white
    // column.
    if (width() >= 2 && height() >= 2) {
      if (width() <= height()) {
        p.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::white);
      } else {
        p.fillRect(QRect(0, height() / 2, width(), height() - height() / 2), Qt::white);
      }
    }
  }
};

// Up and down arrows; a press raises SpinPressed with 1 for up and -1 for down. Like the
// system's spin buttons it never takes the focus.
class SpinView : public View<QWidget> {
 public:
  SpinView(Control& c, QWidget* parent) : View(c, parent) { setFocusPolicy(Qt::NoFocus); }
  // The router leaves its mouse events alone; the press is handled here.
  bool RoutesMouse() const override { return false; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int half = height() / 2;
    for (int part = 0; part < 2; ++part) {
      // The bottom half takes the extra pixel of an odd height.
      QRect r(0, part * half, width(), part == 0 ? half : height() - half);
      QStyleOption option;
      option.initFrom(this);
      option.rect = r;
      // pressed_ is the part held down: 0 the upper, 1 the lower, -1 none.
      if (pressed_ == part)
        option.state |= QStyle::State_Sunken;
      else
        option.state |= QStyle::State_Raised;
      style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &p, this);
      option.rect = r.adjusted(3, 2, -3, -2);
      style()->drawPrimitive(
          part == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option, &p,
          this);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || Gone(control_)) return;
    // A press above half the height is on the up part; a double click is handled as one more
    // press.
    pressed_ = e->position().y() < height() / 2 ? 0 : 1;
    update();
    Input(control_).SpinPress(control_, pressed_ == 0 ? 1 : -1);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void mouseReleaseEvent(QMouseEvent*) override {
    pressed_ = -1;
    update();
  }

 private:
  int pressed_ = -1;
};

// The toolbar: icon buttons with tool tips and separators; a click raises ButtonClicked with
// the entry's index, separators counted.
class ToolbarView : public View<QToolBar> {
 public:
  ToolbarView(Control& c, QWidget* parent) : View(c, parent) {
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::PreventContextMenu);
    const auto& entries = c.ToolbarEntries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      const ToolbarEntry& entry = entries[static_cast<size_t>(i)];
      if (entry.separator) {
        addSeparator();
        continue;
      }
      QAction* action = addAction(QIcon(ToolbarImage(entry.image)), QString());
      action->setToolTip(Utf8Of(entry.toolTip));
      // The action's object name carries i, the same index that its click sends.
      action->setObjectName(QStringLiteral("entry%1").arg(i));
      connect(action, &QAction::triggered, this, [this, i] {
        if (!Gone(control_)) Input(control_).ToolbarClick(control_, i);
      });
    }
  }
  // The router leaves the toolbar's mouse events to it.
  bool RoutesMouse() const override { return false; }
};

// A tab control: the page tabs along the top, and the children of each page shown only
// while their page is the current one.
class TabView : public View<QWidget> {
 public:
  TabView(Control& c, QWidget* parent) : View(c, parent) {
    bar_ = new QTabBar(this);
    // The bar draws no base line and never takes the focus; the frame in paintEvent stands in for
    // the base.
    bar_->setDrawBase(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    for (const std::string& page : c.TabPages()) bar_->addTab(CaptionText(page));
    // A page change applies Visible again to every child, so ShouldShow is asked again for each of
    // them.
    connect(bar_, &QTabBar::currentChanged, this, [this] {
      for (Control* child : control_.Children()) {
        if (ControlView* view = ViewOf(*child)) view->Apply(Prop::Visible);
      }
      update();
    });
  }
  // Pages count from 1. With no tab the bar gives -1, so this returns 0, which no page number
  // above 0 matches.
  int CurrentPage() const { return bar_->currentIndex() + 1; }
  void Apply(Prop prop) override {
    ControlView::Apply(prop);
    if (prop == Prop::Font) {
      bar_->setFont(font());
      // The bar is resized to the new font; paintEvent places the frame by the bar's height.
      bar_->adjustSize();
    }
  }

 protected:
  // Only the bar's place needs keeping; the frame follows the widget's size in paintEvent.
  void resizeEvent(QResizeEvent*) override { bar_->move(2, 0); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    // The frame starts 2 pixels above the bottom of the bar, so the tabs overlap it.
    option.rect = rect().adjusted(0, bar_->height() - 2, 0, 0);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p, this);
  }

 private:
  QTabBar* bar_;
};

// The colour picker: a drop-down of the usual colours, and any other colour by the system's
// colour chooser. Every pick raises ColourChanged.
class ColourView : public View<ColourCombo> {
 public:
  ColourView(Control& c, QWidget* parent) : View(c, parent) {
    // Each pick goes to the runtime as an Rgb. Only a user's pick calls this, so a colour set from
    // the model is not reported back.
    onPicked = [this](const QColor& colour) {
      if (Gone(control_)) return;
      Input(control_).PickColour(control_, Rgb{colour.red(), colour.green(), colour.blue()});
    };
  }
  MouseMode Mode() const override { return MouseMode::Own; }
  void Apply(Prop prop) override {
    if (prop == Prop::Colour) {
      // Shows the model's colour; a colour outside the usual ones gets an entry of its own.
      SetColour(Q(control_.Colour()));
      return;
    }
    ControlView::Apply(prop);
  }
};

class DateView : public View<QDateEdit> {
 public:
  DateView(Control& c, QWidget* parent) : View(c, parent) {
    // The widget starts at today's date.
    setDate(QDate::currentDate());
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  }
  MouseMode Mode() const override { return MouseMode::Own; }
  std::vector<QWidget*> InputWidgets() override {
    std::vector<QWidget*> widgets{this};
    // When present, the inner line edit is routed too, since it receives the keyboard and the
    // mouse.
    if (QLineEdit* edit = findChild<QLineEdit*>()) widgets.push_back(edit);
    return widgets;
  }
};

// --- Input routing ------------------------------------------------------------------------

int g_platformFocus = 0;

struct Drag {
  // The window being dragged and the pointer's offset from its frame's top-left corner; the
  // QPointer turns null if the window goes away.
  QPointer<QWidget> top;
  QPoint offset;
} g_drag;

// Turns a widget's mouse and focus events into the runtime's events for its control.
class InputRouter : public QObject {
 public:
  static InputRouter& Instance() {
    // One router serves every routed widget.
    static InputRouter router;
    return router;
  }

  // Returning true keeps the event from the widget; focus events and all other events always pass
  // through.
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        return Mouse(object, static_cast<QMouseEvent*>(event));
      case QEvent::FocusIn: {
        ControlView* view = ViewOfWidget(object);
        // Focus that moves while a PlatformFocusScope is open is not reported back to the runtime.
        if (view != nullptr && !PlatformFocusScope::Active() && !Gone(view->GetControl())) {
          Input(view->GetControl()).Focus(view->GetControl());
        }
        return false;
      }
      default:
        return false;
    }
  }

 private:
  // The control under the pointer: an event that a child passes up to its parent is not the
  // parent's.
  static ControlView* ViewUnder(QWidget* topLevel, QPoint global) {
    // childAt gives the deepest widget at the point; the walk up stops at the first widget that
    // has a view.
    QWidget* hit = topLevel->childAt(topLevel->mapFromGlobal(global));
    for (QWidget* w = hit; w != nullptr && w != topLevel; w = w->parentWidget()) {
      if (ControlView* view = ViewOfWidget(w)) return view;
    }
    return nullptr;
  }

  bool Mouse(QObject* object, QMouseEvent* e) {
    ControlView* view = ViewOfWidget(object);
    if (view == nullptr || !view->RoutesMouse()) return false;
    Control& c = view->GetControl();
    if (Gone(c)) return false;
    const QPoint global = e->globalPosition().toPoint();
    const QPoint pos = view->Widget()->mapFromGlobal(global);
    // The body of a window that is moved by dragging it: its drawing boards.
    if (e->type() == QEvent::MouseMove && BodyDragMove(global)) return true;
    // Any release ends a body drag before it is routed.
    if (e->type() == QEvent::MouseButtonRelease) BodyDragRelease();
    const auto mode = view->Mode();
    const bool own = mode == ControlView::MouseMode::Own;
    UserInput input = Input(c);
    const auto type = e->type();
    if (type == QEvent::MouseButtonRelease) {
      // A release of another button is swallowed in the non-own modes and left to the widget in
      // own mode.
      if (e->button() != Qt::LeftButton) return !own;
      if (mode == ControlView::MouseMode::Button) {
        view->SetPressed(false);
        // A release over the button counts as a left release with its position. Off the button,
        // only LeftButtonUp is raised, directly on the runtime.
        if (view->Widget()->rect().contains(pos)) {
          input.LeftRelease(c, pos.x(), pos.y());
        } else {
          EventArgs args;
          args.x = pos.x(), args.y = pos.y();
          c.OwnerWindow().GetRuntime().Raise(c.OwnerWindow(), &c, Event::LeftButtonUp, args);
        }
        return true;
      }
      // Releases skip the ViewUnder check, so a release after the pointer has left the control
      // still reaches it.
      view->FlushToModel();
      if (!Gone(c)) input.LeftRelease(c, pos.x(), pos.y());
      return !own;
    }
    // Presses and moves count only for the topmost control under the pointer, so a parent lets go
    // of an event passed up from a child.
    if (ViewUnder(view->Widget()->window(), global) != view) return false;
    if (type == QEvent::MouseMove) {
      // An own-mode widget reports moves only while no button is held; the other modes report
      // every move and swallow it.
      if (e->buttons() == Qt::NoButton || !own) input.MouseMove(c, pos.x(), pos.y());
      return mode != ControlView::MouseMode::Own;
    }
    view->FlushToModel();
    // The flush may have run a handler that closed the window.
    if (Gone(c)) return true;
    const bool doubleClick = type == QEvent::MouseButtonDblClick;
    if (e->button() == Qt::LeftButton) {
      if (mode == ControlView::MouseMode::Button) {
        // A second press in quick succession is a press like the first.
        view->SetPressed(true);
        input.LeftPress(c, pos.x(), pos.y());
        return true;
      }
      if (doubleClick) {
        input.DoubleClick(c, pos.x(), pos.y());
      } else {
        // A drawing board in a window moved by its body starts the drag and still reports the
        // press.
        if (c.Kind() == ControlKind::DrawingBoard && c.OwnerWindow().Settings().dragByBody) {
          BodyDragPress(view->Widget()->window(), global);
        }
        input.LeftPress(c, pos.x(), pos.y());
      }
      return !own;
    }
    // Only a single right press is reported; a right double click is not.
    if (e->button() == Qt::RightButton && !doubleClick) input.RightPress(c, pos.x(), pos.y());
    return !own;
  }
};

void PlaceWidget(ControlView& view) {
  Control& c = view.GetControl();
  int inset = 0;
  // A control inside a parent that has a view is offset by the parent's client inset.
  if (c.Parent() != nullptr) {
    if (ControlView* parent = ViewOf(*c.Parent())) inset = parent->ClientInset();
  }
  // The position is the model's plus the inset, and a negative size is clamped to 0.
  view.Widget()->setGeometry(inset + c.Left(), inset + c.Top(), std::max(0, c.Width()),
                             std::max(0, c.Height()));
}

}  // namespace

// A later view for the same control replaces the registry entry.
ControlView::ControlView(Control& control) : control_(control) { Registry()[&control] = this; }

ControlView::~ControlView() {
  auto it = Registry().find(&control_);
  // The entry is removed only while it still points to this view, so destroying a replaced view
  // leaves its successor registered.
  if (it != Registry().end() && it->second == this) Registry().erase(it);
}

bool ControlView::ShouldShow() const {
  // A hidden control is never shown.
  if (!control_.Visible()) return false;
  // A child with a page above 0 whose parent is a tab control shows only while that page is
  // current. If the parent's view is missing or is not a TabView, the child shows.
  if (control_.TabPage() > 0 && control_.Parent() != nullptr &&
      control_.Parent()->Kind() == ControlKind::TabControl) {
    if (auto* tab = dynamic_cast<TabView*>(ViewOf(*control_.Parent()))) {
      return tab->CurrentPage() == control_.TabPage();
    }
  }
  return true;
}

void ControlView::Apply(Prop prop) {
  QWidget* w = Widget();
  switch (prop) {
    case Prop::Geometry:
      // The children are placed again too, because their offset depends on this control's inset.
      PlaceWidget(*this);
      for (Control* child : control_.Children()) {
        if (ControlView* view = ViewOf(*child)) PlaceWidget(*view);
      }
      break;
    case Prop::Visible:
      w->setVisible(ShouldShow());
      break;
    case Prop::Disabled:
      w->setEnabled(!control_.Disabled());
      break;
    case Prop::Font:
      w->setFont(FontFor(control_.Font()));
      break;
    case Prop::Colours: {
      // A control without colours of its own has the defaults, not its parent's.
      QPalette pal = QApplication::palette();
      // The ground roles get a colour only when the control has one of its own; the text roles
      // always get the control's text colour.
      if (control_.HasBackColour()) {
        for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
          pal.setColor(role, Q(control_.BackColour()));
        }
      }
      for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        pal.setColor(role, Q(control_.TextColour()));
      }
      w->setPalette(pal);
      break;
    }
    default:
      break;
  }
}

void ControlView::ApplyAll() {
  QWidget* w = Widget();
  // Views that keep their mouse events to themselves, such as the spin buttons and the toolbar,
  // never take the focus; the rest follow TabStop.
  w->setFocusPolicy(RoutesMouse() ? FocusPolicyFor(control_) : Qt::NoFocus);
  // Default leaves the widget's own cursor in place.
  switch (control_.Cursor()) {
    case CursorShape::Hand:
      w->setCursor(HandCursor());
      break;
    case CursorShape::Move:
      w->setCursor(Qt::SizeAllCursor);
      break;
    case CursorShape::Default:
      break;
  }
  // Geometry comes first and Visible last, so a widget is shown only once everything else has been
  // applied.
  for (Prop prop : {Prop::Geometry, Prop::Font, Prop::Colours, Prop::Caption, Prop::Text,
                    Prop::Selection, Prop::Checked, Prop::Items, Prop::ItemSelection, Prop::Colour,
                    Prop::Disabled, Prop::Visible}) {
    Apply(prop);
  }
}

ControlView* ViewOf(const Control& control) {
  auto it = Registry().find(&control);
  return it == Registry().end() ? nullptr : it->second;
}

ControlView* ViewOfWidget(const QObject* widget) {
  if (widget == nullptr) return nullptr;
  QVariant v = widget->property(kViewProperty);
  // The stored value is a void*, cast back to the view that RouteInput stored.
  return v.isValid() ? static_cast<ControlView*>(v.value<void*>()) : nullptr;
}

ControlView* CreateView(Control& c, QWidget* parent) {
  ControlView* view = nullptr;
  switch (c.Kind()) {
    case ControlKind::EditBox:
      // The widget class for an edit box is chosen from MultiLine when the view is created.
      if (c.MultiLine()) {
        view = new TextAreaView(c, parent);
      } else {
        view = new LineEditView(c, parent);
      }
      break;
    case ControlKind::Label:
    case ControlKind::TransparentLabel:
      view = new LabelView(c, parent);
      break;
    case ControlKind::CheckBox:
      if (c.PushLike()) {
        view = new CheckButtonView(c, parent);
      } else {
        view = new CheckBoxView(c, parent);
      }
      break;
    case ControlKind::RadioButton:
      view = new RadioView(c, parent);
      break;
    case ControlKind::Button:
      view = new PushButtonView(c, parent);
      break;
    case ControlKind::ImageButton:
      view = new ImageButtonView(c, parent);
      break;
    case ControlKind::ListBox:
      view = new ListView(c, parent);
      break;
    case ControlKind::GroupBox:
      view = new GroupView(c, parent);
      break;
    case ControlKind::PictureBox:
    case ControlKind::DrawingBoard:
      view = new SurfaceView(c, parent);
      break;
    case ControlKind::ShapeBox:
      view = new ShapeView(c, parent);
      break;
    case ControlKind::SpinControl:
      view = new SpinView(c, parent);
      break;
    case ControlKind::Toolbar:
      view = new ToolbarView(c, parent);
      break;
    case ControlKind::TabControl:
      view = new TabView(c, parent);
      break;
    case ControlKind::Splitter:
      view = new SplitterView(c, parent);
      break;
    case ControlKind::ColourPicker:
      view = new ColourView(c, parent);
      break;
    case ControlKind::DateBox:
      view = new DateView(c, parent);
      break;
    case ControlKind::CommonDialog:
    case ControlKind::Timer:
    case ControlKind::Menu:
    case ControlKind::MenuItem:
      // Kinds that have no widget get no view.
      return nullptr;
  }
  return view;
}

void RouteInput(ControlView& view) {
  for (QWidget* w : view.InputWidgets()) {
    // Each input widget carries the view's address and the shared filter. Mouse tracking makes
    // moves arrive even when no button is held.
    w->setProperty(kViewProperty, QVariant::fromValue<void*>(&view));
    w->setMouseTracking(true);
    w->installEventFilter(&InputRouter::Instance());
  }
}

// A counter, so scopes may nest; Active holds while any scope is open.
PlatformFocusScope::PlatformFocusScope() { ++g_platformFocus; }
PlatformFocusScope::~PlatformFocusScope() { --g_platformFocus; }
bool PlatformFocusScope::Active() { return g_platformFocus > 0; }

void BodyDragPress(QWidget* topLevel, QPoint globalPos) {
  g_drag.top = topLevel;
  // The offset is taken from the frame's top-left corner, so the window keeps its place relative
  // to the pointer.
  g_drag.offset = globalPos - topLevel->frameGeometry().topLeft();
}

bool BodyDragMove(QPoint globalPos) {
  if (!g_drag.top) return false;
  // A drag whose release was never seen ends on the first move made without the left button.
  if (!(QApplication::mouseButtons() & Qt::LeftButton)) {
    g_drag.top = nullptr;
    return false;
  }
  g_drag.top->move(globalPos - g_drag.offset);
  return true;
}

void BodyDragRelease() { g_drag.top = nullptr; }

}  // namespace lange::ui::qt
