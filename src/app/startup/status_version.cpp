/*
 * Decides whether the user is offered an update and, once they agree, whether the download address
 * may be opened. setStatusVersion has updateAddressAllowed judge the address before the question
 * appears, and the answer's callback keeps both the address and that verdict. The queue of unsent
 * changes is read only after the user agrees, because it can change while the question is open.
 */
#include "app/startup/status_version.h"

#include <arpa/inet.h>

#include <QPointer>
#include <QUrl>

#include "account/logout.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/router/set_action.h"
#include "build_config.h"
#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "startup/startup.h"

namespace lumora::app {
namespace {

// This machine by name, or an address of it: 127.0.0.0/8, ::1, or 127.x.x.x written as IPv6.
bool isLoopback(const QString& host) {
  if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
  QByteArray text = host.toLatin1();
  in_addr v4{};
  if (inet_pton(AF_INET, text.constData(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  if (const qsizetype scope = text.indexOf('%'); scope >= 0) text.truncate(scope);  // IPv6 "%interface"
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.constData(), &v6) != 1) return false;
  return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

bool queueHoldsAnyRow(Context& ctx) {
  // A count without grouping yields one row even for an empty table, so [0] is there to read.
  return db::selectSqlite(ctx.db(), "m_resubmit", "count(*) n")[0]["n"].get<int64_t>() > 0;
}

}  // namespace

bool updateAddressAllowed(const Context& ctx, const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
  const QString updateHost = QString::fromUtf8(build::kUpdateHost);
  if (url.scheme() == "https" && !updateHost.isEmpty() && url.host().compare(updateHost, Qt::CaseInsensitive) == 0)
    return true;
  const QUrl api(QString::fromStdString(ctx.options().apiBase));
  // Missing ports are filled in by scheme before the comparison, so an http address without a port
  // equals one that names port 80.
  return isLoopback(url.host()) && url.scheme() == api.scheme() && url.host() == api.host() &&
         url.port(url.scheme() == "https" ? 443 : 80) == api.port(api.scheme() == "https" ? 443 : 80);
}

bool setStatusVersion(Context& ctx, QWidget* context) {
  if (startup::isCurrentVersion(ctx)) return true;
  const QString address = QString::fromStdString(ctx.akun.versi_url);
  const bool allowed = updateAddressAllowed(ctx, address);
  QPointer<QWidget> where(context);
  showAlertDialogProses(
      context, QString::fromStdString(startup::updateQuestion(ctx)),
      [&ctx, where, address, allowed] {
        if (!where) return;
        popDialog(where);
        guarded(ctx, "update offer", [&] {
          if (queueHoldsAnyRow(ctx)) {
            ctx.ui().toast(account::kMasihAdaResubmit);
          } else if (!allowed) {
            logLine("update address refused");
            ctx.ui().toast(kAlamatUpdateTidakValid);
          } else if (!openUrl(address)) {
            logLine("update address could not be opened");
          }
        });
      },
      allowed ? address : QString());  // where it leads, shown before anything opens
  return false;
}

}  // namespace lumora::app
