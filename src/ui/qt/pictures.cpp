// Every picture is drawn here with QPainter, so nothing binary lives in the repository.
#include "ui/qt/pictures.h"

#include <QBitmap>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

#include "ui/qt/fonts.h"

namespace lange::ui::qt {
namespace {

// Silver is the launcher bar's ground, shared by LauncherGlyph and LauncherClose so every button
// on the bar sits on the same colour.
const QColor kSilver(192, 192, 192);
const QColor kLauncherBlue(0, 128, 255);
const QColor kRed(255, 0, 0);

// Every opaque picture starts from this filled pixmap, so any pixel left unpainted keeps `ground`;
// the white of ToolbarImage's mask and the key colour of PictureWithTransparency both rely on
// that.
QPixmap Blank(int width, int height, const QColor& ground) {
  QPixmap pixmap(width, height);
  pixmap.fill(ground);
  return pixmap;
}

// The face goes through MappedFont, so the default "宋体" becomes whichever Song face the mapping
// gives. The size is set in pixels so the text matches the pictures' fixed pixel sizes.
QFont GlyphFont(int pixels, bool bold, const char* face = "宋体") {
  QFont font = MappedFont(face);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// A glyph or word centred on a silver ground, the launcher bar's buttons.
QPixmap LauncherGlyph(int width, const QString& text, const QColor& colour, int pixels) {
  // The bar's buttons are all 22 pixels high and differ only in width: the painters table passes
  // 22 for one character and 57 for the three of 自编码.
  QPixmap pixmap = Blank(width, 22, kSilver);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(GlyphFont(pixels, true));
  p.setPen(colour);
  p.drawText(QRect(0, 0, width, 22), Qt::AlignCenter, text);
  return pixmap;
}

QPixmap LauncherClose() {
  QPixmap pixmap = Blank(22, 22, kSilver);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // With round caps and a 3-pixel pen, the two 10-pixel diagonals cross at (11, 11), the middle of
  // the 22 x 22 button.
  p.setPen(QPen(kLauncherBlue, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 6), QPointF(16, 16));
  p.drawLine(QPointF(16, 6), QPointF(6, 16));
  return pixmap;
}

// The candidate panel's face: light grey, the header strip framed in dark grey, and a small
// blue mark of the digits 1 2 3 at the strip's left end.
QPixmap PanelFace() {
  // A 1-pixel pen on the 147 x 20 rectangle at (1, 1) covers x from 1 to 148, which leaves a
  // 1-pixel margin inside the 150-pixel width.
  QPixmap pixmap = Blank(150, 190, QColor(190, 190, 190));
  QPainter p(&pixmap);
  p.setPen(QColor(123, 123, 123));
  p.drawRect(1, 1, 147, 20);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font = GlyphFont(11, true);
  p.setFont(font);
  p.setPen(QColor(0, 0, 255));
  // The 38 x 19 text box starts at (4, 2), so the digits stay inside the framed strip at its left
  // end.
  p.drawText(QRect(4, 2, 38, 19), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("1 2 3"));
  return pixmap;
}

// Only the text colour changes between states: the table passes red for the normal face and yellow
// for hover, and the ground stays white.
QPixmap ClearButton(const QColor& colour) {
  QPixmap pixmap = Blank(62, 20, Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setFont(GlyphFont(13, true));
  p.setPen(colour);
  p.drawText(QRect(0, 0, 62, 20), Qt::AlignCenter, QString::fromUtf8("i清空键"));
  return pixmap;
}

// `frame` is the only part that changes: red for the normal face and blue for hover. The yellow
// ground and the blue glyph stay the same.
QPixmap XueButton(const QColor& frame) {
  QPixmap pixmap = Blank(20, 20, QColor(255, 255, 0));
  QPainter p(&pixmap);
  p.setPen(frame);
  // On a 20-pixel square, the 19 x 19 outline with a 1-pixel pen covers the outermost ring of
  // pixels.
  p.drawRect(0, 0, 19, 19);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setFont(GlyphFont(16, true));
  p.setPen(QColor(0, 0, 255));
  p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::fromUtf8("学"));
  return pixmap;
}

// The 8-pixel dot spans x 206 to 214 and y 5 to 13, near the right end of the 220-pixel strip and
// about centred in its 19-pixel height: (19 − 8) / 2 ≈ 5.
QPixmap InsertDot(const QColor& colour) {
  QPixmap pixmap = Blank(220, 19, Qt::white);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(colour);
  p.drawEllipse(QRect(206, 5, 8, 8));
  return pixmap;
}

// A magnifying glass over a closed book, for the about window.
QPixmap AboutPicture() {
  // This picture is filled transparent instead of using Blank, so only the book and the glass are
  // opaque.
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 30, 0), 1));
  p.setBrush(QColor(170, 40, 40));
  // The .5 offsets put the 1-pixel strokes on pixel centres, so the antialiased edges stay one
  // pixel wide.
  p.drawRect(QRectF(6.5, 14.5, 28, 30));
  p.setBrush(QColor(245, 240, 220));
  p.drawRect(QRectF(9.5, 17.5, 22, 24));
  p.setPen(QPen(QColor(120, 120, 120), 1));
  // Five ruled lines are drawn, at y 22, 26, 30, 34 and 38.
  for (int y = 22; y <= 38; y += 4) p.drawLine(12, y, 29, y);
  p.setPen(QPen(QColor(90, 60, 20), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(36, 30), QPointF(44, 40));
  p.setPen(QPen(QColor(40, 40, 40), 2.5));
  // An alpha of 150 leaves the lens part see-through, so the book shows through the glass.
  p.setBrush(QColor(180, 220, 255, 150));
  p.drawEllipse(QPointF(30, 23), 9, 9);
  return pixmap;
}

// The toolbar icons: each a small drawing on white.
void DrawPage(QPainter& p, int x, int y, int w, int h) {
  // The outline has its top-right corner cut by 4 pixels, and the two lines draw the fold. For
  // example, (3, 1, 10, 14) gives the corners (3,1), (9,1), (13,5), (13,15) and (3,15).
  QPolygon page;
  page << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h)
       << QPoint(x, y + h);
  p.setPen(Qt::black);
  p.setBrush(QColor(255, 255, 255));
  p.drawPolygon(page);
  p.drawLine(x + w - 4, y, x + w - 4, y + 4);
  p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

// All coordinates are fixed for a 16 x 16 image, and only the body colour varies between the two
// floppy icons.
void DrawFloppy(QPainter& p, const QColor& body) {
  p.setPen(Qt::black);
  p.setBrush(body);
  p.drawRect(1, 1, 13, 13);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(3, 9, 9, 5);
  p.fillRect(8, 2, 2, 3, Qt::black);
}

// The left arrow mirrors the right one about x = 8: each left x is 16 minus the right x (3↔13,
// 9↔7, 12↔4, 14↔2), and the tip (8, 9) is shared. The antialiasing hint stays on in the caller's
// painter.
void DrawCurvedArrow(QPainter& p, bool right) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  if (right) {
    path.moveTo(3, 12);
    path.cubicTo(3, 5, 9, 4, 12, 7);
  } else {
    path.moveTo(13, 12);
    path.cubicTo(13, 5, 7, 4, 4, 7);
  }
  p.setPen(QPen(QColor(0, 0, 160), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  QPolygonF head;
  if (right) {
    head << QPointF(14, 3) << QPointF(14, 10) << QPointF(8, 9);
  } else {
    head << QPointF(2, 3) << QPointF(2, 10) << QPointF(8, 9);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 160));
  p.drawPolygon(head);
}

// `number` is an index into the toolbar's image list. A number without a case gives plain white,
// which ToolbarImage's mask makes wholly see-through.
QPixmap DrawToolbarImage(int number) {
  QPixmap pixmap = Blank(16, 16, Qt::white);
  QPainter p(&pixmap);
  switch (number) {
    case 0:  // a page of text
      DrawPage(p, 3, 1, 10, 14);
      p.setPen(QColor(128, 128, 128));
      // Four grey text lines are drawn, at y 6, 8, 10 and 12.
      for (int y = 6; y <= 12; y += 2) p.drawLine(5, y, 11, y);
      break;
    case 1: {  // an open folder with an arrow
      p.setPen(Qt::black);
      p.setBrush(QColor(255, 255, 128));
      p.drawRect(1, 5, 10, 9);
      p.setBrush(QColor(200, 200, 0));
      QPolygon flap;
      flap << QPoint(1, 14) << QPoint(4, 8) << QPoint(14, 8) << QPoint(11, 14);
      p.drawPolygon(flap);
      p.setPen(QPen(QColor(0, 128, 0), 1));
      p.drawLine(9, 3, 13, 3);
      p.drawLine(13, 3, 13, 6);
      p.drawLine(12, 5, 14, 5);
      p.drawLine(8, 2, 9, 3);
      p.drawLine(8, 4, 9, 3);
      break;
    }
    case 5: {  // scissors
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(Qt::black, 1.2));
      p.drawLine(QPointF(4, 1), QPointF(10, 10));
      p.drawLine(QPointF(12, 1), QPointF(6, 10));
      p.setPen(QPen(QColor(0, 0, 160), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
      p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
      break;
    }
    case 6:  // a floppy disk (save as): grey, with a pen stroke
      DrawFloppy(p, QColor(96, 96, 160));
      p.setPen(QPen(QColor(200, 0, 0), 2));
      p.drawLine(10, 15, 15, 10);
      break;
    case 7:  // a floppy disk
      DrawFloppy(p, QColor(0, 0, 160));
      break;
    case 8:  // two pages
      DrawPage(p, 1, 1, 8, 10);
      DrawPage(p, 6, 5, 8, 10);
      p.setPen(QColor(128, 128, 128));
      for (int y = 9; y <= 13; y += 2) p.drawLine(8, y, 12, y);
      break;
    case 9:  // an arrow curving to the right
      DrawCurvedArrow(p, true);
      break;
    case 10:  // a clipboard
      p.setPen(Qt::black);
      p.setBrush(QColor(160, 110, 40));
      p.drawRect(2, 2, 11, 13);
      p.setBrush(Qt::white);
      p.drawRect(4, 4, 7, 9);
      p.setBrush(QColor(128, 128, 128));
      p.drawRect(5, 1, 5, 2);
      break;
    case 11:  // an arrow curving to the left
      DrawCurvedArrow(p, false);
      break;
    case 22: {  // a calculator
      p.setPen(Qt::black);
      p.setBrush(QColor(192, 192, 192));
      p.drawRect(2, 0, 11, 15);
      p.setBrush(QColor(160, 200, 160));
      p.drawRect(4, 2, 7, 3);
      for (int row = 0; row < 3; ++row) {
        // This draws a 3 × 3 grid of 2 × 2 keys at x 4, 7, 10 and y 7, 10, 13.
        for (int col = 0; col < 3; ++col) p.fillRect(4 + col * 3, 7 + row * 3, 2, 2, Qt::black);
      }
      break;
    }
    case 55: {  // binoculars
      p.setPen(Qt::black);
      p.setBrush(QColor(40, 40, 40));
      p.drawRect(2, 3, 4, 6);
      p.drawRect(10, 3, 4, 6);
      p.drawRect(7, 5, 2, 3);
      p.setBrush(QColor(80, 80, 200));
      p.drawEllipse(QRect(1, 8, 6, 6));
      p.drawEllipse(QRect(9, 8, 6, 6));
      break;
    }
    default:
      break;
  }
  return pixmap;
}

const std::map<std::string, std::function<QPixmap()>>& Painters() {
  // The table is built once, on the first call, and is keyed by the names the forms use. Each
  // hover entry reuses its painter with another colour.
  static const std::map<std::string, std::function<QPixmap()>> painters = {
      {"panel_face", PanelFace},
      {"clear_button", [] { return ClearButton(kRed); }},
      {"clear_button_hover", [] { return ClearButton(QColor(255, 255, 0)); }},
      {"xue_button", [] { return XueButton(kRed); }},
      {"xue_button_hover", [] { return XueButton(QColor(0, 0, 255)); }},
      {"insert_dot", [] { return InsertDot(QColor(0, 255, 255)); }},
      {"insert_dot_hover", [] { return InsertDot(QColor(255, 255, 0)); }},
      {"launcher_lan",
       [] { return LauncherGlyph(22, QString::fromUtf8("岚"), kLauncherBlue, 16); }},
      {"launcher_self_code",
       [] { return LauncherGlyph(57, QString::fromUtf8("自编码"), kRed, 15); }},
      {"launcher_xue", [] { return LauncherGlyph(22, QString::fromUtf8("学"), kRed, 16); }},
      {"launcher_xuan", [] { return LauncherGlyph(22, QString::fromUtf8("选"), kRed, 16); }},
      {"launcher_close", LauncherClose},
      {"about_picture", AboutPicture},
  };
  return painters;
}

}  // namespace

// Each key is painted at most once. Its result is cached, and unknown keys are cached too, as a
// null pixmap.
QPixmap Picture(const std::string& key) {
  static std::map<std::string, QPixmap> cache;
  auto cached = cache.find(key);
  if (cached != cache.end()) return cached->second;
  auto painter = Painters().find(key);
  // A key not in the table gives a null pixmap, which callers can test with isNull.
  QPixmap pixmap = painter == Painters().end() ? QPixmap() : painter->second();
  cache[key] = pixmap;
  return pixmap;
}

QPixmap PictureWithTransparency(const std::string& key, std::optional<Rgb> transparent) {
  QPixmap pixmap = Picture(key);
  if (pixmap.isNull() || !transparent) return pixmap;
  // Conversion to ARGB32 gives the image an alpha channel to clear. The result is a new pixmap
  // built on each call, and the cached picture is left unchanged.
  QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  const QRgb key_ = qRgb(transparent->r, transparent->g, transparent->b);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Only the RGB bits are compared, so the alpha is ignored. A match becomes 0, fully
      // transparent, but antialiased pixels blended from the key colour do not match and stay
      // opaque.
      if ((line[x] & 0xFFFFFF) == (key_ & 0xFFFFFF)) line[x] = 0;
    }
  }
  return QPixmap::fromImage(image);
}

