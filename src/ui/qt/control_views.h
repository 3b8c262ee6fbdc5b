// One widget class per control kind, each showing its control's properties and turning the
// user's presses, moves and keys into the runtime's events.
#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>
#include <vector>

#include "ui/control.h"
#include "ui/types.h"

namespace lange::ui::qt {

class ControlView {
 public:
  // How the view treats the mouse: Own widgets (edit boxes, lists) do their own work after
  // the event is raised; Button views take presses to themselves and show the pressed state;
  // Passive views only raise the events.
  enum class MouseMode { Own, Button, Passive };

  explicit ControlView(Control& control);
  virtual ~ControlView();
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  Control& GetControl() const { return control_; }
  virtual QWidget* Widget() = 0;
  virtual MouseMode Mode() const { return MouseMode::Passive; }
  // Widgets inside this one whose input belongs to the control (a scroll area's viewport).
  virtual std::vector<QWidget*> InputWidgets() { return {Widget()}; }
  // Whether presses go through the runtime's press events (a spin control or toolbar has
  // its own events and never takes the focus).
  virtual bool RoutesMouse() const { return true; }

  // Shows one property of the model; ApplyAll shows them all after the window is built.
  virtual void Apply(Prop prop);
  void ApplyAll();
  virtual void SetPressed(bool) {}
  // Edit boxes: anything the widget changed on its own reaches the model now.
  virtual void FlushToModel() {}
  // The top-left of the caret in the control's client area (edit boxes only).
  virtual std::optional<Point> Caret() { return std::nullopt; }
  // Children of this control are placed relative to its client area, this far inside.
  virtual int ClientInset() const { return 0; }
  // The control's own visibility, and its tab page being the one shown.
  bool ShouldShow() const;

 protected:
  Control& control_;
};

// The view of a control, if it has one.
ControlView* ViewOf(const Control& control);
// The view that a widget (or one of its input widgets) belongs to.
ControlView* ViewOfWidget(const QObject* widget);
// Builds the widget of a control; nullptr for the kinds without one (timers, dialogs, menus).
ControlView* CreateView(Control& control, QWidget* parent);
// Routes the view's mouse, focus and key input to the runtime.
void RouteInput(ControlView& view);

// Set while the platform itself moves the focus, so the focus event is not raised twice.
class PlatformFocusScope {
 public:
  PlatformFocusScope();
  ~PlatformFocusScope();
  static bool Active();
};

// Moving a window by dragging its body.
void BodyDragPress(QWidget* topLevel, QPoint globalPos);
bool BodyDragMove(QPoint globalPos);
void BodyDragRelease();

}  // namespace lange::ui::qt
