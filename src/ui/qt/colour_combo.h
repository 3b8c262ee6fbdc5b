// A drop-down of the usual colours that reaches any other colour through the colour chooser.
#pragma once

#include <QColor>
#include <QComboBox>
#include <functional>

namespace lange::ui::qt {

class ColourCombo : public QComboBox {
 public:
  explicit ColourCombo(QWidget* parent = nullptr);

  QColor Colour() const;
  // Shows the colour; one that is not among the usual ones gets an entry of its own.
  void SetColour(const QColor& colour);

  // Called with each colour the user picks, after it is shown.
  std::function<void(const QColor&)> onPicked;

 private:
  void Pick(int index);
  void SetSwatch(int index, const QColor& colour);

  QColor shown_;
};

}  // namespace lange::ui::qt
