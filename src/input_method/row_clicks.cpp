// Presses on the candidate rows. Not built yet: the handlers do nothing.
#include "input_method/input_method.h"

namespace lange::input_method {

void RegisterRowClicks(ui::Runtime& runtime) {
  auto nothing = [](ui::Window&, const ui::EventArgs&) { return ui::HandlerResult(); };
  for (int k = 1; k <= 10; ++k) {
    runtime.RegisterHandler("CandidateRow" + std::to_string(k) + "MouseDown", nothing);
  }
  for (int k = 1; k <= 9; ++k) {
    runtime.RegisterHandler("CommitCandidateRow" + std::to_string(k), nothing);
  }
  runtime.RegisterHandler("CommitSelfCodeRow", nothing);
}

}  // namespace lange::input_method
