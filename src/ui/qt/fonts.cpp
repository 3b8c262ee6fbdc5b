// Font faces: the Windows names of the forms to the installed Song and Kai faces and back.
#include "ui/qt/fonts.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "text/gbk.h"

namespace lange::ui::qt {
namespace {

const char* const kSong = "AR PL UMing CN";
const char* const kKai = "AR PL UKai CN";

}  // namespace

void SetSmoothing(QFont& font, int pixels);

QFont MappedFont(const std::string& faceUtf8) {
  QFont font;
  QString family;
  if (faceUtf8.empty() || faceUtf8 == "宋体" || faceUtf8 == "新宋体") {
    family = QString::fromLatin1(kSong);
  } else if (faceUtf8 == "楷体_GB2312" || faceUtf8 == "楷体") {
    family = QString::fromLatin1(kKai);
  } else {
    family = QString::fromUtf8(faceUtf8);
  }
  font.setFamilies({family, QString::fromLatin1(kSong)});
  return font;
}

// Small CJK text reads best crisp, as the bitmap faces of the forms' time drew it; larger
// text is smoothed. Whole-pixel advances keep columns of half-width characters where the
// forms expect them (a 19-pixel Song face advances 10 pixels per Latin letter, not 9.5).
void SetSmoothing(QFont& font, int pixels) {
  font.setStyleStrategy(pixels <= 16 ? QFont::NoAntialias : QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
}

QFont DefaultFont() {
  QFont font = MappedFont("");
  font.setPixelSize(12);
  SetSmoothing(font, 12);
  return font;
}

QFont FontFor(const FontSpec& spec) {
  QFont font = spec.face.empty() ? DefaultFont() : MappedFont(text::GbkToUtf8(spec.face));
  font.setPixelSize(spec.pixelHeight > 0 ? spec.pixelHeight : 12);
  SetSmoothing(font, font.pixelSize());
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeout);
  return font;
}

FontSpec SpecFor(const QFont& font) {
  FontSpec spec;
  QString family = font.family();
  if (family.startsWith(QStringLiteral("AR PL UMing"))) {
    spec.face = text::Gbk("宋体");
  } else if (family.startsWith(QStringLiteral("AR PL UKai"))) {
    spec.face = text::Gbk("楷体_GB2312");
  } else {
    spec.face = text::Utf8ToGbk(family.toStdString());
  }
  if (font.pixelSize() > 0) {
    spec.pixelHeight = font.pixelSize();
  } else {
    double dpi = 96.0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInchY();
    spec.pixelHeight = static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
  }
  spec.bold = font.bold();
  spec.italic = font.italic();
  spec.underline = font.underline();
  spec.strikeout = font.strikeOut();
  return spec;
}

}  // namespace lange::ui::qt
