#include "devserver/bounded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumora::devserver {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kWriteTimeoutMs = 5000;
// Room for the chunk framing of a body sent in chunks.
constexpr size_t kFramingBytes = 64 * 1024;
// After an answer that ends the connection, what the client still sends (a refused request's body)
// is read and thrown away for a short while, up to the body limit, so that a client still sending
// gets its answer: a close with unread bytes resets the connection and the answer may be lost.
// Nothing of it is kept.
constexpr int kLingerMs = 2000;
constexpr int kLingerSilenceMs = 500;
// While a connection waits for bytes, how often it looks whether the server is stopping.
constexpr int kSliceMs = 50;

int pollFor(socket_t sock, short events, int timeoutMs) {
  pollfd p{sock, events, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  return rc;
}

int msUntil(Clock::time_point t) {
  const auto left = std::chrono::duration_cast<milliseconds>(t - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// One client connection, read and written for one request after another. Reads fail once the
// request's time is up, or once its head or its whole size is larger than allowed.
class Connection final : public httplib::Stream {
 public:
  // listening: the server's socket, INVALID_SOCKET once the server stops.
  Connection(socket_t sock, const ServerLimits& limits, const std::atomic<socket_t>& listening)
      : sock_(sock), limits_(limits), listening_(listening) {}

  // Waits for the first bytes of the next request; false when none come within idleSeconds or the
  // server stops meanwhile.
  bool awaitRequest(time_t idleSeconds) const {
    return pos_ < len_ || readable(Clock::now() + std::chrono::seconds(idleSeconds));
  }

  void beginRequest() {
    deadline_ = Clock::now() + std::chrono::seconds(limits_.requestSeconds);
    delivered_ = headBytes_ = 0;
    tail_ = 0;
    inHead_ = true;
    answerHead_.clear();
    inAnswerHead_ = true;
    closeAfterAnswer_ = false;
  }

  // Whether the answer written for the request said "Connection: close".
  bool closeAfterAnswer() const { return closeAfterAnswer_; }

  // Ends the connection; with drain, first throws away (within bounds) what the client still sends.
  void finish(bool drain) {
    ::shutdown(sock_, SHUT_WR);
    if (drain) {
      const auto until = Clock::now() + milliseconds(kLingerMs);
      for (size_t thrown = 0; thrown < limits_.maxBodyBytes;) {
        if (pollFor(sock_, POLLIN, std::min(kLingerSilenceMs, msUntil(until))) <= 0) break;
        const ssize_t n = ::recv(sock_, buf_, sizeof buf_, 0);
        if (n <= 0) break;
        thrown += static_cast<size_t>(n);
      }
    }
    ::close(sock_);
  }

  bool is_readable() const override { return pos_ < len_ || waitReadable(); }

  bool is_writable() const override { return pollFor(sock_, POLLOUT, kWriteTimeoutMs) > 0; }

  ssize_t read(char* ptr, size_t size) override {
    if (pos_ == len_) {
      if (!waitReadable()) return -1;
      ssize_t n;
      do {
        n = ::recv(sock_, buf_, sizeof buf_, 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      pos_ = 0;
      len_ = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, len_ - pos_);
    for (size_t i = 0; i < n && inHead_; ++i) {
      tail_ = (tail_ << 8) | static_cast<unsigned char>(buf_[pos_ + i]);
      ++headBytes_;
      if (tail_ == 0x0d0a0d0a) inHead_ = false;
    }
    delivered_ += n;
    if ((inHead_ && headBytes_ > limits_.maxHeadBytes) ||
        delivered_ > limits_.maxHeadBytes + limits_.maxBodyBytes + kFramingBytes)
      return -1;
    std::copy(buf_ + pos_, buf_ + pos_ + n, ptr);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    if (n > 0) noteAnswer(ptr, static_cast<size_t>(n));
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(::getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(::getsockname, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  // Whether bytes arrive before until, looking now and then whether the server stops.
  bool readable(Clock::time_point until) const {
    while (listening_ != INVALID_SOCKET) {
      const int rc = pollFor(sock_, POLLIN, std::min(kSliceMs, msUntil(until)));
      if (rc != 0) return rc > 0;
      if (Clock::now() >= until) return false;
    }
    return false;
  }
  // Within the request's time, and never silent for longer than the read time-out.
  bool waitReadable() const {
    return readable(std::min(deadline_, Clock::now() + std::chrono::seconds(limits_.readSeconds)));
  }

  // Reads the head of the answer as it is written (after any "100 Continue").
  void noteAnswer(const char* p, size_t n) {
    for (size_t i = 0; i < n && inAnswerHead_; ++i) {
      if (answerHead_.size() < 16 * 1024) answerHead_ += static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
      if (answerHead_.size() < 4 || answerHead_.compare(answerHead_.size() - 4, 4, "\r\n\r\n") != 0) continue;
      if (answerHead_.rfind("http/1.1 1", 0) != 0) {
        closeAfterAnswer_ = answerHead_.find("\r\nconnection: close\r\n") != std::string::npos;
        inAnswerHead_ = false;
      }
      answerHead_.clear();
    }
  }

  template <typename Get>
  void addressOf(Get get, std::string& ip, int& port) const {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    ip.clear();
    port = 0;
    if (get(sock_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
      ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
      port = ntohs(v4->sin_port);
    } else if (a.ss_family == AF_INET6) {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
      ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
      port = ntohs(v6->sin6_port);
    }
    ip = text;
  }

  socket_t sock_;
  const ServerLimits& limits_;
  const std::atomic<socket_t>& listening_;
  char buf_[16 * 1024];
  size_t pos_ = 0, len_ = 0;
  Clock::time_point deadline_ = Clock::now();
  size_t delivered_ = 0, headBytes_ = 0;
  uint32_t tail_ = 0;
  bool inHead_ = true;
  std::string answerHead_;
  bool inAnswerHead_ = true;
  bool closeAfterAnswer_ = false;
};

// A thread for every connection being served, up to a bound; threads are made as connections come
// and kept for the next ones.
class ThreadPerConnection final : public httplib::TaskQueue {
 public:
  explicit ThreadPerConnection(size_t maxThreads) : max_(std::max<size_t>(1, maxThreads)) {}

  void enqueue(std::function<void()> fn) override {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(fn));
    // Each idle thread takes one job: a thread more for every job beyond them.
    if (jobs_.size() > idle_ && threads_.size() < max_) threads_.emplace_back([this] { work(); });
    else cond_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    cond_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    while (true) {
      ++idle_;
      cond_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
      --idle_;
      if (jobs_.empty()) return;
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  const size_t max_;
  std::mutex mutex_;
  std::condition_variable cond_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace

void BoundedServer::setLimits(const ServerLimits& limits) {
  limits_ = limits;
  set_payload_max_length(limits.maxBodyBytes);
  set_read_timeout(limits.readSeconds, 0);
  set_keep_alive_timeout(limits.readSeconds);
  const size_t threads = limits.maxThreads;
  new_task_queue = [threads] { return new ThreadPerConnection(threads); };
}

void BoundedServer::widenBacklog() {
  if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
  int one = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // heads and bodies go in separate writes
  Connection connection(sock, limits_, svr_sock_);
  bool ok = false;
  bool unread = false;  // the last request may have left bytes unread
  for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
    if (!connection.awaitRequest(keep_alive_timeout_sec_)) break;
    connection.beginRequest();
    bool clientCloses = false;
    ok = process_request(connection, left == 1, clientCloses, nullptr);
    unread = !ok || connection.closeAfterAnswer();
    if (unread || clientCloses) break;
  }
  connection.finish(unread);
  return ok;
}

}  // namespace lumora::devserver
