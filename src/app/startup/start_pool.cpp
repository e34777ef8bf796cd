#include "app/startup/start_pool.h"

#include <QEvent>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

namespace lumora::app {

StartPool::StartPool(QWidget* window) : window_(window), threads_(QThreadPool::globalInstance()->maxThreadCount()) {
  QThreadPool::globalInstance()->setMaxThreadCount(1);
}

StartPool::~StartPool() { restore(); }

void StartPool::releaseAfterNextPaint() {
  if (held_) window_->installEventFilter(this);
}

bool StartPool::eventFilter(QObject*, QEvent* e) {
  // The window paints on the update request it is sent; the threads come back once it is handled.
  if (e->type() == QEvent::UpdateRequest) {
    window_->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] { restore(); });
  }
  return false;
}

void StartPool::restore() {
  if (!held_) return;
  held_ = false;
  QThreadPool::globalInstance()->setMaxThreadCount(threads_);
}

}  // namespace lumora::app
