#pragma once
// Plain sockets for the tests of hostile traffic: a server that answers as a broken or hostile one
// would (any bytes, a compressed bomb, an endless body, a dropped connection), a client that sends
// what no HTTP library would (a huge declared body, a request that stalls), and a transport that
// sends chosen paths to the hostile server and everything else to the devserver.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/transport.h"

namespace lumora::testing {

// A connected loopback socket; closed with the object.
class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) close();
  }
  ~RawClient() { close(); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool send(const std::string& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
  }
  // Reads until the peer closes or nothing arrives for waitMs.
  std::string receive(int waitMs) {
    std::string out;
    char buf[65536];
    while (fd_ >= 0) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, waitMs) <= 0) break;
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closedByPeer_ = true;
        break;
      }
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  // Reads until the end of an answer's head ("\r\n\r\n"), the peer closes, or nothing arrives for waitMs.
  std::string receiveHead(int waitMs) {
    std::string out;
    char c;
    while (fd_ >= 0 && out.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, waitMs) <= 0) break;
      if (::recv(fd_, &c, 1, 0) <= 0) {
        closedByPeer_ = true;
        break;
      }
      out += c;
    }
    return out;
  }
  bool closedByPeer() const { return closedByPeer_; }
  // Whether the peer has closed the connection by now (nothing is read).
  bool closedNow() {
    pollfd p{fd_, POLLIN, 0};
    if (fd_ < 0 || ::poll(&p, 1, 0) <= 0) return false;
    char c;
    return ::recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool closedByPeer_ = false;
};

// gzip of n zero bytes: a few kilobytes that grow to n.
inline std::string gzipOfZeros(size_t n) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  std::string zeros(1 << 20, '\0'), out;
  char buf[1 << 16];
  for (size_t left = n; left > 0 || z.avail_in > 0;) {
    if (z.avail_in == 0) {
      const size_t take = std::min(left, zeros.size());
      z.next_in = reinterpret_cast<Bytef*>(zeros.data());
      z.avail_in = static_cast<uInt>(take);
      left -= take;
    }
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      deflate(&z, flush);
      out.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0);
    if (flush == Z_FINISH) break;
  }
  deflateEnd(&z);
  return out;
}

// A loopback server whose every answer is chosen by the test.
class HostileServer {
 public:
  enum class Mode { answer, endless, drop };
  struct Behaviour {
    Mode mode = Mode::answer;
    std::string raw;  // the whole answer for Mode::answer (status line, headers, body)
  };

  // An answer with a status, extra header lines and a body.
  static Behaviour answer(int status, const std::string& body, const std::string& headers = "Content-Type: application/json\r\n") {
    return {Mode::answer, "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headers +
                              "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body};
  }
  static Behaviour endless() { return {Mode::endless, ""}; }
  static Behaviour drop() { return {Mode::drop, ""}; }

  HostileServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(listen_, 16);
    thread_ = std::thread([this] { loop(); });
  }
  ~HostileServer() {
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    thread_.join();
    for (auto& t : workers_) t.join();
  }
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  void set(Behaviour b) {
    std::lock_guard lock(mutex_);
    behaviour_ = std::move(b);
  }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int requests() const { return requests_; }

 private:
  void loop() {
    while (!stop_) {
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) break;
      Behaviour b;
      {
        std::lock_guard lock(mutex_);
        b = behaviour_;
      }
      ++requests_;
      workers_.emplace_back([this, fd, b] { serve(fd, b); });
    }
  }
  void serve(int fd, const Behaviour& b) {
    readRequest(fd);
    if (b.mode == Mode::answer) {
      sendAll(fd, b.raw);
    } else if (b.mode == Mode::endless) {
      sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
      const std::string chunk(1 << 16, '[');
      while (!stop_ && sendAll(fd, chunk)) {
      }
    }
    ::close(fd);
  }
  static void readRequest(int fd) {
    std::string in;
    char buf[8192];
    size_t need = std::string::npos;
    while (true) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      in.append(buf, static_cast<size_t>(n));
      auto end = in.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      if (need == std::string::npos) {
        size_t length = 0;
        auto at = in.find("Content-Length: ");
        if (at == std::string::npos) at = in.find("content-length: ");
        if (at != std::string::npos && at < end) length = std::stoul(in.substr(at + 16));
        need = end + 4 + length;
      }
      if (in.size() >= need) return;
    }
  }
  static bool sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  Behaviour behaviour_;
  std::thread thread_;
  std::vector<std::thread> workers_;
};

// Requests whose address contains one of the given path parts go to the hostile server (same path);
// the others go where they were addressed.
class RoutingTransport : public net::Transport {
 public:
  RoutingTransport(std::shared_ptr<net::Transport> inner, std::string hostileBase, std::vector<std::string> paths)
      : inner_(std::move(inner)), hostile_(std::move(hostileBase)), paths_(std::move(paths)) {}
  net::HttpResponse send(const net::HttpRequest& request) override {
    for (const auto& p : paths_) {
      if (request.url.find(p) == std::string::npos) continue;
      net::HttpRequest r = request;
      const auto api = r.url.find("/api/");
      r.url = hostile_ + r.url.substr(api);
      return inner_->send(r);
    }
    return inner_->send(request);
  }

 private:
  std::shared_ptr<net::Transport> inner_;
  std::string hostile_;
  std::vector<std::string> paths_;
};

}  // namespace lumora::testing
