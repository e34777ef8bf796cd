#pragma once
#include <memory>

#include "net/transport.h"
#include "net/workers.h"

namespace lumora::app {

// Runs each request of an inner (blocking) transport on a worker thread (kept for later requests) while a local event loop
// keeps the window painting and answering; the caller still gets the answer in line. The inner
// transport keeps its own time-outs; should it ever overrun them, the caller is let go at the
// deadline (connect + whole request + a grace period) without an answer and the worker finishes alone.
class ThreadedTransport final : public net::Transport {
 public:
  explicit ThreadedTransport(std::shared_ptr<net::Transport> inner, net::Timeouts timeouts = net::Timeouts::fromBuild(),
                             int graceMs = kGraceMs);
  net::HttpResponse send(const net::HttpRequest& request) override;
  // The request runs on its worker at once; wait() keeps the window turning as send() does. Let go
  // unanswered, the worker finishes alone.
  std::unique_ptr<net::PendingResponse> start(const net::HttpRequest& request) override;
  int deadlineMs() const { return deadlineMs_; }

  static constexpr int kGraceMs = 2000;

 private:
  std::shared_ptr<net::Transport> inner_;
  int deadlineMs_;
  std::shared_ptr<net::Workers> workers_;
};

}  // namespace lumora::app
