#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lumora::net {

struct HttpResponse {
  int status = 0;  // 0: no answer (refused, unreachable, broken connection)
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;  // raw bytes as received
};

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::map<std::string, std::string> headers;
  std::string body;
  // For a started request: run once with its answer where the answer arrives (the request's own
  // thread, for a transport that runs it on one), before wait() hands the answer over. Work on the
  // answer alone, that may overlap the caller's; it must not throw.
  std::function<void(const HttpResponse&)> arrived;
};

// How long a request may take: to connect, and as a whole (answer included). A request that runs
// out of either ends without an answer.
struct Timeouts {
  long connectMs = 10000;
  long requestMs = 30000;
  // The build settings (LUMORA_CONNECT_TIMEOUT_MS, LUMORA_REQUEST_TIMEOUT_MS).
  static Timeouts fromBuild();
};

// A request under way; wait() gives its answer, once, after the request's arrived (if any) ran with it.
// Let go unanswered, the request is dropped.
class PendingResponse {
 public:
  virtual ~PendingResponse() = default;
  virtual HttpResponse wait() = 0;
  // Asks for done to run on the interface thread, from its event loop, once wait() answers without
  // waiting; nothing runs once this is let go. False when the request cannot tell (it answers only
  // in wait(), or the caller's thread runs no event loop): the caller waits instead.
  virtual bool whenAnswered(std::function<void()> done) {
    (void)done;
    return false;
  }
};

// Sends one request and waits for its answer. Implementations never log bodies or the token.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual HttpResponse send(const HttpRequest& request) = 0;
  // Starts a request that runs while the caller does other work (the next page of a download is
  // fetched while the current one is written). By default it is only sent at wait().
  virtual std::unique_ptr<PendingResponse> start(const HttpRequest& request);
};

}  // namespace lumora::net
