// The text area in its real widget: keys through CharacterTyped, documents byte for byte,
// undo and the clipboard through the runtime.
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include "input_method/main_window_form.h"
#include "qt_fixture.h"

namespace lange::testing {
namespace {

class EditBoxTest : public QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    // Record every character offered and answer as the test says.
    runtime.RegisterHandler("OnEditorCharTyped", [this](ui::Window&, const ui::EventArgs& args) {
      offered.push_back(args.code);
      return swallow ? ui::HandlerResult(0) : ui::HandlerResult();
    });
    runtime.RegisterHandler("ResetSpaceCounter", [this](ui::Window&, const ui::EventArgs&) {
      ++changes;
      return ui::HandlerResult();
    });
    window = &Open(input_method::kMainWindow);
    text = Find<QPlainTextEdit>(*window, "大编辑框");
  }
  ui::Control& Model() { return window->Get("大编辑框"); }

  ui::Window* window = nullptr;
  QPlainTextEdit* text = nullptr;
  std::vector<int> offered;
  bool swallow = false;
  int changes = 0;
};

TEST_F(EditBoxTest, KeysReachCharacterTypedWithTheirCodes) {
  struct Case {
    const char* name;
    std::function<void(QWidget*)> press;
    int code;
    std::string textAfter;  // GBK
  } const cases[] = {
      {"letter", [](QWidget* w) { QTest::keyClick(w, 'a'); }, 'a', "a"},
      {"capital", [](QWidget* w) { QTest::keyClick(w, 'B', Qt::ShiftModifier); }, 'B', "aB"},
      {"digit", [](QWidget* w) { QTest::keyClick(w, '7'); }, '7', "aB7"},
      {"space", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, ' ', "aB7 "},
      {"Chinese",
       [](QWidget* w) {
         // A key that yields a character of no key of its own, as an input method gives it.
         QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString::fromUtf8("中"), {});
         QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString::fromUtf8("中"), {});
       },
       0x4E2D, "aB7 " + Gbk("中")},
      {"Backspace", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }, 8, "aB7 "},
      {"Enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, 13, "aB7 \n"},
      {"Esc", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, 27, "aB7 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offered.clear();
    c.press(text);
    EXPECT_EQ(offered, std::vector<int>{c.code});
    EXPECT_EQ(Model().Text(), c.textAfter);
  }
  // Keys that yield no character are not offered.
  offered.clear();
  QTest::keyClick(text, Qt::Key_Left);
  QTest::keyClick(text, Qt::Key_Home);
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(Model().SelectionStart(), 0);
}

TEST_F(EditBoxTest, ASwallowedKeyLeavesTheTextAlone) {
  QTest::keyClicks(text, QStringLiteral("ab"));
  const int changesBefore = changes;
  swallow = true;
  QTest::keyClick(text, 'c');
  QTest::keyClick(text, Qt::Key_Backspace);
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(offered, (std::vector<int>{'a', 'b', 'c', 8, 13}));
  EXPECT_EQ(Model().Text(), "ab");
  EXPECT_EQ(text->toPlainText(), QStringLiteral("ab"));
  EXPECT_EQ(changes, changesBefore);
}

TEST_F(EditBoxTest, TypedEditsRaiseTextChangedAsWrittenOnesDo) {
  QTest::keyClick(text, 'x');
  EXPECT_EQ(changes, 1);
  Model().SetText("yz");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(text->toPlainText(), QStringLiteral("yz"));
  // The model's caret is the widget's: the write put it at the start.
  QTest::keyClick(text, 'w');
  EXPECT_EQ(Model().Text(), "wyz");
  EXPECT_EQ(changes, 3);
}

