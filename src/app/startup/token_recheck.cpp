#include "app/startup/token_recheck.h"

#include <QNetworkInformation>
#include <QPointer>

#include "app/common/guard.h"
#include "common/context.h"
#include "startup/startup.h"

namespace lumora::app {

TokenRecheck::TokenRecheck(Context& ctx, QObject* parent) : QObject(parent), ctx_(ctx) {
  setObjectName("tokenRecheck");
  connect(&timer_, &QTimer::timeout, this, &TokenRecheck::tryNow);
  if (QNetworkInformation* info = QNetworkInformation::instance())
    connect(info, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability r) {
      if (active() && r != QNetworkInformation::Reachability::Disconnected)
        QMetaObject::invokeMethod(this, &TokenRecheck::tryNow, Qt::QueuedConnection);
    });
}

void TokenRecheck::start(int intervalMs) { timer_.start(intervalMs); }

void TokenRecheck::tryNow() {
  if (!ctx_.connection.token_unchecked) {
    stop();
    return;
  }
  // Never inside another request's wait: the next tick comes back.
  if (trying_ || ctx_.connection.requests_in_flight > 0) return;
  trying_ = true;
  QPointer<TokenRecheck> self(this);
  bool answered = false;
  guarded(ctx_, "token recheck", [&] { answered = startup::recheckToken(ctx_); });
  if (!self) return;
  trying_ = false;
  if (!answered) return;
  stop();
  emit checked();
}

}  // namespace lumora::app
