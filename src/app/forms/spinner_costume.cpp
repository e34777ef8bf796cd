#include "app/forms/spinner_costume.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "common/context.h"

namespace lumora::app {
namespace {

// The small round badge in the theme colour before the field's text.
class Badge : public QWidget {
 public:
  explicit Badge(QColor c) : color_(c) { setFixedSize(14, 14); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
  }

 private:
  QColor color_;
};

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

SpinnerCostume::SpinnerCostume(Context& ctx, const QString& data, const QString& value, const QString&,
                               const QString&, PickAction onChanged, QWidget* parent)
    : QWidget(parent), ctx_(ctx), data_(data), value_(value), onChanged_(std::move(onChanged)) {
  setObjectName("SpinnerCostume");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  if (ctx_.formSlots.getSpinnertxt(kSlot).empty()) ctx_.formSlots.setSpinnertxt(kSlot, value_.toStdString());
  setValue();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(14);
  row->addWidget(new Badge(themeColor(ctx)));
  text_ = new QLabel;
  text_->setObjectName("spinnerCostumeText");
  text_->setFont(sizedFont(ctx.setting_size.font_sedang));
  row->addWidget(text_, 1);
  redraw();
}

void SpinnerCostume::setValue() { picked_ = forms::pickedByKeys(data_.toStdString(), value_.toStdString()); }

QString SpinnerCostume::fieldText() const { return text_->text(); }

void SpinnerCostume::redraw() {
  text_->setText(picked_.empty() ? QStringLiteral("No Item Selected")
                                 : QStringLiteral("Item Selected (%1 Item)").arg(picked_.size()));
}

std::vector<forms::UserModel> SpinnerCostume::getData(const QString& search) const {
  return forms::searchItems(data_.toStdString(), search.toStdString());
}

void SpinnerCostume::confirm(const std::vector<forms::UserModel>& picked) {
  picked_ = picked;
  if (onChanged_) {
    guarded(ctx_, "item picker", [&] { onChanged_(picked); });
  } else {
    value_ = qs(forms::pickedKeys(picked));
    ctx_.formSlots.setSpinnertxt(kSlot, value_.toStdString());
  }
  redraw();
}

SpinnerCostumeDialog* SpinnerCostume::open() {
  DialogHost* host = dialogHostOf(this);
  if (!host) return nullptr;
  auto* dialog = new SpinnerCostumeDialog(ctx_, this, picked_);
  host->open(dialog, true);
  dialog->searchBox()->setFocus();
  return dialog;
}

void SpinnerCostume::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) open();
}

void SpinnerCostume::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    open();
    return;
  }
  QWidget::keyPressEvent(e);
}

SpinnerCostumeDialog::SpinnerCostumeDialog(Context& ctx, SpinnerCostume* owner, std::vector<forms::UserModel> pending)
    : ctx_(ctx), owner_(owner), pending_(std::move(pending)) {
  setObjectName("spinnerCostumeDialog");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#spinnerCostumeDialog { background: white; border-radius: 8px; }");
  setFixedWidth(500);
  setMaximumHeight(600);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(12, 12, 12, 8);
  col->setSpacing(8);
  search_ = new QLineEdit;
  search_->setObjectName("itemSearch");
  search_->setPlaceholderText("Search");
  search_->setFont(sizedFont(ctx.setting_size.font_sedang));
  search_->setClearButtonEnabled(true);
  search_->setStyleSheet("QLineEdit { border: 1px solid #c7ccd4; border-radius: 8px; padding: 6px 8px; }");
  col->addWidget(search_);
  auto* scroll = new QScrollArea;
  scroll->setObjectName("itemScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inner = new QWidget;
  inner->setObjectName("itemRows");
  rows_ = new QVBoxLayout(inner);
  rows_->setContentsMargins(2, 2, 2, 2);
  rows_->setSpacing(4);
  rows_->addStretch();
  scroll->setWidget(inner);
  col->addWidget(scroll, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  ok_ = new QPushButton("OK");
  ok_->setObjectName("itemOk");
  ok_->setCursor(Qt::PointingHandCursor);
  ok_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                    " padding: 8px 24px; font-weight: bold; }")
                         .arg(themeColor(ctx).name()));
  bottom->addWidget(ok_);
  col->addLayout(bottom);
  connect(search_, &QLineEdit::textChanged, this, &SpinnerCostumeDialog::fill);
  connect(ok_, &QPushButton::clicked, this, [this] {
    auto picked = pending_;
    QPointer<SpinnerCostume> owner = owner_;
    popDialog(this);
    if (owner) owner->confirm(picked);
  });
  fill("");
}

std::vector<QCheckBox*> SpinnerCostumeDialog::shownChecks() const {
  std::vector<QCheckBox*> out;
  for (const auto& r : shown_) out.push_back(r.check);
  return out;
}

void SpinnerCostumeDialog::fill(const QString& search) {
  for (auto& r : shown_) r.box->deleteLater();
  shown_.clear();
  if (!owner_) return;
  const QString host = QString::fromStdString(ctx_.options().imageHost);
  for (const auto& record : owner_->getData(search)) {
    auto* box = new QFrame;
    box->setObjectName("itemRow");
    box->setAttribute(Qt::WA_StyledBackground);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(8, 6, 8, 6);
    h->setSpacing(10);
    auto* check = new QCheckBox;
    check->setObjectName("itemCheck");
    check->setCursor(Qt::PointingHandCursor);
    h->addWidget(check);
    h->addWidget(ImageUrl(host + qs(record.image), 44, 44, "ada"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(qs(record.judul) + " " + qs(record.item));
    title->setObjectName("itemTitle");
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(sizedFont(ctx_.setting_size.font_sedang));
    auto* price = new QLabel(qs(record.isi));
    price->setObjectName("itemPrice");
    price->setTextFormat(Qt::PlainText);
    price->setFont(sizedFont(ctx_.setting_size.font_kecil));
    price->setStyleSheet("color: #5f6b7a;");
    texts->addWidget(title);
    texts->addWidget(price);
    h->addLayout(texts, 1);
    rows_->insertWidget(rows_->count() - 1, box);
    connect(check, &QCheckBox::clicked, this, [this, record](bool ticked) {
      forms::togglePicked(pending_, record, ticked);
      restyle();
    });
    shown_.push_back({box, check, record});
  }
  restyle();
}

void SpinnerCostumeDialog::restyle() {
  const QString theme = themeColor(ctx_).name();
  QColor light = themeColor(ctx_);
  light.setAlpha(28);
  for (auto& r : shown_) {
    bool on = std::any_of(pending_.begin(), pending_.end(), [&](const auto& p) { return p.isEqual(r.record); });
    r.check->setChecked(on);
    r.box->setStyleSheet(on ? QStringLiteral("#itemRow { background: %1; border: 1px solid %2; border-radius: 5px; }")
                                  .arg(light.name(QColor::HexArgb), theme)
                            : QStringLiteral("#itemRow { background: white; border: 1px solid transparent; }"));
  }
}

void SpinnerCostumeDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    popDialog(this);
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
