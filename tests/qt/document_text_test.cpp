// The line table against a plain list of lines, and the positions inside one line.
#include "ui/qt/document_text.h"

#include <gtest/gtest.h>

#include <random>

#include "text/gbk.h"

namespace lange::ui::qt {
namespace {

// Random replacements over many chunks: offsets, lines at offsets and line ends agree with a
// plain list after every step.
TEST(LineTable, AgreesWithAPlainListThroughReplacements) {
  std::mt19937 random(7);
  std::vector<Line> plain(1);
  LineTable table;
  auto randomLines = [&](int n) {
    std::vector<Line> lines;
    for (int k = 0; k < n; ++k) {
      lines.push_back(
          {1 + static_cast<std::int64_t>(random() % 40), static_cast<LineEnd>(1 + random() % 3)});
    }
    return lines;
  };
  for (int step = 0; step < 200; ++step) {
    const int count = static_cast<int>(plain.size());
    // Mostly small edits, now and then thousands of lines at once.
    const int first = static_cast<int>(random() % count);
    const int removed = static_cast<int>(random() % std::min(count - first, step % 50 ? 3 : 900));
    const int added = static_cast<int>(step % 25 ? random() % 4 : random() % 5000);
    const std::vector<Line> lines = randomLines(added);
    plain.erase(plain.begin() + first, plain.begin() + first + removed);
    plain.insert(plain.begin() + first, lines.begin(), lines.end());
    table.Replace(first, removed, lines);
    if (plain.empty()) {
      plain.push_back({});
      table.Replace(0, 0, {Line{}});
    }
    ASSERT_EQ(table.Count(), static_cast<int>(plain.size()));
    std::int64_t at = 0;
    int counted = 0;
    for (int line = 0; line < table.Count(); line += 1 + static_cast<int>(random() % 97)) {
      for (; counted < line; ++counted) at += plain[static_cast<size_t>(counted)].bytes;
      ASSERT_EQ(table.Start(line), at);
      ASSERT_EQ(table.At(line).bytes, plain[static_cast<size_t>(line)].bytes);
      ASSERT_EQ(table.At(line).end, plain[static_cast<size_t>(line)].end);
      ASSERT_EQ(table.LineAt(at), line)
          << "step " << step << " count " << table.Count() << " bytes " << plain[line].bytes
          << " prev " << (line ? plain[line - 1].bytes : -1) << " first " << first << " removed "
          << removed << " added " << added;
      if (plain[static_cast<size_t>(line)].bytes > 0) {
        ASSERT_EQ(table.LineAt(at + plain[static_cast<size_t>(line)].bytes - 1), line);
      }
    }
  }
}

TEST(DocumentText, LinesAndPositionsCountBytes) {
  using text::Gbk;
  const std::vector<Line> lines = SplitLines("a\r\n" + Gbk("中") + "\n\r\rx");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].bytes, 3);
  EXPECT_EQ(lines[0].end, LineEnd::CrLf);
  EXPECT_EQ(lines[1].bytes, 3);
  EXPECT_EQ(lines[1].end, LineEnd::Lf);
  EXPECT_EQ(lines[2].end, LineEnd::Cr);
  EXPECT_EQ(lines[3].end, LineEnd::Cr);
  EXPECT_EQ(lines[4].bytes, 1);
  EXPECT_EQ(lines[4].end, LineEnd::None);

  // One line: a two-byte character, a four-byte form, a raw byte and a Latin letter.
  const std::string bytes = Gbk("中") + "\x81\x30\x89\x38" + "\x80" + "z";
  const QString line = DisplayOf(bytes);
  ASSERT_EQ(line.size(), 4);
  EXPECT_EQ(BytesOf(line), bytes);
  const int positions[] = {0, 1, 2, 3, 4};
  const std::int64_t offsets[] = {0, 2, 6, 7, 8};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(BytesBefore(line, positions[k]), offsets[k]);
    EXPECT_EQ(UnitsBefore(line, offsets[k]), positions[k]);
  }
  EXPECT_EQ(UnitsBefore(line, 1), 0) << "inside a character stands at its start";
  EXPECT_EQ(UnitsBefore(line, 4), 1);
  // Line ends and the widget's own break characters inside a line are escapes.
  EXPECT_EQ(BytesOf(DisplayOf("a\rb\n")), "a\rb\n");
  EXPECT_FALSE(DisplayOf("a\rb\n").contains(QChar(u'\r')));
}

}  // namespace
}  // namespace lange::ui::qt
