// Byte-exact conversion between an edit box's GBK content and the text its widget holds.
#include "ui/qt/document_text.h"

#include <algorithm>

#include "text/gbk.h"

namespace lange::ui::qt {
namespace {

constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;

bool IsEscape(char32_t c) { return c >= text::kRawByteBase && c <= text::kRawByteBase + 0xFF; }

// Characters that the text widgets treat as something else than a character: they would be
// read back as a line end or lost, so they are shown byte by byte through escapes.
bool NeedsEscape(char32_t c) {
  return c == '\r' || c == kLineSeparator || c == kParagraphSeparator || c == 0xFDD0 ||
         c == 0xFDD1 || c == 0xFFFC;
}

void AppendCodePoint(QString& out, char32_t c) {
  if (c >= 0x10000) {
    out += QChar::highSurrogate(c);
    out += QChar::lowSurrogate(c);
  } else {
    out += QChar(static_cast<char16_t>(c));
  }
}

void AppendEscapedBytes(QString& out, const std::string& bytes) {
  for (unsigned char b : bytes) AppendCodePoint(out, text::kRawByteBase + b);
}

}  // namespace

DocumentText DocumentText::FromGbk(const std::string& gbk) {
  DocumentText doc;
  doc.gbk_ = gbk;
  const QString decoded = QString::fromUtf8(text::GbkToUtf8(gbk));
  const std::u32string chars = decoded.toStdU32String();
  QString& out = doc.display_;
  out.reserve(decoded.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') {
      AppendCodePoint(out, kLineSeparator);
      ++i;
    } else if (NeedsEscape(c)) {
      std::u32string one(1, c);
      AppendEscapedBytes(out, text::Utf8ToGbk(QString::fromStdU32String(one).toStdString()));
    } else {
      AppendCodePoint(out, c);
    }
  }
  doc.MapPositions();
  return doc;
}

DocumentText DocumentText::FromDisplay(const QString& display) {
  DocumentText doc;
  doc.display_ = display;
  std::u32string chars = display.toStdU32String();
  std::u32string plain;
  plain.reserve(chars.size() + 16);
  for (char32_t c : chars) {
    if (c == kLineSeparator) {
      plain += U"\r\n";
    } else if (c == kParagraphSeparator) {
      plain += U'\n';
    } else {
      plain += c;
    }
  }
  doc.gbk_ = text::Utf8ToGbk(QString::fromStdU32String(plain).toStdString());
  doc.MapPositions();
  return doc;
}

// Walks the display text and the bytes side by side. The bytes are the encoding of the
// display text, so each character's length can be read off the bytes themselves.
void DocumentText::MapPositions() {
  const int n = static_cast<int>(display_.size());
  byteAt_.assign(static_cast<size_t>(n) + 1, 0);
  const int size = static_cast<int>(gbk_.size());
  int at = 0;
  for (int i = 0; i < n;) {
    char32_t c = display_[i].unicode();
    int units = 1;
    if (display_[i].isHighSurrogate() && i + 1 < n && display_[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(display_[i], display_[i + 1]);
      units = 2;
    }
    int length;
    if (c == kLineSeparator) {
      length = 2;
    } else if (c < 0x80 || c == kParagraphSeparator || IsEscape(c)) {
      length = 1;
    } else {
      auto lead = at < size ? static_cast<unsigned char>(gbk_[static_cast<size_t>(at)]) : 0;
      auto trail =
          at + 1 < size ? static_cast<unsigned char>(gbk_[static_cast<size_t>(at) + 1]) : 0;
      length = (lead >= 0x81 && lead <= 0xFE) ? ((trail >= 0x30 && trail <= 0x39) ? 4 : 2) : 1;
    }
    byteAt_[static_cast<size_t>(i)] = at;
    at = std::min(at + length, size);
    // A position inside a surrogate pair counts as the character's end.
    for (int k = 1; k <= units; ++k) byteAt_[static_cast<size_t>(i + k)] = at;
    i += units;
  }
  byteAt_[static_cast<size_t>(n)] = size;
}

int DocumentText::ByteOf(int index) const {
  index = std::clamp(index, 0, static_cast<int>(display_.size()));
  return byteAt_[static_cast<size_t>(index)];
}

int DocumentText::IndexOf(int byte) const {
  auto it = std::upper_bound(byteAt_.begin(), byteAt_.end(), byte);
  int index = static_cast<int>(it - byteAt_.begin()) - 1;
  return std::max(index, 0);
}

}  // namespace lange::ui::qt
