/*
 * Shows a progress ring, then replaces it with one row for each kind that profile::getResetKinds
 * returns. A tap asks a question naming the kind, and a confirmation hands its id and title to
 * profile::setSimpan. The list is not read again after a reset.
 */
#include "app/profile/setting_reset.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/progress.h"
#include "app/profile/settings_widgets.h"
#include "common/context.h"

namespace lumora::app {

ResetSetting::ResetSetting(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  auto* col = settingsColumn(this, "ResetSetting");
  col->addWidget(ColorBarr3(ctx, "RESET TRANSAKSI"));
  auto* body = new QWidget;
  body->setObjectName("resetList");
  list_ = new QVBoxLayout(body);
  list_->setContentsMargins(0, 6, 0, 6);
  list_->setSpacing(0);
  list_->addWidget(new CircularProgress);
  auto* scroll = settingsScroll(body);
  col->addWidget(scroll, 1);
  QPointer<ResetSetting> self(this);
  // Loading starts from the event loop, after the constructor has returned, so a caller has time
  // to connect to kindsLoaded.
  QTimer::singleShot(0, this, [self] {
    if (self) self->getDataSetting();
  });
}

QWidget* ResetSetting::row(const QString& id) const { return shownChild(this, "reset_" + id); }

void ResetSetting::getDataSetting() {
  guarded(ctx_, "getDataSetting", [&] { kinds_ = profile::getResetKinds(ctx_); });
  // Set even when the read brought no kinds: loaded() tells that the attempt is over, not that
  // there are rows.
  loaded_ = true;
  // Also takes out the progress ring the constructor put in.
  clearLayout(list_);
  QPointer<ResetSetting> self(this);
  for (const auto& k : kinds_)
    list_->addWidget(settingRow(ctx_, "reset_" + QString::fromStdString(k.id), "menu_book",
                                QString::fromStdString(k.title), "",
                                [self, k] {
                                  if (self) self->tap(k);
                                },
                                ctx_.setting_size.font_sedang, ctx_.setting_size.font_kecil));
  list_->addStretch();
  emit kindsLoaded();
}

void ResetSetting::tap(const profile::KindEntry& kind) {
  QPointer<ResetSetting> self(this);
  const QString question = "Yakin Untuk Reset Transaksi ?, Semua Data Transaksi " + QString::fromStdString(kind.title) +
                           " Akan Di Hapus !";
  // The kind is captured by copy, since the answer may come after the caller's reference has
  // ended.
  showAlertDialogProses(this, question, [self, kind] {
    if (!self) return;
    popDialog(self);
    guarded(self->ctx_, "setSimpan", [&] { profile::setSimpan(self->ctx_, kind.id, kind.title); });
  });
}

}  // namespace lumora::app
