// The program: the real windows on Qt, every window and handler registered, the launcher bar.
#include <QApplication>
#include <cstdio>

#include "app/display_check.h"
#include "app/program.h"
#include "editor/editor.h"
#include "ui/qt/qt_platform.h"
#include "ui/runtime.h"

int main(int argc, char** argv) {
  // Asked before QApplication is built, since Qt would abort the process when it finds no display;
  // the message goes to stderr in both languages and the exit status is 1.
  if (!lange::app::DisplayReachable()) {
    std::fprintf(stderr,
                 "lange: 没有可用的图形显示（DISPLAY 未设置或无法连接），请在桌面环境中启动岚格。\n"
                 "lange: no display to show the windows on (DISPLAY is not set or cannot be "
                 "reached); start it from a desktop session.\n");
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lange"));
  lange::ui::qt::InstallApplicationLook();
  lange::ui::qt::QtPlatform platform;
  lange::ui::Runtime runtime(platform);
  // Registration must finish before ProgramMain loads the launcher bar by name; ProgramMain never
  // returns, so main has no return statement.
  lange::app::RegisterProgram(runtime);
  lange::editor::ProgramMain(runtime);
}
