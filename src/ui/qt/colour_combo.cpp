// The usual colours by name, and the colour chooser behind the last entry.
#include "ui/qt/colour_combo.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace lange::ui::qt {

ColourCombo::ColourCombo(QWidget* parent) : QComboBox(parent) {
  static const struct {
    const char* name;
    QRgb rgb;
  } kColours[] = {{"黑色", 0x000000}, {"白色", 0xFFFFFF},   {"红色", 0xFF0000}, {"绿色", 0x00FF00},
                  {"蓝色", 0x0000FF}, {"黄色", 0xFFFF00},   {"青色", 0x00FFFF}, {"品红", 0xFF00FF},
                  {"灰色", 0x808080}, {"银色", 0xC0C0C0},   {"深红", 0x800000}, {"深绿", 0x008000},
                  {"深蓝", 0x000080}, {"橄榄色", 0x808000}, {"蓝绿", 0x008080}, {"紫色", 0x800080}};
  // Each usual colour gets a swatch and its colour as item data. The last entry has no data, and
  // that is how Pick knows it opens the chooser.
  for (const auto& colour : kColours) {
    addItem(QString::fromUtf8(colour.name));
    SetSwatch(count() - 1, QColor(colour.rgb));
  }
  addItem(QString::fromUtf8("其他颜色…"));
  SetColour(Qt::black);
  connect(this, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { Pick(index); });
}

QColor ColourCombo::Colour() const { return shown_; }

void ColourCombo::SetColour(const QColor& colour) {
  shown_ = colour;
  // findData matches the stored colours. An unknown colour gets a #rrggbb entry just before the
  // chooser entry: with 17 entries it goes in at 16, the count becomes 18, and 18 - 2 is 16.
  int found = findData(colour);
  if (found < 0) {
    insertItem(count() - 1, QString("#%1").arg(colour.rgb() & 0xFFFFFF, 6, 16, QChar('0')));
    found = count() - 2;
    SetSwatch(found, colour);
  }
  setCurrentIndex(found);
}

void ColourCombo::Pick(int index) {
  QColor colour = itemData(index).value<QColor>();
  if (!colour.isValid()) {
    // getColor runs its own event loop, so the combo may be destroyed before it returns; the
    // QPointer then reads null.
    QPointer<ColourCombo> self = this;
    colour = QColorDialog::getColor(shown_, window());
    // The window may have gone while the chooser was up.
    if (!self) return;
    // A cancelled chooser leaves the colour as it was, the entry too.
    if (!colour.isValid()) {
      // Moves the current entry off the chooser entry and back to the shown colour.
      SetColour(shown_);
      return;
    }
  }
  SetColour(colour);
  if (onPicked) onPicked(colour);
}

void ColourCombo::SetSwatch(int index, const QColor& colour) {
  // A 16 by 12 swatch with a one-pixel outline. The item data set here is what SetColour finds and
  // what Pick reads.
  QPixmap swatch(16, 12);
  swatch.fill(colour);
  QPainter(&swatch).drawRect(0, 0, 15, 11);
  setItemIcon(index, QIcon(swatch));
  setItemData(index, colour);
}

}  // namespace lange::ui::qt
