#pragma once
#include <memory>

#include "net/transport.h"

namespace lumora::net {

// Blocking HTTP over libcurl: certificates verified, no time-out, no proxy, no redirects
// (a redirect would carry the token to another host). Safe to call from several threads;
// finished handles are kept so later requests reuse their connections.
class CurlTransport final : public Transport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  HttpResponse send(const HttpRequest& request) override;

 private:
  struct Pool;
  std::unique_ptr<Pool> pool_;
};

}  // namespace lumora::net
