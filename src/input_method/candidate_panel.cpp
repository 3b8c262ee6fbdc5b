// The candidate panel: page texts, rows and marks rebuilt on every change of the code.
#include "input_method/input_method.h"
#include "text/text_ops.h"

namespace lange::input_method {
namespace {

using namespace lange::text;

constexpr int kFirstPage = 20;  // PageRegister of page 1; page k is 19 + k

void ShowPageLabel(ui::Window& w, int pageRegister) {
  for (int k = 1; k <= 5; ++k) {
    w.Get("标签" + std::to_string(k)).SetVisible(pageRegister == 19 + k);
  }
}

// The register value of the last page of a list of n candidates; 0 when there is none.
int LastPageRegister(int n) {
  if (n < 1) return 0;
  if (n <= 9) return 20;
  if (n <= 18) return 21;
  if (n <= 27) return 22;
  return 23;
}

}  // namespace

void OnCodeBoxChanged(ui::Window& w) {
  ui::Runtime& runtime = w.GetRuntime();
  ImeGlobals& ime = Ime(runtime);
  ui::Control& codeBox = w.Get("输入框");
  w.Get("标签0").SetWidth(kFirstPage);

  CandidateList list;
  std::string code = codeBox.Text();
  LookupCandidates(w, code, list);

  // A miss has emptied the code box (and a nested run has already hidden the panel).
  const std::string box = codeBox.Text();
  if (box.empty()) {
    for (const char* name : {"图片框1", "外形框2"}) {
      ui::Control& c = w.Get(name);
      c.SetVisible(false);
      c.MoveAndSize(0, 0, 0, 0);
    }
    w.Get("透明标签10").SetCaption("");
    w.Get("标签19").SetCaption("");
    ime.unknownReadingFlag = 0;
    return;
  }
  // The panel and the frame were shrunk away when the box last emptied; placing them now
  // rather than at the caret follower's next tick shows a code's first letter at once.
  if (!w.Get("图片框1").Visible()) FollowCaret(w);
  w.Get("图片框1").SetVisible(true);
  w.Get("外形框2").SetVisible(true);

  const int n = static_cast<int>(list.size());
  std::string rows;
  for (int i = 1; i <= n; ++i) {
    int r = ((i - 1) % 9) + 1;
    const std::string candidate = RemoveAllBlanks(list[i - 1]);
    rows += ToText(r);
    rows += r == 1 ? ".1," : ",";
    rows += ReplaceSubText(candidate, box, "", 1, 1);
    rows += " ";
    if (ime.unknownReadingFlag == 9) rows += CharacterPinyin(RightPart(candidate, 2), 1);
    rows += "\r\n";
  }
  if (n > 0) w.Get("标签").SetCaption(ToText(n));

  if (n > 0) {
    std::string first = list[0];
    int characterBytes = TextByteCount(StripCodeLetters(first));
    if (characterBytes == 6) {
      ime.threeCharWordMark = 6;
      ime.fourCharWordMark = 0;
    } else if (characterBytes == 8) {
      ime.fourCharWordMark = 8;
      ime.threeCharWordMark = 0;
    }
    std::string last = list[n - 1];
    int letters = TextByteCount(RemoveAllBlanks(last)) - TextByteCount(StripCodeLetters(last));
    ime.sevenLetterCodeMark = letters == 7 ? 7 : 0;
  }

  // Every page starts with row 1, written "1.1,", so splitting at "1." gives an empty first
  // piece and then one piece per page, each beginning "1,".
  std::vector<std::string> pieces = SplitText(rows, "1.", 11);
  int pages = (n + 8) / 9;
  for (int k = 1; k <= pages && k <= 4 && k < static_cast<int>(pieces.size()); ++k) {
    w.Get("标签" + std::to_string(k)).SetCaption(pieces[static_cast<size_t>(k)]);
  }
  for (int k = 1; k <= 9; ++k) {
    w.Get("透明标签" + std::to_string(k)).SetVisible(n >= k);
  }
  w.Get("自编码标签").SetVisible(true);
  ShowPageLabel(w, PageRegister(w));

  runtime.RefreshDisplay(w);
  SearchSelfCodesWhileTyping(w);
}

void OnPageSpin(ui::Window& w, int direction) {
  ui::Runtime& runtime = w.GetRuntime();
  ui::Control& page = w.Get("标签0");
  const int n = CandidateCount(w);
  if (direction == 1) {
    if (page.Width() == kFirstPage) {
      runtime.Beep();
    } else if (page.Width() > kFirstPage) {
      page.SetWidth(page.Width() - 1);
    }
  } else {
    int last = LastPageRegister(n);
    if (last != 0) {
      if (n <= 27) runtime.Beep();
      if (page.Width() < last) {
        page.SetWidth(page.Width() + 1);
        if (page.Width() == last) runtime.Beep();
      }
    }
  }
  ShowPageLabel(w, page.Width());
}

void RegisterCandidatePanel(ui::Runtime& runtime) {
  runtime.RegisterHandler("OnCodeBoxChanged", ui::Procedure(OnCodeBoxChanged));
  runtime.RegisterHandler("OnPageSpin", [](ui::Window& w, const ui::EventArgs& args) {
    OnPageSpin(w, args.direction);
    return ui::HandlerResult();
  });
}

}  // namespace lange::input_method
