/*
 * Lists the font-size steps and applies a tapped one at once. The constructor reads the stored
 * offset before it draws the rows, since the row whose step equals offset_ is highlighted. A tap
 * runs setUkuran, which stores the step, restyles the window and then has the whole list rebuilt,
 * because the sizes shown in the rows depend on the shared sizes.
 */
#include "app/profile/setting_ukuran.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/profile/settings_widgets.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "profile/appearance.h"

namespace lumora::app {

UkuranTulisan::UkuranTulisan(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  auto* col = settingsColumn(this, "UkuranTulisan");
  col->addWidget(ColorBarr3(ctx, "SETTING UKURAN TULISAN"));
  auto* body = new QWidget;
  body->setObjectName("ukuranList");
  list_ = new QVBoxLayout(body);
  list_->setContentsMargins(0, 6, 0, 6);
  list_->setSpacing(0);
  auto* scroll = settingsScroll(body);
  col->addWidget(scroll, 1);
  guarded(ctx_, "setAmbilData", [&] { offset_ = profile::setAmbilData(ctx_); });
  getDataSettingTulisan();
}

// Finds the row by its object name, so the result is good just until the next rebuild replaces the
// rows.
QWidget* UkuranTulisan::row(int i) const { return shownChild(this, "ukuran_" + QString::number(i)); }

void UkuranTulisan::getDataSettingTulisan() {
  // The rebuild deletes the focused row, so its index is noted first and the focus given to its
  // successor; without this a keyboard user would lose the place after each choice.
  const QWidget* focused = focusWidget();
  int focusedRow = -1;
  for (int i = 0; i < 5; ++i)
    if (focused && focused == row(i)) focusedRow = i;
  clearLayout(list_);
  QPointer<UkuranTulisan> self(this);
  const auto& steps = profile::fontSteps();
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    const auto& s = steps[i];
    // Each row shows its own size: the shared sizes (which hold the current offset) plus the step's.
    list_->addWidget(settingRow(ctx_, "ukuran_" + QString::number(i), "format_size", s.title, s.isi,
                                [self, i] {
                                  if (self) self->setUkuran(i);
                                },
                                ctx_.setting_size.font_sedang + s.offset, ctx_.setting_size.font_kecil + s.offset,
                                s.offset == offset_));
  }
  list_->addStretch();
  if (focusedRow >= 0 && row(focusedRow)) row(focusedRow)->setFocus();
}

void UkuranTulisan::setUkuran(int i) {
  // The index is not checked here, so it must be one of a drawn row.
  const double offset = profile::fontSteps()[i].offset;
  bool saved = false;
  guarded(ctx_, "ukuran tulisan", [&] { saved = profile::setFontStep(ctx_, offset); });
  if (!saved) return;
  // Copied from the step itself, so the exact comparison of doubles that picks the highlighted row
  // holds.
  offset_ = offset;
  applyAppearance(ctx_, this);
  // Drawn again once the tap has returned: the tapped row is among those replaced.
  QPointer<UkuranTulisan> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->getDataSettingTulisan();
  });
}

}  // namespace lumora::app
