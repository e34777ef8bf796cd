/*
 * Shows the timeline names as radio buttons and stores the chosen one after a confirmation. The
 * choice travels through form slot 1: the constructor puts the active name there, the radio group
 * works on that slot, and simpan() reads it back. After a successful save the handler given by the
 * owner decides what happens to the page.
 */
#include "app/counters/set_rental_timeline.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/text_view.h"
#include "app/counters/counter_frame.h"
#include "app/forms/check_box.h"
#include "common/context.h"
#include "counters/rental.h"

namespace lumora::app {

SetRentalTimeline::SetRentalTimeline(Context& ctx, std::function<void()> saved, QWidget* parent)
    : QWidget(parent), ctx_(ctx), saved_(std::move(saved)) {
  setObjectName("setRentalTimeline");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#setRentalTimeline { background: white; }");
  ctx_.formSlots.setResetdata();
  counters::TimelineRows rows;
  guarded(ctx_, "Timeline", [&] { rows = counters::timelineRows(ctx_); });
  // Set after the reset and before the radio group is built on slot "1", so the group starts from
  // the active name.
  ctx_.formSlots.setSpinnertxt(1, rows.active);
  QStringList names;
  for (const auto& n : rows.names) names << QString::fromStdString(n);

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(20, 20, 20, 20);
  col->setSpacing(0);
  // The group takes its options as one string: names A and B are passed as "A_!_B".
  radio_ = new RadioBottomm(ctx_, "Pilih Tampilan Timeline", "", names.join("_!_"), "1");
  col->addWidget(radio_);
  col->addWidget(Margin(20));
  simpan_ = Button(ctx_, this, "", "Simpan", [this] { simpan(); });
  simpan_->setObjectName("simpanTimelineBox");
  if (auto* b = simpan_->findChild<QPushButton*>()) {
    b->setObjectName("simpanTimeline");
    clickOnEnter(b);
  }
  col->addWidget(simpan_);
  col->addStretch();
  // The keyboard starts on the chosen option.
  for (auto* b : radio_->buttons())
    if (b->isChecked()) setFocusProxy(b);
}

void SetRentalTimeline::simpan() {
  // Read before the question is shown, so the answer applies to the choice made when "Simpan" was
  // pressed.
  const std::string choice = ctx_.formSlots.getSpinnertxt(1);
  QPointer<SetRentalTimeline> self(this);
  showAlertDialogProses(this, "Yakin Untuk Menyimpan Data ?", [self, choice] {
    if (!self) return;
    popDialog(self);
    Context& ctx = self->ctx_;
    // A failed save ends here: the page stays open and the handler is not called.
    if (!guarded(ctx, "Simpan Timeline", [&] { counters::simpanTimeline(ctx, choice); })) return;
    // The page may go with what follows: the handler is copied first.
    const auto saved = self->saved_;
    if (saved) saved();
  });
}

}  // namespace lumora::app
