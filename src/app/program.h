// Everything the program registers with the runtime, for the real program and the tests.
#pragma once

#include "ui/runtime.h"

namespace lange::app {

void RegisterProgram(ui::Runtime& runtime);

}  // namespace lange::app
