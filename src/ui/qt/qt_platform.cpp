// The Qt platform: native windows, nested loops for modal loads, message boxes, dialogs,
// timers, the clipboard and the calculator.
#include "ui/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "text/gbk.h"
#include "ui/qt/control_views.h"
#include "ui/qt/document_text.h"
#include "ui/qt/font_dialog.h"
#include "ui/qt/fonts.h"
#include "ui/qt/pictures.h"
#include "ui/user_input.h"
#include "ui/window.h"

namespace lange::ui::qt {
namespace {

class TopLevel;

// What the platform keeps for an open window.
struct NativeWindow {
  Window* window = nullptr;
  QPointer<TopLevel> top;
  QWidget* client = nullptr;
  QMenuBar* menuBar = nullptr;
  std::map<const Control*, QAction*> actions;
  std::map<const Control*, QTimer*> timers;
  QEventLoop* loop = nullptr;
  int blocked = 0;  // modal loads under way that were started while this window was open
  bool shown = false;
  bool disposed = false;
  bool refreshPending = false;  // a refresh waits for the next frame
  QElapsedTimer refreshAsked;   // since that refresh, or the last repaint made at once
};

NativeWindow* NativeOf(Window& window) {
  return static_cast<NativeWindow*>(window.nativeData.get());
}

// Windows whose modal load is running, innermost last.
std::vector<Window*>& ModalStack() {
  static std::vector<Window*> stack;
  return stack;
}

QString Utf8Of(const std::string& gbk) { return QString::fromUtf8(text::GbkToUtf8(gbk)); }

QString WindowTitle(const Window& window) {
  // A window without a caption of its own shows the program's name.
  return window.Caption().empty() ? QString::fromUtf8("岚格") : Utf8Of(window.Caption());
}

int MenuBarHeight(const NativeWindow& n) { return n.menuBar ? n.menuBar->sizeHint().height() : 0; }

// The window's client area: its background, the mouse over the window itself, and the drag
// that moves a window by its body.
class ClientArea : public QWidget {
 public:
  ClientArea(Window& window, QWidget* parent) : QWidget(parent), window_(window) {
    setMouseTracking(true);
    if (window.Settings().backColour) {
      QPalette pal = palette();
      const Rgb c = *window.Settings().backColour;
      pal.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
      setPalette(pal);
    }
    setAutoFillBackground(true);
    if (window.Settings().cursor == CursorShape::Move) setCursor(Qt::SizeAllCursor);
    if (window.Settings().cursor == CursorShape::Hand) setCursor(HandCursor());
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && window_.Settings().dragByBody) {
      BodyDragPress(window(), e->globalPosition().toPoint());
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (BodyDragMove(e->globalPosition().toPoint()) || window_.Disposed()) return;
    const QPoint pos = e->position().toPoint();
    if (childAt(pos) == nullptr)
      UserInput(window_.GetRuntime()).MouseMoveOverWindow(window_, pos.x(), pos.y());
  }
  void mouseReleaseEvent(QMouseEvent*) override { BodyDragRelease(); }

 private:
  Window& window_;
};

class TopLevel : public QWidget {
 public:
  TopLevel(Window& window, NativeWindow& native, QWidget* owner, Qt::WindowFlags flags)
      : QWidget(owner, flags), window_(window), native_(native) {}

