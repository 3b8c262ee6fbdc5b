// An edit box's GBK bytes as the Qt widget shows them, with positions mapped both ways.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace lange::ui::qt {

// The widget shows a text that turns back into exactly the same bytes. A CR LF pair is one
// line separator (U+2028) so that it reads as a line break and comes back as CR LF; a lone LF
// is a paragraph break, the line end the editor writes; a lone CR, and any character that
// the widget would read as a break or a frame mark, is shown by the codec's escapes for raw
// bytes, so it survives unchanged.
class DocumentText {
 public:
  static DocumentText FromGbk(const std::string& gbk);
  // `display` is what the widget holds: paragraph breaks as '\n' or U+2029.
  static DocumentText FromDisplay(const QString& display);

  const std::string& Gbk() const { return gbk_; }
  const QString& Display() const { return display_; }
  // The byte offset at a position of the display text (a position inside a character counts
  // as its end).
  int ByteOf(int index) const;
  // The display position of a byte offset; an offset inside a character gives its start.
  int IndexOf(int byte) const;

 private:
  void MapPositions();

  std::string gbk_;
  QString display_;
  std::vector<int> byteAt_{0};  // byteAt_[i]: bytes before display position i
};

}  // namespace lange::ui::qt
