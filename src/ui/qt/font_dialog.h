// The font dialog: face, style, size, underline, strikeout and text colour.
#pragma once

#include <QDialog>

#include "ui/types.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace lange::ui::qt {

class ColourCombo;

// Every face offers the four styles: where a face has no bold or italic of its own, the
// renderer slants or thickens the regular one. Sizes are in points, as users know them; the
// chosen font comes back with its height in pixels, as the forms give fonts.
class FontDialog : public QDialog {
 public:
  explicit FontDialog(QWidget* parent = nullptr);

  FontSpec ChosenFont() const;  // face in GBK, as a form names it
  Rgb ChosenColour() const;

 private:
  QFont Chosen() const;
  int ChosenPoints() const;
  void ShowSample();

  QListWidget* faces_;
  QListWidget* styles_;
  QLineEdit* sizeEdit_;
  QListWidget* sizes_;
  QCheckBox* strikeout_;
  QCheckBox* underline_;
  ColourCombo* colour_;
  QLabel* sample_;
};

}  // namespace lange::ui::qt