  void Layout() {
    const int menu = MenuBarHeight(native_);
    if (native_.menuBar) native_.menuBar->setGeometry(0, 0, width(), menu);
    native_.client->setGeometry(0, menu, width(), height() - menu);
    // The toolbar keeps to the top edge across the client width, as the system's does.
    for (const auto& control : window_.Controls()) {
      if (control->Kind() != ControlKind::Toolbar) continue;
      if (ControlView* view = ViewOf(*control)) {
        view->Widget()->resize(native_.client->width(), view->Widget()->height());
      }
    }
  }
  bool disposing = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (disposing) {
      e->accept();
      return;
    }
    // The runtime decides (MayClose) and disposes the window, which destroys this widget.
    e->ignore();
    if (window_.Disposed() || native_.blocked > 0) return;
    UserInput(window_.GetRuntime()).CloseWindow(window_);
  }
  void resizeEvent(QResizeEvent*) override {
    Layout();
    if (window_.Disposed()) return;
    const int w = native_.client->width(), h = native_.client->height();
    if (w != window_.ClientWidth() || h != window_.ClientHeight()) {
      UserInput(window_.GetRuntime()).ResizeClient(window_, w, h);
    }
  }
  void moveEvent(QMoveEvent*) override {
    if (!window_.Disposed()) window_.SetPlace(x(), y());
  }
  // Enter that no control took clicks the window's default button.
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !window_.Disposed()) {
      for (const auto& control : window_.Controls()) {
        if (control->Kind() == ControlKind::Button && control->DefaultButton() &&
            !control->Disabled()) {
          window_.GetRuntime().Raise(window_, control.get(), Event::Clicked);
          return;
        }
      }
    }
    QWidget::keyPressEvent(e);
  }

 private:
  Window& window_;
  NativeWindow& native_;
};

Qt::WindowFlags FlagsFor(const WindowSpec& spec) {
  Qt::WindowFlags flags = Qt::Window;
  if (spec.frame == FrameStyle::None) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (spec.minimiseButton) flags |= Qt::WindowMinimizeButtonHint;
    if (spec.maximiseButton) flags |= Qt::WindowMaximizeButtonHint;
    if (spec.closeButton) flags |= Qt::WindowCloseButtonHint;
  }
  if (spec.stayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// A fixed frame cannot be resized by dragging; one with a maximise button still has to
// maximise, so only frames without one are fixed in size.
bool FixedSize(const WindowSpec& spec) {
  return spec.frame == FrameStyle::None ||
         (spec.frame == FrameStyle::Fixed && !spec.maximiseButton);
}

void SizeTopLevel(NativeWindow& n) {
  Window& window = *n.window;
  const int w = window.ClientWidth(), h = window.ClientHeight() + MenuBarHeight(n);
  if (FixedSize(window.Settings())) {
    n.top->setFixedSize(w, h);
  } else {
    n.top->resize(w, h);
  }
  n.top->Layout();
}

void BuildMenus(NativeWindow& n) {
  Window& window = *n.window;
  for (const auto& control : window.Controls()) {
    if (control->Kind() != ControlKind::Menu) continue;
    if (n.menuBar == nullptr) n.menuBar = new QMenuBar(n.top);
    QMenu* menu = n.menuBar->addMenu(Utf8Of(control->Caption()));
    menu->setObjectName(QString::fromUtf8(control->Name()));
    n.actions[control.get()] = menu->menuAction();
    for (Control* item : control->Children()) {
      if (item->Kind() != ControlKind::MenuItem) continue;
      QAction* action =
          item->Caption() == "-" ? menu->addSeparator() : menu->addAction(Utf8Of(item->Caption()));
      action->setObjectName(QString::fromUtf8(item->Name()));
      action->setVisible(item->Visible());
      action->setEnabled(!item->Disabled());
      n.actions[item] = action;
      QObject::connect(action, &QAction::triggered, n.top, [item] {
        if (!item->OwnerWindow().Disposed())
          UserInput(item->OwnerWindow().GetRuntime()).MenuSelect(*item);
      });
    }
  }
}

}  // namespace

// Input to a window that a running modal load has put aside is dropped, as a Windows owner
// window is disabled while its modal window is up.
class QtPlatform::InputBlocker : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ContextMenu:
        break;
      default:
        return false;
    }
    if (!object->isWidgetType()) return false;
    auto* top = dynamic_cast<TopLevel*>(static_cast<QWidget*>(object)->window());
    if (top == nullptr) return false;
    auto* native = Blocked(top);
    if (native == nullptr) return false;
    if (event->type() == QEvent::MouseButtonPress && !ModalStack().empty()) {
      if (NativeWindow* modal = NativeOf(*ModalStack().back()); modal && modal->top) {
        modal->top->raise();
        modal->top->activateWindow();
      }
    }
    return true;
  }

  static NativeWindow* Blocked(TopLevel* top) {
    for (NativeWindow* n : Windows()) {
      if (n->top == top && n->blocked > 0 && !n->disposed) return n;
    }
    return nullptr;
  }
  static std::vector<NativeWindow*>& Windows() {
    static std::vector<NativeWindow*> windows;
    return windows;
  }
};

