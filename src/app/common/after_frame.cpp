#include "app/common/after_frame.h"

#include <QCoreApplication>
#include <QEvent>

namespace lumora::app {
namespace {

QEvent::Type callKind() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

}  // namespace

AfterFrameCall::AfterFrameCall(std::function<void()> call, QObject* parent) : QObject(parent), call_(std::move(call)) {}

void AfterFrameCall::post() { QCoreApplication::postEvent(this, new QEvent(callKind()), kBehindRepaint); }

bool AfterFrameCall::event(QEvent* e) {
  if (e->type() != callKind()) return QObject::event(e);
  if (call_) call_();
  return true;
}

void deleteAfterFrame(QObject* o) {
  // A child of o: gone with it should o go first.
  if (o) (new AfterFrameCall([o] { o->deleteLater(); }, o))->post();
}
}  // namespace lumora::app
