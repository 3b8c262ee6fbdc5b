// An edit box's GBK bytes as the Qt widgets show them: line by line, each line remembering
// how it ended, with byte offsets and widget positions mapped both ways.
#pragma once

#include <QMimeData>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lange::ui::qt {

enum class LineEnd : std::uint8_t { None, Lf, CrLf, Cr };
std::string_view LineEndBytes(LineEnd end);

// The display form of bytes within one line. Raw bytes are lone surrogates (the codec's
// escapes); a character that the widgets would read as a line or frame break, CR and LF
// among them, is shown as escapes of its bytes, so every line comes back as the same bytes.
QString DisplayOf(std::string_view bytes);
std::string BytesOf(QStringView display);
// The bytes that the first `units` UTF-16 units of a line stand for.
std::int64_t BytesBefore(QStringView display, int units);
// The position in a line of a byte offset into its bytes; an offset inside a character
// gives the character's start.
int UnitsBefore(QStringView display, std::int64_t bytes);

// Text for the clipboard and for drags: plain text that any program reads, and the exact
// bytes for this one, so raw bytes survive a copy and a paste.
QMimeData* MimeDataOfGbk(std::string_view gbk);
bool HoldsText(const QMimeData* data);
std::string GbkFromMimeData(const QMimeData* data);

// A line of a text: its length in bytes, its line end included.
struct Line {
  std::int64_t bytes = 0;
  LineEnd end = LineEnd::None;
};
// The lines of a text: CR LF, LF and a lone CR each end one; the last line ends with no line
// end and may be empty.
std::vector<Line> SplitLines(std::string_view bytes);
// A whole text as one string for the widget, the lines joined by LF.
QString DisplayOfLines(std::string_view bytes);

// The lengths and ends of a document's lines, in step with the widget's blocks, in chunks so
// that finding a line's offset, or the line at an offset, and replacing lines cost about the
// square root of the line count, however long the document.
class LineTable {
 public:
  LineTable();
  int Count() const { return count_; }
  std::int64_t Start(int line) const;
  const Line& At(int line) const;
  // The line whose bytes hold offset `byte`; the end of the text lies in the last line.
  int LineAt(std::int64_t byte) const;
  // Lines [first, first + count) become `lines`.
  void Replace(int first, int count, const std::vector<Line>& lines);

 private:
  struct Chunk {
    std::vector<Line> lines;
    std::int64_t bytes = 0;
  };
  // The chunk that holds a line, and the line's index in it.
  std::pair<size_t, int> Locate(int line) const;

  std::vector<Chunk> chunks_;
  int count_ = 0;
};

}  // namespace lange::ui::qt
