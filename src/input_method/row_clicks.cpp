// Presses on the rows of the candidate panel. Each row label hands its press to the commit of
// a zero-size button, so that a Clicked on that button does exactly what the press does.
#include "input_method/input_method.h"
#include "text/text_ops.h"

namespace lange::input_method {
namespace {

// Rows 1 to 9: the candidate shown on that row of the current page, chosen at the press.
void CommitCandidateRow(ui::Window& w, int row) {
  TakeCommitSnapshot(w);
  const int page = PageRegister(w) - 19;
  const int number = 9 * (page - 1) + row;
  // A row without a candidate on this page takes the press silently.
  if (number > CandidateCount(w)) return;
  CommitCandidate(w, number, CommitPath::RowPress(page, row));
}

// Row 0 keeps the phrase's Latin letters and the code: the panel stays on the same page.
void CommitSelfCodeRow(ui::Window& w) {
  w.Get("大编辑框").SetSelectedText(text::RemoveAllBlanks(w.Get("透明标签10").Caption()));
}

}  // namespace

void RegisterRowClicks(ui::Runtime& runtime) {
  for (int k = 1; k <= 10; ++k) {
    const std::string button = "按钮" + std::to_string(k);
    runtime.RegisterHandler("CandidateRow" + std::to_string(k) + "MouseDown",
                            [button](ui::Window& w, const ui::EventArgs&) {
                              w.GetRuntime().Raise(w, &w.Get(button), ui::Event::Clicked);
                              return ui::HandlerResult();
                            });
  }
  for (int k = 1; k <= 9; ++k) {
    runtime.RegisterHandler("CommitCandidateRow" + std::to_string(k),
                            [k](ui::Window& w, const ui::EventArgs&) {
                              CommitCandidateRow(w, k);
                              return ui::HandlerResult();
                            });
  }
  runtime.RegisterHandler("CommitSelfCodeRow", ui::Procedure(CommitSelfCodeRow));
}

}  // namespace lange::input_method
