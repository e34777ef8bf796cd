#include "app/common/after_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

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
  if (!o) return;
  (new AfterFrameCall([o] {
     // Qt repaints the spot a child widget held in its window as the child goes, hidden or not: a
     // hidden page given no spot first goes without asking for a frame that would change no pixel.
     if (auto* w = qobject_cast<QWidget*>(o); w && w->isHidden() && !w->isWindow()) w->setGeometry(QRect());
     o->deleteLater();
   }, o))->post();
}
}  // namespace lumora::app
