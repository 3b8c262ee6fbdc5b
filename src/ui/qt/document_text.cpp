// Byte-exact conversion between an edit box's GBK content and the lines its widget holds.
#include "ui/qt/document_text.h"

#include <algorithm>

#include "text/gbk.h"

namespace lange::ui::qt {
namespace {

// Characters that the text widgets take for something else than a character: a line or
// paragraph break, a frame mark, an object. They are shown byte by byte through escapes.
bool NeedsEscape(char16_t c) {
  return c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 ||
         c == 0xFFFC;
}

// Each unit in the 256-unit range starting at kRawByteEscape stands for one raw byte, namely its
// offset from that base; UnitsBefore relies on this to count every such unit as exactly one byte.
bool IsEscape(char16_t c) { return c >= text::kRawByteEscape && c <= text::kRawByteEscape + 0xFF; }

// Encodes the single character to GBK and writes each resulting byte as an escape unit, so the
// widget sees no break character, and the codec turns the escapes back into those same bytes; an
// LF, for example, becomes the one unit kRawByteEscape + 0x0A.
void AppendEscaped(QString& out, char16_t c) {
  for (unsigned char b : text::Utf16ToGbk(std::u16string_view(&c, 1))) {
    out += QChar(static_cast<char16_t>(text::kRawByteEscape + b));
  }
}

// Points a standard view at the same UTF-16 storage, without copying, so the codec can read it
// directly.
std::u16string_view View(QStringView s) { return {s.utf16(), static_cast<size_t>(s.size())}; }

// A chunk is split into pieces of this many lines once it grows past twice as many, so a chunk
// touched by Replace ends with at most 2048 lines.
constexpr size_t kChunkLines = 1024;

}  // namespace

// None gives an empty view, so a caller can append the end bytes of every line, the last one
// included, without a special case.
std::string_view LineEndBytes(LineEnd end) {
  switch (end) {
    case LineEnd::Lf:
      return "\n";
    case LineEnd::CrLf:
      return "\r\n";
    case LineEnd::Cr:
      return "\r";
    case LineEnd::None:
      break;
  }
  return {};
}

// The whole span is decoded before escaping, so a multi-byte character is never split; a CR LF
// inside the bytes becomes two escape units and the result stays one widget line.
QString DisplayOf(std::string_view bytes) {
  const std::u16string units = text::GbkToUtf16(bytes);
  QString out;
  out.reserve(static_cast<qsizetype>(units.size()));
  for (char16_t c : units) {
    if (NeedsEscape(c)) {
      AppendEscaped(out, c);
    } else {
      out += QChar(c);
    }
  }
  return out;
}

std::string BytesOf(QStringView display) { return text::Utf16ToGbk(View(display)); }

// Unit counts outside the line are clamped to 0 or the line length before anything is counted.
std::int64_t BytesBefore(QStringView display, int units) {
  units = std::clamp(units, 0, static_cast<int>(display.size()));
  bool simple = true;
  // Fast path: if every counted unit is ASCII, each is one byte, so "abc" with units 2 gives 2;
  // otherwise the prefix is encoded and measured.
  for (int i = 0; i < units && simple; ++i) simple = display[i].unicode() < 0x80;
  if (simple) return units;
  return static_cast<std::int64_t>(BytesOf(display.left(units)).size());
}

// Walks the line and its bytes side by side: the bytes are the encoding of the line, so each
// character's length can be read off the bytes themselves.
int UnitsBefore(QStringView display, std::int64_t bytes) {
  // The line is encoded once so a non-ASCII character's length can be read from its second byte:
  // four bytes when that byte is an ASCII digit (0x30 to 0x39), two otherwise.
  const std::string encoded = BytesOf(display);
  const auto size = static_cast<std::int64_t>(encoded.size());
  std::int64_t at = 0;
  int i = 0;
  const int n = static_cast<int>(display.size());
  // The loop stops on reaching the offset, or before a character that would run past it, so an
  // offset inside a character yields that character's start: for "a" followed by a two-byte
  // character, offset 2 reaches 1 after "a", the next character would end at 3, and the result is
  // 1.
  while (i < n && at < bytes) {
    const char16_t c = display[i].unicode();
    int units = 1;
    std::int64_t length = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < n && display[i + 1].isLowSurrogate()) {
      units = 2;
      length = 4;
    } else if (IsEscape(c) || c < 0x80) {
      length = 1;
    } else if (QChar::isSurrogate(c)) {
      length = 0;  // stands for no byte
    } else {
      // at is the offset of this character's first byte in encoded, so at + 1 is its second; with
      // no second byte, 0 is used and the character counts as two bytes.
      const auto second =
          at + 1 < size ? static_cast<unsigned char>(encoded[static_cast<size_t>(at) + 1]) : 0;
      length = (second >= 0x30 && second <= 0x39) ? 4 : 2;
    }
    if (at + length > bytes) break;
    at += length;
    i += units;
  }
  return i;
}

