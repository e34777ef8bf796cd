#include "app/net/threaded_transport.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <mutex>

#include "app/common/after_frame.h"

namespace lumora::app {
namespace {

struct Pending {
  std::mutex mutex;
  bool done = false;
  net::HttpResponse response;
  QEventLoop* loop = nullptr;  // set only while the caller waits in it
  AfterFrameCall* told = nullptr;  // set while the caller wants to be told of the answer (whenAnswered)
  std::function<void()> tell;
};

// Called with the mutex held. Behind the window's pending repaint: the work an answer starts (its
// writes, the next request) never holds back a frame already asked for.
void tellLater(const std::shared_ptr<Pending>& pending) { pending->told->post(); }

}  // namespace

ThreadedTransport::ThreadedTransport(std::shared_ptr<net::Transport> inner, net::Timeouts timeouts, int graceMs)
    : inner_(std::move(inner)),
      deadlineMs_(static_cast<int>(
          std::clamp<long>(timeouts.connectMs + timeouts.requestMs + graceMs, 1, 24L * 3600 * 1000))),
      workers_(std::make_shared<net::Workers>()) {}

namespace {

class ThreadedResponse final : public net::PendingResponse {
 public:
  ThreadedResponse(net::Workers& workers, std::shared_ptr<net::Transport> inner, const net::HttpRequest& request,
                   int deadlineMs)
      : pending_(std::make_shared<Pending>()), deadlineMs_(deadlineMs) {
    workers.run([inner = std::move(inner), request, pending = pending_] {
      net::HttpResponse response;
      try {
        response = inner->send(request);
      } catch (...) {
        // An error on the worker would end the process: it is a request without an answer.
      }
      if (request.arrived) request.arrived(response);
      std::lock_guard lock(pending->mutex);
      pending->response = std::move(response);
      pending->done = true;
      if (pending->loop) QMetaObject::invokeMethod(pending->loop, &QEventLoop::quit, Qt::QueuedConnection);
      if (pending->told) tellLater(pending);
    });
  }
  // The worker holds all it uses: let go unanswered, it finishes alone (and tells no one).
  ~ThreadedResponse() override {
    std::lock_guard lock(pending_->mutex);
    // A call already on its way finds it gone; deleted later, as its call may be the one running now.
    if (pending_->told) pending_->told->deleteLater();
    pending_->told = nullptr;
  }

  bool whenAnswered(std::function<void()> done) override {
    std::lock_guard lock(pending_->mutex);
    if (pending_->told) return false;  // asked once only
    // Lives on this (the interface) thread; runs what the caller asked for, unless the response was
    // let go meanwhile.
    pending_->told = new AfterFrameCall([pending = pending_] {
      std::function<void()> tell;
      {
        std::lock_guard lock(pending->mutex);
        if (!pending->told) return;
        tell = std::move(pending->tell);
      }
      if (tell) tell();
    });
    pending_->tell = std::move(done);
    if (pending_->done) tellLater(pending_);
    return true;
  }

  net::HttpResponse wait() override {
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool wait = false;
    {
      std::lock_guard lock(pending_->mutex);
      wait = !pending_->done;
      if (wait) pending_->loop = &loop;
    }
    if (wait) {
      deadline.start(deadlineMs_);
      loop.exec();
    }
    std::lock_guard lock(pending_->mutex);
    pending_->loop = nullptr;
    if (pending_->done) return std::move(pending_->response);
    // Past the deadline, or the application is quitting: the request ends here without an answer and
    // the worker finishes on its own.
    return {};
  }

 private:
  std::shared_ptr<Pending> pending_;
  int deadlineMs_;
};

}  // namespace

net::HttpResponse ThreadedTransport::send(const net::HttpRequest& request) { return start(request)->wait(); }

std::unique_ptr<net::PendingResponse> ThreadedTransport::start(const net::HttpRequest& request) {
  return std::make_unique<ThreadedResponse>(*workers_, inner_, request, deadlineMs_);
}

}  // namespace lumora::app