QtPlatform::QtPlatform() : blocker_(new InputBlocker) { qApp->installEventFilter(blocker_); }

QtPlatform::~QtPlatform() {
  if (qApp != nullptr) qApp->removeEventFilter(blocker_);
  delete blocker_;
}

void QtPlatform::WindowCreated(Window& window) {
  auto native = std::make_shared<NativeWindow>();
  native->window = &window;
  window.nativeData = native;
  NativeWindow& n = *native;
  InputBlocker::Windows().push_back(&n);

  QWidget* owner = nullptr;
  if (window.Owner() != nullptr) {
    if (NativeWindow* o = NativeOf(*window.Owner())) owner = o->top;
  }
  n.top = new TopLevel(window, n, owner, FlagsFor(window.Settings()));
  n.top->setObjectName(QString::fromUtf8(window.Name()));
  n.top->setWindowTitle(WindowTitle(window));
  n.top->setAttribute(Qt::WA_DeleteOnClose, false);
  n.client = new ClientArea(window, n.top);
  BuildMenus(n);

  std::vector<ControlView*> views;
  for (const auto& control : window.Controls()) {
    if (ControlView* view = CreateView(*control, n.client)) views.push_back(view);
  }
  for (ControlView* view : views) {
    Control* parent = view->GetControl().Parent();
    if (parent == nullptr) continue;
    if (ControlView* parentView = ViewOf(*parent)) view->Widget()->setParent(parentView->Widget());
  }
  // Controls come first on top: raising them from the last makes the first the topmost.
  for (auto it = window.Controls().rbegin(); it != window.Controls().rend(); ++it) {
    if (ControlView* view = ViewOf(**it)) view->Widget()->raise();
  }
  for (ControlView* view : views) {
    view->ApplyAll();
    RouteInput(*view);
  }
  n.top->move(window.Left(), window.Top());
  SizeTopLevel(n);
}

void QtPlatform::WindowShown(Window& window) {
  NativeWindow* n = NativeOf(window);
  if (n == nullptr || n->disposed || !n->top) return;
  if (!n->shown) {
    n->shown = true;
    // A window hears its size as it is first shown, so a handler that lays out its controls
    // on Resized has done so before the user sees them.
    UserInput(window.GetRuntime()).ResizeClient(window, n->client->width(), n->client->height());
    if (window.Disposed() || !n->top) return;
    const std::string& first = window.Settings().firstFocus;
    if (!first.empty() && window.Focused() == nullptr)
      window.GetRuntime().GiveFocus(window.Get(first));
    if (window.Disposed() || !n->top) return;
  }
  n->top->show();
  n->top->raise();
  n->top->activateWindow();
}

void QtPlatform::WindowDisposed(Window& window) {
  NativeWindow* n = NativeOf(window);
  if (n == nullptr || n->disposed) return;
  n->disposed = true;
  for (auto& [control, timer] : n->timers) timer->stop();
  n->timers.clear();
  if (n->loop != nullptr) n->loop->quit();
  auto& windows = InputBlocker::Windows();
  windows.erase(std::remove(windows.begin(), windows.end(), n), windows.end());
  if (n->top) {
    n->top->disposing = true;
    n->top->hide();
    n->top->deleteLater();
  }
}