// Each line's byte count includes its end, and a CR directly followed by LF is taken as one CrLf
// end; "a\r\nb" gives {3, CrLf} then {1, None}, and an empty text gives the single line {0, None}.
std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  std::int64_t start = 0;
  const auto n = static_cast<std::int64_t>(bytes.size());
  for (std::int64_t i = 0; i < n; ++i) {
    const char c = bytes[static_cast<size_t>(i)];
    if (c != '\r' && c != '\n') continue;
    LineEnd end = c == '\n' ? LineEnd::Lf : LineEnd::Cr;
    if (c == '\r' && i + 1 < n && bytes[static_cast<size_t>(i) + 1] == '\n') {
      end = LineEnd::CrLf;
      ++i;
    }
    lines.push_back({i + 1 - start, end});
    start = i + 1;
  }
  lines.push_back({n - start, LineEnd::None});
  return lines;
}

// Unlike DisplayOf, every CR, LF or CR LF becomes one LF that the widget reads as a block break,
// so the widget's blocks match SplitLines' lines one for one; the other break-like characters are
// still escaped.
QString DisplayOfLines(std::string_view bytes) {
  // A CR and an LF are single bytes that decode to themselves, so the line ends of the
  // decoded text are those of the bytes.
  const std::u16string units = text::GbkToUtf16(bytes);
  QString out;
  out.reserve(static_cast<qsizetype>(units.size()));
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') ++i;
      out += QChar(u'\n');
    } else if (NeedsEscape(c)) {
      AppendEscaped(out, c);
    } else {
      out += QChar(c);
    }
  }
  return out;
}

namespace {
const QString kGbkMimeType = QStringLiteral("application/x-lange-gbk");
}  // namespace

// The plain text is the UTF-8 form for other programs, and the private format keeps the untouched
// bytes; the object is made with new and not kept here.
QMimeData* MimeDataOfGbk(std::string_view gbk) {
  auto* data = new QMimeData;
  data->setText(QString::fromUtf8(text::GbkToUtf8(gbk)));
  data->setData(kGbkMimeType, QByteArray(gbk.data(), static_cast<qsizetype>(gbk.size())));
  return data;
}

bool HoldsText(const QMimeData* data) {
  return data != nullptr && (data->hasFormat(kGbkMimeType) || data->hasText());
}

// The private format is preferred when present, so bytes copied in this program paste back
// unchanged; otherwise the plain text is converted from UTF-8, and null data gives an empty
// string.
std::string GbkFromMimeData(const QMimeData* data) {
  if (data == nullptr) return {};
  if (data->hasFormat(kGbkMimeType)) return data->data(kGbkMimeType).toStdString();
  return text::Utf8ToGbk(data->text().toStdString());
}

// One chunk holding one empty line matches an empty document; Replace returns to this state
// whenever every chunk empties, so Count is never below one.
LineTable::LineTable() : chunks_(1), count_(1) { chunks_[0].lines.push_back({}); }

