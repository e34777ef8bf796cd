#pragma once
#include <atomic>
#include <cstddef>
#include <memory>

#include "net/transport.h"

namespace lumora::net {

class Workers;

// Blocking HTTP over libcurl: certificates verified, connect and whole-request time-outs, no proxy,
// no redirects (a redirect would carry the token to another host). Safe to call from several threads;
// finished handles are kept so later requests reuse their connections.
class CurlTransport final : public Transport {
 public:
  explicit CurlTransport(Timeouts timeouts = Timeouts::fromBuild());
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  HttpResponse send(const HttpRequest& request) override;
  // Runs the request on a thread of its own (kept for later requests); a request let go unanswered
  // is waited for.
  std::unique_ptr<PendingResponse> start(const HttpRequest& request) override;

  // Connections opened so far (a connection kept alive serves the later requests to its host).
  long connectionsOpened() const { return connections_; }

  // Answers larger than this (counted after decompression) are dropped as no answer; the default
  // is the build setting LUMORA_MAX_ANSWER_BYTES.
  void setMaxAnswerBytes(size_t bytes) { maxAnswerBytes_ = bytes; }

 private:
  struct Pool;
  std::unique_ptr<Pool> pool_;
  std::unique_ptr<Workers> workers_;
  Timeouts timeouts_;
  size_t maxAnswerBytes_;
  std::atomic<long> connections_{0};
};

}  // namespace lumora::net
