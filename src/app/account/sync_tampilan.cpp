/*
 * Asks before fetching the layout again; the one-shot timer that starts the guarded download
 * belongs to the calling widget, so if that widget is destroyed during the delay, nothing is sent.
 */
#include "app/account/sync_tampilan.h"

#include <QPointer>
#include <QTimer>

#include "account/login.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "common/context.h"

namespace lumora::app {

void SyncTampilanAplikasi(Context& ctx, QWidget* context) {
  QPointer<QWidget> where(context);
  showAlertDialogProses(context, "Yakin Untuk Sync Tampilan Aplikasi ?", [&ctx, where] {
    if (!where) return;
    popDialog(where);
    // The question has closed before the wait dialog opens.
    QTimer::singleShot(kSyncDelayMs, where, [&ctx] { guarded(ctx, "sync tampilan", [&] { account::setgetDashboardupdate(ctx); }); });
  });
}

}  // namespace lumora::app
