#pragma once
// The devserver's HTTP server: cpp-httplib's, with what one on a network needs around each
// connection. A whole request must arrive within a time bound (a client that trickles its head a
// line at a time is cut off however often it sends), its head and its size are bounded, a
// connection ends after an answer that says "Connection: close" (a refused request's body is never
// taken for a request or kept), and every connection gets a thread of its own up to a bound, so slow
// clients do not hold the threads that others are served by.
#include <httplib.h>

#include <cstddef>

namespace lumora::devserver {

struct ServerLimits {
  int requestSeconds = 10;  // a whole request (head and body) arrives within this
  int readSeconds = 5;      // nothing arrives for this long: the connection ends
  size_t maxHeadBytes = 64 * 1024;
  size_t maxBodyBytes = 16 * 1024 * 1024;
  size_t maxThreads = 256;  // connections served at once; more wait for a free thread
};

class BoundedServer : public httplib::Server {
 public:
  // Before the server listens.
  void setLimits(const ServerLimits& limits);
  // Once bound: lets many connections wait to be accepted (the library's queue of five drops a burst of
  // them, and each dropped one waits a second to try again).
  void widenBacklog();

 private:
  bool process_and_close_socket(socket_t sock) override;

  ServerLimits limits_;
};

}  // namespace lumora::devserver
