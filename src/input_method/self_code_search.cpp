// The search of the checked self-code category while typing. Not built yet.
#include "input_method/input_method.h"

namespace lange::input_method {

void SearchSelfCodesWhileTyping(ui::Window&) {}

}  // namespace lange::input_method