void QtPlatform::RunModal(Window& window) {
  NativeWindow* n = NativeOf(window);
  if (n == nullptr || window.Disposed()) return;
  std::vector<Window*> putAside;
  for (Window* other : window.GetRuntime().OpenWindows()) {
    if (other == &window) continue;
    if (NativeWindow* o = NativeOf(*other)) {
      ++o->blocked;
      putAside.push_back(other);
    }
  }
  QEventLoop loop;
  n->loop = &loop;
  ModalStack().push_back(&window);
  if (!window.Disposed()) loop.exec();
  ModalStack().pop_back();
  n->loop = nullptr;
  for (Window* other : putAside) {
    if (NativeWindow* o = NativeOf(*other)) --o->blocked;
  }
}

void QtPlatform::RunMessageLoop(Window& startup) {
  NativeWindow* n = NativeOf(startup);
  if (n == nullptr || startup.Disposed()) return;
  QEventLoop loop;
  n->loop = &loop;
  loop.exec();
  n->loop = nullptr;
}

void QtPlatform::PropertyChanged(Window& window, Control* control, Prop prop) {
  NativeWindow* n = NativeOf(window);
  if (n == nullptr || n->disposed || !n->top) return;
  if (control == nullptr) {
    n->top->move(window.Left(), window.Top());
    const int w = window.ClientWidth(), h = window.ClientHeight();
    if (w != n->client->width() || h != n->client->height()) SizeTopLevel(*n);
    return;
  }
  if (ControlView* view = ViewOf(*control)) {
    view->Apply(prop);
    return;
  }
  if (auto it = n->actions.find(control); it != n->actions.end()) {
    QAction* action = it->second;
    if (prop == Prop::Caption && control->Caption() != "-")
      action->setText(Utf8Of(control->Caption()));
    if (prop == Prop::Visible) action->setVisible(control->Visible());
    if (prop == Prop::Disabled) action->setEnabled(!control->Disabled());
    return;
  }
  if (auto it = n->timers.find(control); it != n->timers.end() && prop == Prop::Interval) {
    it->second->setInterval(control->Interval());
  }
}

void QtPlatform::GiveFocus(Control& control) {
  ControlView* view = ViewOf(control);
  if (view == nullptr) return;
  PlatformFocusScope scope;
  view->Widget()->setFocus(Qt::OtherFocusReason);
}

// A refresh is painted with the next frame: the refreshes of one key, or of a search that
// lists match after match, cost one paint and no wait on the display. A handler that keeps
// the program busy for longer than a frame still shows its progress: a refresh asked a frame
// after the one still waiting paints at once, so a long search repaints once a frame.
void QtPlatform::RefreshDisplay(Window& window) {
  NativeWindow* n = NativeOf(window);
  if (n == nullptr || !n->top || !n->top->isVisible()) return;
  if (!n->refreshPending) {
    n->refreshPending = true;
    n->refreshAsked.start();
    n->top->update();
    // Cleared once the loop is back to paint; the call goes with the window if that closes.
    QMetaObject::invokeMethod(
        n->top, [n] { n->refreshPending = false; }, Qt::QueuedConnection);
    return;
  }
  const QScreen* screen = n->top->screen();
  const qreal hertz = screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
  if (n->refreshAsked.nsecsElapsed() >= qint64(1e9 / hertz)) {
    n->top->repaint();
    n->refreshAsked.start();
  }
}

std::vector<MessageBoxButton> MessageBoxButtons(int style) {
  switch (style & 0x0F) {
    case 1:
      return {{kIdOk, "确定"}, {kIdCancel, "取消"}};
    case 2:
      return {{2, "中止(&A)"}, {3, "重试(&R)"}, {4, "忽略(&I)"}};
    case 3:
      return {{kIdYes, "是(&Y)"}, {kIdNo, "否(&N)"}, {kIdCancel, "取消"}};
    case 4:
      return {{kIdYes, "是(&Y)"}, {kIdNo, "否(&N)"}};
    case 5:
      return {{3, "重试(&R)"}, {kIdCancel, "取消"}};
    default:
      return {{kIdOk, "确定"}};
  }
}

