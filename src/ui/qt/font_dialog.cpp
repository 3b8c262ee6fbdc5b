// The font dialog behind the editor's 字体 command.
#include "ui/qt/font_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "ui/qt/colour_combo.h"
#include "ui/qt/fonts.h"

namespace lange::ui::qt {
namespace {

// Row order matters: Chosen reads rows 1 and 3 as italic and rows 2 and 3 as bold.
const char* const kStyles[] = {"常规", "斜体", "粗体", "粗斜体"};
// The sizes offered in the list; the edit box also accepts any whole size from 1 to 999.
const int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The default font's 12 pixels.
const int kStartPoints = 9;

// The mnemonic in the caption moves the focus to buddy.
QLabel* Caption(const char* utf8, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(utf8), parent);
  label->setBuddy(buddy);
  return label;
}

// Takes the first exact match; when nothing matches, the current item is left as it was.
void SelectText(QListWidget* list, const QString& text) {
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  if (!found.isEmpty()) list->setCurrentItem(found.front());
}

}  // namespace

FontDialog::FontDialog(QWidget* parent)
    : QDialog(parent),
      faces_(new QListWidget(this)),
      styles_(new QListWidget(this)),
      sizeEdit_(new QLineEdit(this)),
      sizes_(new QListWidget(this)),
      strikeout_(new QCheckBox(QString::fromUtf8("删除线(&K)"), this)),
      underline_(new QCheckBox(QString::fromUtf8("下划线(&U)"), this)),
      colour_(new ColourCombo(this)),
      sample_(new QLabel(this)) {
  setWindowTitle(QString::fromUtf8("字体"));
  faces_->setObjectName(QStringLiteral("字体列表"));
  styles_->setObjectName(QStringLiteral("字形列表"));
  sizeEdit_->setObjectName(QStringLiteral("大小"));
  sizes_->setObjectName(QStringLiteral("大小列表"));
  strikeout_->setObjectName(QStringLiteral("删除线"));
  underline_->setObjectName(QStringLiteral("下划线"));
  colour_->setObjectName(QStringLiteral("颜色"));
  sample_->setObjectName(QStringLiteral("示例"));

  // Every installed family is listed, so the chosen face may be any of them, not just the mapped
  // faces.
  faces_->addItems(QFontDatabase::families());
  for (const char* style : kStyles) styles_->addItem(QString::fromUtf8(style));
  for (int points : kPointSizes) sizes_->addItem(QString::number(points));
  // The validator limits typed text to integers from 1 to 999, but the edit can still be empty
  // while typing, which ChosenPoints covers.
  sizeEdit_->setValidator(new QIntValidator(1, 999, sizeEdit_));
  for (QListWidget* list : {faces_, styles_, sizes_}) list->setMinimumHeight(120);
  faces_->setMinimumWidth(220);
  styles_->setFixedWidth(100);
  sizes_->setFixedWidth(70);
  sizeEdit_->setFixedWidth(70);
  colour_->setMinimumWidth(110);

  auto* grid = new QGridLayout;
  grid->addWidget(Caption("字体(&F)：", faces_, this), 0, 0);
  grid->addWidget(Caption("字形(&Y)：", styles_, this), 0, 1);
  grid->addWidget(Caption("大小(&S)：", sizeEdit_, this), 0, 2);
  grid->addWidget(faces_, 1, 0, 2, 1);
  grid->addWidget(styles_, 1, 1, 2, 1);
  grid->addWidget(sizeEdit_, 1, 2);
  grid->addWidget(sizes_, 2, 2);
  grid->setColumnStretch(0, 1);

  auto* effects = new QGroupBox(QString::fromUtf8("效果"), this);
  auto* effectsLayout = new QVBoxLayout(effects);
  effectsLayout->addWidget(strikeout_);
  effectsLayout->addWidget(underline_);
  effectsLayout->addWidget(Caption("颜色(&C)：", colour_, effects));
  effectsLayout->addWidget(colour_);
  effectsLayout->addStretch();

  auto* sampleBox = new QGroupBox(QString::fromUtf8("示例"), this);
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sample_->setText(QString::fromUtf8("岚格汉字 AaBbYyZz"));
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setMinimumSize(220, 70);
  sampleLayout->addWidget(sample_);

  auto* lower = new QHBoxLayout;
  lower->addWidget(effects);
  lower->addWidget(sampleBox, 1);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(lower);
  layout->addWidget(buttons);

  // The dialog starts at the default font, whatever the text area shows.
  const QFont start = DefaultFont();
  // A font set by family alone may have an empty families list, hence the fallback to family().
  SelectText(faces_, start.families().isEmpty() ? start.family() : start.families().front());
  // If the default face is not installed, the first listed face is taken.
  if (faces_->currentRow() < 0) faces_->setCurrentRow(0);
  styles_->setCurrentRow(0);
  sizeEdit_->setText(QString::number(kStartPoints));
  SelectText(sizes_, sizeEdit_->text());

  // The list and the edit follow each other: a list pick copies its text into the edit, and an
  // edit change selects the matching row or clears the selection; the empty and equal checks stop
  // the two from echoing.
  connect(sizes_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    if (!text.isEmpty() && text != sizeEdit_->text()) sizeEdit_->setText(text);
  });
  connect(sizeEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QList<QListWidgetItem*> found = sizes_->findItems(text, Qt::MatchExactly);
    sizes_->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    ShowSample();
  });
  for (QListWidget* list : {faces_, styles_})
    connect(list, &QListWidget::currentRowChanged, this, [this] { ShowSample(); });
  for (QCheckBox* box : {strikeout_, underline_})
    connect(box, &QCheckBox::toggled, this, [this] { ShowSample(); });
  // The colour combo reports picks through this callback instead of a signal.
  colour_->onPicked = [this](const QColor&) { ShowSample(); };
  // The initial values were set before any handler was connected, so the sample is drawn here for
  // the first time.
  ShowSample();
}