// Whatever a file holds comes back out of the text area exactly.
TEST_F(EditBoxTest, TheTextAreaKeepsADocumentByteForByte) {
  const std::string lineSeparatorInGb18030 = text::Utf8ToGbk("\u2028");
  struct Case {
    const char* name;
    std::string bytes;
  } const cases[] = {
      {"CR LF and lone LF", Gbk("第一行") + "\r\n" + Gbk("第二行") + "\n" + Gbk("第三行")},
      {"only line ends", "\r\n\r\n\n\r\n"},
      {"lone CR", "a\rb\r"},
      {"zero byte", std::string("a\0b", 3)},
      {"bytes that are not GBK", "\x80x\xFF\x81"},
      {"a lead byte before a blank", "\x81 z"},
      {"GB18030 four-byte characters", "\x95\x32\x82\x36\x81\x30\x81\x30"},
      {"a line separator of the text itself", "a" + lineSeparatorInGb18030 + "b"},
      {"LF CR", "a\n\rb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model().SetText(c.bytes);
    EXPECT_EQ(Model().Text(), c.bytes);
    // Typing at the end and taking it back makes the widget hand its whole content back.
    Model().SetSelectionStart(static_cast<int>(c.bytes.size()));
    QTest::keyClick(text, 'x');
    EXPECT_EQ(Model().Text(), c.bytes + "x");
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(Model().Text(), c.bytes);
  }
}

// A document is laid out as lines whatever its line ends, so a key costs what its line holds.
TEST_F(EditBoxTest, EveryLineEndMakesALineOfTheWidget) {
  std::string hundredCrLfLines;
  for (int i = 0; i < 100; ++i) hundredCrLfLines += Gbk("第") + std::to_string(i) + "\r\n";
  hundredCrLfLines += "end";
  struct Case {
    const char* name;
    std::string bytes;
    QStringList lines;
  } const cases[] = {
      {"CR LF", Gbk("甲") + "\r\n" + Gbk("乙") + "\r\n" + Gbk("丙"), {"甲", "乙", "丙"}},
      {"LF", "a\nb\n", {"a", "b", ""}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd\n\re", {"a", "b", "c", "d", "", "e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model().SetText(c.bytes);
    QStringList blocks;
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) blocks << b.text();
    EXPECT_EQ(blocks, c.lines);
  }
  Model().SetText(hundredCrLfLines);
  EXPECT_EQ(text->document()->blockCount(), 101);

  // Writes that join a lone CR and an LF into one line end, or part them again.
  auto blocksAfter = [&](int at, int length, const std::string& with) {
    Model().SetSelectionStart(at);
    Model().SetSelectionLength(length);
    Model().SetSelectedText(with);
    QStringList blocks;
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) blocks << b.text();
    return blocks;
  };
  Model().SetText("a\rb");
  EXPECT_EQ(blocksAfter(2, 0, "\n"), QStringList({"a", "b"}));
  EXPECT_EQ(blocksAfter(2, 1, ""), QStringList({"a", "b"}));
  EXPECT_EQ(blocksAfter(1, 0, "x\r"), QStringList({"ax", "", "b"}));
  EXPECT_EQ(Model().Text(), "ax\r\rb");
}

TEST_F(EditBoxTest, TheCaretAndTheSelectionCountBytes) {
  Model().SetText(Gbk("甲") + "\r\n" + Gbk("乙") + "\n" + Gbk("丙"));
  // The caret after the CR LF, in bytes, stands before 乙 in the widget.
  Model().SetSelectionStart(4);
  QTest::keyClick(text, 'x');
  EXPECT_EQ(Model().Text(), Gbk("甲") + "\r\nx" + Gbk("乙") + "\n" + Gbk("丙"));
  EXPECT_EQ(Model().SelectionStart(), 5);
  // A selection made in the widget is a byte range in the model.
  QTextCursor cursor = text->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  text->setTextCursor(cursor);
  QApplication::processEvents();
  EXPECT_EQ(Model().SelectionStart(), 0);
  EXPECT_EQ(Model().SelectedText(), Gbk("甲") + "\r\nx");
  // Lines joined and split in the widget keep the bytes of the line ends they kept.
  Model().SetSelectionStart(5);
  QTest::keyClick(text, Qt::Key_Home);
  QTest::keyClick(text, Qt::Key_Backspace);
  EXPECT_EQ(Model().Text(), Gbk("甲") + "x" + Gbk("乙") + "\n" + Gbk("丙"));
  QTest::keyClick(text, Qt::Key_End);
  QTest::keyClick(text, Qt::Key_Delete);
  EXPECT_EQ(Model().Text(), Gbk("甲") + "x" + Gbk("乙丙"));
}

