// The launcher bar: the start-up window and the commands of its buttons.
#pragma once

#include "ui/form.h"
#include "ui/runtime.h"

namespace lange::editor {

ui::FormSpec LauncherBarForm();

// The bar's handlers; each ignores what the runtime passes.
void PlaceLauncherBar(ui::Window& bar);
void OpenEditorWindow(ui::Runtime& runtime);
void CloseLauncherBar(ui::Window& bar);

}  // namespace lange::editor