std::pair<size_t, int> LineTable::Locate(int line) const {
  size_t c = 0;
  while (c + 1 < chunks_.size() && line >= static_cast<int>(chunks_[c].lines.size())) {
    line -= static_cast<int>(chunks_[c].lines.size());
    ++c;
  }
  return {c, line};
}

// Whole chunk byte totals are summed while skipping chunks, then the lines before it in its chunk;
// since within is capped at the chunk's size, a line at or past Count gives the total length of
// the text.
std::int64_t LineTable::Start(int line) const {
  std::int64_t at = 0;
  size_t c = 0;
  while (c + 1 < chunks_.size() && line >= static_cast<int>(chunks_[c].lines.size())) {
    line -= static_cast<int>(chunks_[c].lines.size());
    at += chunks_[c].bytes;
    ++c;
  }
  const auto& lines = chunks_[c].lines;
  const int within = std::min(line, static_cast<int>(lines.size()));
  for (int k = 0; k < within; ++k) at += lines[static_cast<size_t>(k)].bytes;
  return at;
}

// Out-of-range indices are clamped to the first or last line, so an existing line is returned.
const Line& LineTable::At(int line) const {
  auto [c, i] = Locate(std::clamp(line, 0, count_ - 1));
  return chunks_[c].lines[static_cast<size_t>(i)];
}

// A chunk whose byte range ends at or before the offset is passed by its total without visiting
// its lines; an offset at or past the end falls through to the last line.
int LineTable::LineAt(std::int64_t byte) const {
  std::int64_t at = 0;
  int line = 0;
  for (const Chunk& chunk : chunks_) {
    if (byte < at + chunk.bytes) {
      for (const Line& l : chunk.lines) {
        if (byte < at + l.bytes) return line;
        at += l.bytes;
        ++line;
      }
    }
    at += chunk.bytes;
    line += static_cast<int>(chunk.lines.size());
  }
  return count_ - 1;
}

// Erases up to count lines from first, possibly across several chunks, then inserts all new lines
// into the chunk where first was found; each touched chunk's byte total is kept in step, and
// count_ drops only by the lines actually erased.
void LineTable::Replace(int first, int count, const std::vector<Line>& lines) {
  auto [c, i] = Locate(first);
  int left = count;
  for (size_t cc = c; left > 0 && cc < chunks_.size(); ++cc) {
    Chunk& chunk = chunks_[cc];
    const int from = cc == c ? i : 0;
    const int take = std::min(left, static_cast<int>(chunk.lines.size()) - from);
    auto begin = chunk.lines.begin() + from;
    for (auto it = begin; it != begin + take; ++it) chunk.bytes -= it->bytes;
    chunk.lines.erase(begin, begin + take);
    left -= take;
  }
  count_ -= count - left;
  Chunk& target = chunks_[c];
  target.lines.insert(target.lines.begin() + i, lines.begin(), lines.end());
  for (const Line& l : lines) target.bytes += l.bytes;
  count_ += static_cast<int>(lines.size());
  // An oversized chunk is cut into runs of kChunkLines lines, so 2500 lines become 1024, 1024 and
  // 452.
  if (target.lines.size() > 2 * kChunkLines) {
    std::vector<Chunk> pieces;
    for (size_t from = 0; from < target.lines.size(); from += kChunkLines) {
      Chunk piece;
      const size_t to = std::min(target.lines.size(), from + kChunkLines);
      piece.lines.assign(target.lines.begin() + static_cast<std::ptrdiff_t>(from),
                         target.lines.begin() + static_cast<std::ptrdiff_t>(to));
      for (const Line& l : piece.lines) piece.bytes += l.bytes;
      pieces.push_back(std::move(piece));
    }
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c), pieces.begin(), pieces.end());
  }
  // Chunks emptied by the erase are dropped so At and Locate never land in an empty chunk; if none
  // remain, the single empty line is restored.
  std::erase_if(chunks_, [](const Chunk& chunk) { return chunk.lines.empty(); });
  if (chunks_.empty()) {
    chunks_.resize(1);
    chunks_[0].lines.push_back({});
    count_ = 1;
  }
}

}  // namespace lange::ui::qt
