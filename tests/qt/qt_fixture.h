// The whole program registered on the Qt platform, with the windows' widgets at hand.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "text/gbk.h"
#include "ui/qt/qt_platform.h"
#include "ui/runtime.h"
#include "ui/user_input.h"

namespace lange::testing {

using text::Gbk;

// Counts the events of some types that reach some widgets, for as long as it lives.
class EventCounter : public QObject {
 public:
  EventCounter(std::vector<QWidget*> widgets, std::vector<QEvent::Type> types)
      : widgets_(std::move(widgets)), types_(std::move(types)) {
    for (QWidget* w : widgets_) w->installEventFilter(this);
  }
  ~EventCounter() override {
    for (QWidget* w : widgets_) w->removeEventFilter(this);
  }
  int Count() const { return count_; }
  bool eventFilter(QObject*, QEvent* event) override {
    if (std::find(types_.begin(), types_.end(), event->type()) != types_.end()) ++count_;
    return false;
  }

 private:
  std::vector<QWidget*> widgets_;
  std::vector<QEvent::Type> types_;
  int count_ = 0;
};

class QtFixture : public ::testing::Test {
 protected:
  void SetUp() override { app::RegisterProgram(runtime); }

  void TearDown() override {
    for (ui::Window* open : runtime.OpenWindows()) runtime.DisposeWindow(*open);
    // The widgets go now, before the controls they show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  ui::Window& Open(const std::string& name) {
    ui::Window* window = runtime.LoadWindow(name, nullptr, ui::Modality::Modeless);
    EXPECT_NE(window, nullptr);
    QApplication::processEvents();
    return *window;
  }

  static QWidget* Top(ui::Window& window) { return ui::qt::QtPlatform::WidgetOf(window); }
  // A control's widget, found as any tool would find it: by its name under the window.
  template <class W = QWidget>
  static W* Find(ui::Window& window, const std::string& name) {
    return Top(window)->findChild<W*>(QString::fromUtf8(name));
  }
  static QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

  ui::qt::QtPlatform platform;
  ui::Runtime runtime{platform};
  ui::UserInput user{runtime};
};

}  // namespace lange::testing
