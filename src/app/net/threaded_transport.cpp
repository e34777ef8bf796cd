#include "app/net/threaded_transport.h"

#include <QEventLoop>
#include <QMetaObject>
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

ThreadedTransport::ThreadedTransport(std::shared_ptr<net::Transport> inner) : inner_(std::move(inner)) {}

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
  bool wait = false;
  {
    std::lock_guard lock(pending->mutex);
    wait = !pending->done;
    if (wait) pending->loop = &loop;
  }
  if (wait) loop.exec();
  std::lock_guard lock(pending->mutex);
  pending->loop = nullptr;
  if (pending->done) {
    worker.join();
    return std::move(pending->response);
  }
  // The application is quitting while the request still runs: let it finish on its own.
  worker.detach();
  return {};
}

}  // namespace lumora::app
