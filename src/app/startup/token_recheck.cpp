#include "app/startup/token_recheck.h"

#include <QPointer>

#include "app/common/guard.h"
#include "app/common/modules.h"
#include "common/context.h"
#include "startup/startup.h"

namespace lumora::app {

TokenRecheck::TokenRecheck(Context& ctx, QObject* parent) : QObject(parent), ctx_(ctx) {
  setObjectName("tokenRecheck");
  connect(&timer_, &QTimer::timeout, this, &TokenRecheck::tryNow);
}

void TokenRecheck::start(int intervalMs) {
  timer_.start(intervalMs);
  // The desktop's word that the network is back is listened to from the first offline start on (the
  // network module loaded then, not at every start).
  if (watching_) return;
  watching_ = true;
  modules::watchReachability(this, [this] {
    if (active()) QMetaObject::invokeMethod(this, &TokenRecheck::tryNow, Qt::QueuedConnection);
  });
}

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