int FontDialog::ChosenPoints() const {
  const int points = sizeEdit_->text().toInt();
  // An empty edit makes toInt give 0, which falls back to kStartPoints, so the size is never zero.
  return points > 0 ? points : kStartPoints;
}

QFont FontDialog::Chosen() const {
  FontSpec spec;
  // Points become pixels at 96 per inch: 9 points gives 12 pixels, and 10 gives 13.33, rounded to
  // 13.
  spec.pixelHeight = static_cast<int>(std::lround(ChosenPoints() * 96.0 / 72.0));
  // With no current style row, the regular style is used.
  const int style = std::max(0, styles_->currentRow());
  spec.italic = style == 1 || style == 3;
  spec.bold = style >= 2;
  spec.underline = underline_->isChecked();
  spec.strikeout = strikeout_->isChecked();
  QFont font = FontFor(spec);
  // The face picked in the list replaces whatever families FontFor set; with no current face,
  // FontFor's families stay.
  if (QListWidgetItem* face = faces_->currentItem()) font.setFamilies({face->text()});
  return font;
}

// SpecFor maps the Song and Kai families back to the form names and converts any other face to
// GBK.
FontSpec FontDialog::ChosenFont() const { return SpecFor(Chosen()); }

Rgb FontDialog::ChosenColour() const {
  const QColor c = colour_->Colour();
  // Only red, green and blue are kept; the alpha channel is dropped.
  return {c.red(), c.green(), c.blue()};
}

// Runs on each change of face, style, size, effects or colour; a label draws its text in the
// palette's window-text colour, so that role carries the chosen colour.
void FontDialog::ShowSample() {
  sample_->setFont(Chosen());
  QPalette palette = sample_->palette();
  palette.setColor(QPalette::WindowText, colour_->Colour());
  sample_->setPalette(palette);
}

}  // namespace lange::ui::qt