namespace {

// Qt's own warnings inside a file dialog ("… already exists", "… File not found") quote the
// typed name; like our messages, they show it as typed, never as markup.
class PlainTextWarnings : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildPolished) {
      auto* box = qobject_cast<QMessageBox*>(static_cast<QChildEvent*>(event)->child());
      if (box != nullptr) box->setTextFormat(Qt::PlainText);
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int QtPlatform::ShowMessageBox(const std::string& text, int style, const std::string& title) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(title.empty() ? QString::fromUtf8("岚格") : Utf8Of(title));
  QString message = Utf8Of(text);
  message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Messages quote file names and phrases from outside, which must show as typed.
  box.setTextFormat(Qt::PlainText);
  box.setText(message);
  switch (style & 0xF0) {
    case 0x10:
      box.setIcon(QMessageBox::Critical);
      break;
    case 0x20:
      box.setIcon(QMessageBox::Question);
      break;
    case 0x30:
      box.setIcon(QMessageBox::Warning);
      break;
    case 0x40:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  std::map<QAbstractButton*, int> results;
  QAbstractButton* escape = nullptr;
  const auto buttons = MessageBoxButtons(style);
  for (const MessageBoxButton& b : buttons) {
    QPushButton* button = box.addButton(QString::fromUtf8(b.caption), QMessageBox::AcceptRole);
    results[button] = b.result;
    if (b.result == kIdCancel) escape = button;
    if (results.size() == 1) box.setDefaultButton(button);
  }
  // Esc answers Cancel where there is one; a box with one button takes it as that button.
  if (escape == nullptr && buttons.size() == 1) escape = box.buttons().front();
  if (escape != nullptr) box.setEscapeButton(escape);
  if (onMessageBox) {
    QPointer<QMessageBox> guard = &box;
    QTimer::singleShot(0, &box, [this, guard] {
      if (guard) onMessageBox(*guard);
    });
  }
  box.exec();
  auto it = results.find(box.clickedButton());
  if (it != results.end()) return it->second;
  return escape != nullptr ? results[escape] : buttons.front().result;
}

void QtPlatform::Beep() { QApplication::beep(); }

std::vector<std::string> FileDialogFilters(const std::string& filterUtf8) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t bar = filterUtf8.find('|', start);
    parts.push_back(filterUtf8.substr(start, bar == std::string::npos ? bar : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<std::string> filters;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns;
    size_t from = 0;
    const std::string& list = parts[i + 1];
    while (from <= list.size()) {
      size_t semi = list.find(';', from);
      std::string pattern = list.substr(from, semi == std::string::npos ? semi : semi - from);
      // "*.*" means every file, also one without a dot in its name.
      if (pattern == "*.*") pattern = "*";
      if (!pattern.empty()) patterns += (patterns.empty() ? "" : " ") + pattern;
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
    filters.push_back(parts[i] + " (" + patterns + ")");
  }
  return filters;
}

bool QtPlatform::ShowCommonDialog(Control& dialog) {
  QWidget* parent = QApplication::activeWindow();
  const QString title = Utf8Of(dialog.DialogTitle());
  // Tests answer the dialog once it is on the screen.
  auto run = [this](QDialog& shown) {
    if (onDialog) {
      QPointer<QDialog> guard = &shown;
      QTimer::singleShot(0, &shown, [this, guard] {
        if (guard) onDialog(*guard);
      });
    }
    return shown.exec() == QDialog::Accepted;
  };
  if (dialog.GetDialogKind() == DialogKind::Font) {
    FontDialog fonts(parent);
    if (!title.isEmpty()) fonts.setWindowTitle(title);
    if (!run(fonts)) return false;
    dialog.SetChosen(fonts.ChosenFont(), fonts.ChosenColour());
    return true;
  }
  const bool open = dialog.GetDialogKind() == DialogKind::Open;
  QFileDialog files(parent);
  // The filters' descriptions already show their patterns: "文本文件（*.txt）".
  files.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  if (!title.isEmpty()) files.setWindowTitle(title);
  files.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  files.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QStringList filters;
  for (const std::string& f : FileDialogFilters(text::GbkToUtf8(dialog.Filter()))) {
    filters << QString::fromUtf8(f);
  }
  if (!filters.isEmpty()) files.setNameFilters(filters);
  // A name typed without a suffix gets one when saving; opening takes the name as typed.
  if (!open && !dialog.DefaultSuffix().empty())
    files.setDefaultSuffix(Utf8Of(dialog.DefaultSuffix()));
  if (!dialog.FileName().empty()) files.selectFile(QFile::decodeName(dialog.FileName().c_str()));
  PlainTextWarnings plainWarnings;
  files.installEventFilter(&plainWarnings);
  if (!run(files) || files.selectedFiles().isEmpty()) return false;
  // A file name is a path for the file system, in its own encoding, not a text of the model.
  dialog.SetFileName(QFile::encodeName(files.selectedFiles().front()).toStdString());
  return true;
}

std::optional<Point> QtPlatform::CaretPosition(Control& editBox) {
  ControlView* view = ViewOf(editBox);
  return view == nullptr ? std::nullopt : view->Caret();
}

std::string QtPlatform::ClipboardText() {
  return GbkFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void QtPlatform::SetClipboardText(const std::string& gbk) {
  QGuiApplication::clipboard()->setMimeData(MimeDataOfGbk(gbk));
}

const std::vector<const char*>& Calculators() {
  static const std::vector<const char*> calculators = {
      "gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"};
  return calculators;
}

bool QtPlatform::RunProgram(const std::string& commandLine) {
  QString command = Utf8Of(commandLine).trimmed();
  // The Windows calculator stands for whichever calculator this desktop has.
  if (command.compare(QStringLiteral("calc.exe"), Qt::CaseInsensitive) == 0 ||
      command.compare(QStringLiteral("calc"), Qt::CaseInsensitive) == 0) {
    for (const char* name : Calculators()) {
      QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
      if (!path.isEmpty()) return QProcess::startDetached(path, {});
    }
    return false;
  }
  QStringList parts = QProcess::splitCommand(command);
  if (parts.isEmpty()) return false;
  QString program = parts.takeFirst();
  return QProcess::startDetached(program, parts);
}

void QtPlatform::StartTimer(Control& timer) {
  Window& window = timer.OwnerWindow();
  NativeWindow* n = NativeOf(window);
  if (n == nullptr || n->disposed || n->timers.count(&timer)) return;
  auto* qtimer = new QTimer(n->top);
  qtimer->setTimerType(Qt::PreciseTimer);
  qtimer->setInterval(timer.Interval());
  QObject::connect(qtimer, &QTimer::timeout, qtimer, [&window, &timer] {
    if (!window.Disposed()) window.GetRuntime().Raise(window, &timer, Event::Tick);
  });
  n->timers[&timer] = qtimer;
  qtimer->start();
}

void QtPlatform::StopTimer(Control& timer) {
  NativeWindow* n = NativeOf(timer.OwnerWindow());
  if (n == nullptr) return;
  auto it = n->timers.find(&timer);
  if (it == n->timers.end()) return;
  it->second->stop();
  it->second->deleteLater();
  n->timers.erase(it);
}

void QtPlatform::EndProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

QWidget* QtPlatform::WidgetOf(Window& window) {
  NativeWindow* n = NativeOf(window);
  return n == nullptr ? nullptr : n->top.data();
}

QWidget* QtPlatform::WidgetOf(Control& control) {
  ControlView* view = ViewOf(control);
  return view == nullptr ? nullptr : view->Widget();
}

void InstallTranslations() {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(qApp);
  // The program speaks Chinese: Qt's dialogs do too, in the system's own variant of it where
  // Qt has one.
  const QLocale system = QLocale::system();
  const bool loaded =
      (system.language() == QLocale::Chinese &&
       translator->load(system, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) ||
      translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), folder);
  if (loaded) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

void InstallApplicationLook() {
  InstallTranslations();
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
  }
  QApplication::setFont(DefaultFont());
  QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace lange::ui::qt