QPixmap ToolbarImage(int number) {
  static std::map<int, QPixmap> cache;
  auto cached = cache.find(number);
  if (cached != cache.end()) return cached->second;
  QPixmap pixmap = DrawToolbarImage(number);
  // Every pure white pixel is masked out, including white inside a drawing such as page bodies and
  // clipboard paper, and not just the ground.
  pixmap.setMask(pixmap.createMaskFromColor(Qt::white, Qt::MaskInColor));
  cache[number] = pixmap;
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  // The icon holds the same glyph at three sizes, so Qt can pick the nearest size for each use.
  for (int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Integer arithmetic gives glyph heights of 15, 30 and 45 pixels for the three sizes.
    p.setFont(GlyphFont(size * 15 / 16, true));
    p.setPen(kRed);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8("岚"));
    icon.addPixmap(pixmap);
  }
  return icon;
}

QCursor HandCursor() {
  // '#' black, '.' white, blank see-through.
  // clang-format off
  static const char* const kHand[] = {
      "     ##",
      "    #..#",
      "    #..#",
      "    #..#",
      "    #..#",
      "    #..###",
      "    #..#..###",
      "    #..#..#..##",
      " ## #..#..#..#.#",
      "#..##........#..#",
      "#...#...........#",
      " #..............#",
      "  #.............#",
      "  #............#",
      "   #...........#",
      "   #..........#",
      "    #.........#",
      "    #........#",
      "     #.......#",
      "     #########",
  };
  // clang-format on
  QBitmap bitmap(32, 32), mask(32, 32);
  // Both bitmaps start all color0, so any pixel the pattern does not reach, including everything
  // past row 20 or past a row's end, is see-through.
  bitmap.fill(Qt::color0);
  mask.fill(Qt::color0);
  QPainter pb(&bitmap), pm(&mask);
  int row = 0;
  for (const char* line : kHand) {
    for (int x = 0; line[x] != '\0'; ++x) {
      // Blanks leave the mask off, so those pixels are see-through.
      if (line[x] == ' ') continue;
      // The mask marks a pixel as drawn, and the bitmap picks its colour: color1 gives black for
      // '#' and color0 gives white for '.'.
      pm.setPen(Qt::color1);
      pm.drawPoint(x, row);
      pb.setPen(line[x] == '#' ? Qt::color1 : Qt::color0);
      pb.drawPoint(x, row);
    }
    ++row;
  }
  // Painting has to be finished on both bitmaps before QCursor takes them.
  pb.end();
  pm.end();
  // The hot spot is (5, 0), where the first row's '#' starts at the top of the finger.
  return QCursor(bitmap, mask, 5, 0);
}

}  // namespace lange::ui::qt
