// The whole program registered on the Qt platform, with the windows' widgets at hand.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

#include "app/program.h"
#include "text/gbk.h"
#include "ui/qt/qt_platform.h"
#include "ui/runtime.h"
#include "ui/user_input.h"

namespace lange::testing {

using text::Gbk;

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
