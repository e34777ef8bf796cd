/*
 * Builds one drop-down for each level of the form node and keeps them all in step with a shared
 * model. A user's choice goes to the model, which may wait for a request, and then redraw() fills
 * the boxes again from the model's options and values. The boxes hold no state of their own that
 * counts.
 */
#include "app/forms/spinner_jenjang.h"

#include <QComboBox>
#include <QPointer>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/forms/spinner.h"
#include "common/context.h"

namespace lumora::app {

// levelsOf() runs in the initializer list, so data it rejects by throwing stops the construction
// before any widget is made.
Spinner_jenjang::Spinner_jenjang(Context& ctx, const nlohmann::ordered_json& data, QWidget* parent)
    : QWidget(parent), ctx_(ctx),
      model_(std::make_shared<forms::SpinnerJenjangModel>(ctx, forms::SpinnerJenjangModel::levelsOf(data))) {
  setObjectName("Spinner_jenjang");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(10, model_->size() ? 6 : 0, 10, model_->size() ? 6 : 0);
  col->setSpacing(8);
  QFont bold = sizedFont(14, true);
  for (size_t i = 0; i < model_->size(); ++i) {
    auto* card = new Card(10, QColor(0xf5, 0xf7, 0xfa), true);
    card->setPadding({12, 10, 12, 10});
    auto* combo = new FlatComboBox("QComboBox { background: white; border: 1px solid #c7ccd4; border-radius: 6px; }");
    combo->setObjectName("jenjangLevel" + QString::number(i + 1));
    combo->setFixedWidth(400);
    combo->setFont(bold);
    combo->setPlaceholderText("Pilih " + QString::fromStdString(model_->level(i).label));
    // activated comes only from the user's action, so the index set in redraw() does not start
    // another choice.
    connect(combo, &QComboBox::activated, this, [this, combo, i](int index) {
      if (index >= 0) choose(i, combo->itemText(index));
    });
    card->layout()->addWidget(combo);
    static_cast<QVBoxLayout*>(card->layout())->setAlignment(combo, Qt::AlignHCenter);
    col->addWidget(card);
    combos_.push_back(combo);
  }
  if (combos_.empty()) setFixedHeight(0);
  redraw();
}

void Spinner_jenjang::choose(size_t level, const QString& text) {
  // The model outlives this call even when the screen closes while the request waits.
  auto model = model_;
  QPointer<Spinner_jenjang> self(this);
  forms::SpinnerJenjangModel::Result result{forms::SpinnerJenjangModel::Outcome::shown, ""};
  if (!guarded(ctx_, "cascading choice", [&] { result = model->choose(level, text.toStdString()); })) return;
  // The widget may have been destroyed while the request waited, so no member may be touched
  // before this test.
  if (!self) return;
  if (result.outcome == forms::SpinnerJenjangModel::Outcome::failed) showAlertButton(this, QString::fromStdString(result.message));
  // Also after a failure: the box already shows the clicked text and has to go back to the model's
  // value.
  redraw();
}

void Spinner_jenjang::redraw() {
  for (size_t i = 0; i < combos_.size(); ++i) {
    QComboBox* combo = combos_[i];
    // Clearing and refilling would otherwise send index changes for states that last only a
    // moment.
    QSignalBlocker block(combo);
    combo->clear();
    for (const auto& option : model_->options(i)) combo->addItem(QString::fromStdString(option));
    // No choice (the empty text) shows the hint, as does a value that is none of the entries.
    const QString value = QString::fromStdString(model_->value(i));
    combo->setCurrentIndex(value.isEmpty() ? -1 : combo->findText(value, Qt::MatchExactly));
  }
}

}  // namespace lumora::app
