// The editor and application shell: launcher bar, editor commands and the small windows.
#pragma once

#include "ui/runtime.h"

namespace lange::editor {

inline constexpr const char* kLauncherBar = "浮动条窗口";

// Registers every form and handler of the editor and shell.
void RegisterEditor(ui::Runtime& runtime);

// The program's entry: shows the launcher bar, runs the loop, ends the process with 0.
[[noreturn]] void ProgramMain(ui::Runtime& runtime);

// Registration of each piece.
void RegisterLauncherBar(ui::Runtime& runtime);
void RegisterEditorCommands(ui::Runtime& runtime);
void RegisterSmallWindows(ui::Runtime& runtime);

}  // namespace lange::editor