// Enter gives the line end the document already uses, so a CR LF file stays uniform.
TEST_F(EditBoxTest, EnterInsertsTheLineEndOfTheDocument) {
  struct Case {
    const char* name;
    std::string bytes;
    int caret;
    std::string after;
  } const cases[] = {
      {"new document", "", 0, "\n"},
      {"CR LF first", "ab\r\ncd\nef", 1, "a\r\nb\r\ncd\nef"},
      {"CR LF first, on a later line", "ab\r\ncd", 6, "ab\r\ncd\r\n"},
      {"LF first", "ab\ncd\r\n", 7, "ab\ncd\r\n\n"},
      {"lone CR first", "a\rb", 3, "a\rb\n"},
      {"no line end yet", "abc", 3, "abc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model().SetText(c.bytes);
    Model().SetSelectionStart(c.caret);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(Model().Text(), c.after);
  }
}

// Every four-byte form and a leading signature survive an edit in each line, made in the
// widget and in the model, which makes the widget hand those lines back.
TEST_F(EditBoxTest, FourByteFormsSurviveEditsInTheTextArea) {
  std::vector<std::string> lines(1, "\x84\x31\x95\x33");
  for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
    for (int b2 = 0x30; b2 <= 0x39; ++b2) {
      std::string& line = lines.emplace_back();
      for (int b3 = 0x81; b3 <= 0xFE; ++b3) {
        for (int b4 = 0x30; b4 <= 0x39; ++b4) {
          line += {static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
                   static_cast<char>(b4)};
        }
      }
    }
  }
  std::string document;
  for (const std::string& line : lines) document += line + "\r\n";
  Model().SetText(document);
  ASSERT_EQ(text->document()->blockCount(), static_cast<int>(lines.size()) + 1);
  ASSERT_EQ(Model().Text(), document);

  // A key at the end of every line, then a model write in the middle of the first one.
  std::string expected;
  int end = 0;
  for (const std::string& line : lines) {
    end += static_cast<int>(line.size());
    Model().SetSelectionStart(end);
    QTest::keyClick(text, 'q');
    end += 3;
    expected += line + "q\r\n";
  }
  ASSERT_TRUE(Model().Text() == expected);
  Model().SetSelectionStart(4);
  Model().SetSelectedText(Gbk("中"));
  expected.insert(4, Gbk("中"));
  QTest::keyClick(text, 'z');
  expected.insert(6, "z");
  EXPECT_TRUE(Model().Text() == expected);
  EXPECT_EQ(text->document()->firstBlock().text().left(3),
            QChar(0xFEFF) + QString::fromUtf8("中z"));
}

TEST_F(EditBoxTest, UndoAndTheClipboardGoThroughTheRuntime) {
  QTest::keyClicks(text, QStringLiteral("ab"));
  QTest::keyClick(text, 'z', Qt::ControlModifier);
  EXPECT_EQ(Model().Text(), "");
  // A second undo takes back the first.
  QTest::keyClick(text, 'z', Qt::ControlModifier);
  EXPECT_EQ(Model().Text(), "ab");
  EXPECT_EQ(text->toPlainText(), QStringLiteral("ab"));

  Model().SetText(Gbk("汉字") + "\r\n");
  Model().SetSelectionLength(-1);
  QTest::keyClick(text, 'c', Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("汉字\r\n"));
  QTest::keyClick(text, 'x', Qt::ControlModifier);
  EXPECT_EQ(Model().Text(), "");
  QTest::keyClick(text, 'v', Qt::ControlModifier);
  QTest::keyClick(text, 'v', Qt::ControlModifier);
  EXPECT_EQ(Model().Text(), Gbk("汉字") + "\r\n" + Gbk("汉字") + "\r\n");

  // Bytes that are no character come back from the clipboard as they went in.
  const std::string raw = "\x80" + Gbk("汉") + "\xFF\x81";
  Model().SetText(raw);
  Model().SetSelectionLength(-1);
  QTest::keyClick(text, 'c', Qt::ControlModifier);
  Model().SetSelectionStart(static_cast<int>(raw.size()));
  QTest::keyClick(text, 'v', Qt::ControlModifier);
  EXPECT_EQ(Model().Text(), raw + raw);
}

}  // namespace
}  // namespace lange::testing
