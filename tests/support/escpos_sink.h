/*
 * One background thread does the socket work: it reads a connection to its end, stores the bytes
 * as a job and only then accepts the next. The job list and connection count are shared with the
 * test under one mutex, and each stored job wakes waitJobs. A connection counts once accepted, but
 * its job appears only after the sender closes.
 */
#pragma once
// A network receipt printer for the tests: a TCP listener on a free loopback port that keeps the
// bytes of every connection. Each connection is one print job.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lumora::testing {

class EscPosSink {
 public:
  EscPosSink() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // sin_port is still 0 here, so bind lets the kernel pick a free port and getsockname reads
    // back which.
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 16) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
      throw std::runtime_error("sink cannot listen");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~EscPosSink() {
    (void)!::write(wake_[1], "x", 1);
    // The wake byte is never read, so either poll in run() sees it; the descriptors may close only
    // after the thread has ended.
    thread_.join();
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  EscPosSink(const EscPosSink&) = delete;
  EscPosSink& operator=(const EscPosSink&) = delete;

  int port() const { return port_; }

  // The jobs finished so far, once at least n are (or the time is up).
  std::vector<std::string> waitJobs(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    // On timeout this simply falls through, so the result can hold fewer than n jobs.
    cv_.wait_for(lock, timeout, [&] { return jobs_.size() >= n; });
    return jobs_;
  }
  size_t connections() {
    std::lock_guard lock(mutex_);
    return accepted_;
  }

 private:
  void run() {
    for (;;) {
      pollfd p[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) continue;
      if (p[1].revents) return;
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      {
        std::lock_guard lock(mutex_);
        ++accepted_;
      }
      std::string bytes;
      char buf[65536];
      for (;;) {
        pollfd q[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(q, 2, -1) < 0) continue;
        if (q[1].revents) {
          ::close(fd);
          return;
        }
        ssize_t n = ::read(fd, buf, sizeof buf);
        // End of stream and a read error both finish the job; a connection that sent nothing
        // stores an empty string.
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
      }
      ::close(fd);
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(bytes));
      cv_.notify_all();
    }
  }

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::string> jobs_;
  size_t accepted_ = 0;
};

}  // namespace lumora::testing
