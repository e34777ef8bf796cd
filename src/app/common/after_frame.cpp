#include "app/common/after_frame.h"

#include <QCoreApplication>
#include <QEvent>

namespace lumora::app {
namespace {

// A child of the object to let go: its event comes behind the repaint; gone with the object should
// that go first.
class LetGoAfterFrame final : public QObject {
 public:
  explicit LetGoAfterFrame(QObject* o) : QObject(o) {
    QCoreApplication::postEvent(this, new QEvent(kind()), kBehindRepaint);
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kind()) return QObject::event(e);
    parent()->deleteLater();
    return true;
  }

 private:
  static QEvent::Type kind() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
};

}  // namespace

void deleteAfterFrame(QObject* o) {
  if (o) new LetGoAfterFrame(o);
}
}  // namespace lumora::app
