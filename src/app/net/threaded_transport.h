#pragma once
#include <memory>

#include "net/transport.h"

namespace lumora::app {

// Runs each request of an inner (blocking) transport on a worker thread while a local event loop
// keeps the window painting and answering; the caller still gets the answer in line.
class ThreadedTransport final : public net::Transport {
 public:
  explicit ThreadedTransport(std::shared_ptr<net::Transport> inner);
  net::HttpResponse send(const net::HttpRequest& request) override;

 private:
  std::shared_ptr<net::Transport> inner_;
};

}  // namespace lumora::app
