#include "app/net/threaded_transport.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <thread>

namespace lumora::app {
namespace {

struct Pending {
  std::mutex mutex;
  bool done = false;
  net::HttpResponse response;
  QEventLoop* loop = nullptr;  // set only while the caller waits in it
};

}  // namespace

ThreadedTransport::ThreadedTransport(std::shared_ptr<net::Transport> inner, net::Timeouts timeouts, int graceMs)
    : inner_(std::move(inner)),
      deadlineMs_(static_cast<int>(
          std::clamp<long>(timeouts.connectMs + timeouts.requestMs + graceMs, 1, 24L * 3600 * 1000))) {}

net::HttpResponse ThreadedTransport::send(const net::HttpRequest& request) {
  auto pending = std::make_shared<Pending>();
  std::thread worker([inner = inner_, request, pending] {
    net::HttpResponse response;
    try {
      response = inner->send(request);
    } catch (...) {
      // An error on the worker would end the process: it is a request without an answer.
    }
    std::lock_guard lock(pending->mutex);
    pending->response = std::move(response);
    pending->done = true;
    if (pending->loop) QMetaObject::invokeMethod(pending->loop, &QEventLoop::quit, Qt::QueuedConnection);
  });

  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  bool wait = false;
  {
    std::lock_guard lock(pending->mutex);
    wait = !pending->done;
    if (wait) pending->loop = &loop;
  }
  if (wait) {
    deadline.start(deadlineMs_);
    loop.exec();
  }
  std::lock_guard lock(pending->mutex);
  pending->loop = nullptr;
  if (pending->done) {
    worker.join();
    return std::move(pending->response);
  }
  // Past the deadline, or the application is quitting: the request ends here without an answer and
  // the worker finishes on its own (it holds all it uses).
  worker.detach();
  return {};
}

}  // namespace lumora::app
