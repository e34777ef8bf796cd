/*
 * Moves bytes to a printer through a TCP socket or a device file, both opened non-blocking so that
 * waiting happens in poll under a deadline. A TCP send checks the port, converts the numeric
 * address, connects and then runs the write loop; a device send opens the path and runs the same
 * loop. Connecting and sending have separate time budgets, each turned into a fixed deadline when
 * its stage begins. Failures come back as a PrintResult carrying the message to show.
 */
#include "printing/printer_transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lumora::printing {
namespace {

using Clock = std::chrono::steady_clock;

// Owns one descriptor, so every early return closes it. Copying is deleted because two owners
// would close the same number twice; a negative value marks a failed open and is not closed.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Never negative, since poll reads a negative time-out as "wait forever": a deadline 250 ms past
// gives 0, one immediate check. The upper bound keeps the cast to int in range.
int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<int64_t>(left, 0, 1'000'000));
}

// Waits until fd is writable; false at the deadline or on an error condition.
bool waitWritable(int fd, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, POLLOUT, 0};
    int r = ::poll(&p, 1, msLeft(deadline));
    if (r < 0 && errno == EINTR) continue;
    // POLLOUT can arrive together with POLLERR or POLLHUP, as after a refused connect, so writable
    // alone does not count.
    return r > 0 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP | POLLNVAL));
  }
}

// Writes everything before the deadline.
bool writeAll(int fd, std::string_view bytes, Clock::time_point deadline, bool socket) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a connection closed by the printer into an error return; otherwise
    // SIGPIPE could end the process.
    ssize_t n = socket ? ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                       : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      // A call may take only part: if 4096 of 10000 bytes go, the next one starts at offset 4096
      // with 5904 left.
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitWritable(fd, deadline)) return false;
      continue;
    }
    // Bytes already accepted are not taken back, so a failure can follow a partial printout.
    return false;
  }
  return true;
}

struct Address {
  sockaddr_storage addr{};
  socklen_t len = 0;
};

std::optional<Address> numericAddress(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // Numeric only: a host name fails here instead of starting a DNS look-up that no deadline would
  // bound.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* res = nullptr;
  if (host.empty() || ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0 || !res)
    return std::nullopt;
  Address a;
  std::memcpy(&a.addr, res->ai_addr, res->ai_addrlen);
  a.len = res->ai_addrlen;
  ::freeaddrinfo(res);
  return a;
}

// A connected non-blocking socket, or the failure.
PrintResult connectTcp(const std::string& host, int port, const TransportTimeouts& t, int& out) {
  out = -1;
  if (port < 1 || port > 65535) return {false, kPortPrinterTidakValid};
  auto address = numericAddress(host, port);
  if (!address) return {false, kAlamatPrinterTidakValid};
  int fd = ::socket(address->addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return {false, kPrinterTidakTerhubung};
  const auto deadline = Clock::now() + t.connect;
  int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address->addr), address->len);
  // EINPROGRESS is the normal reply of a non-blocking connect, and after EINTR the attempt also
  // goes on in the background; both are awaited below.
  if (r < 0 && errno != EINPROGRESS && errno != EINTR) {
    ::close(fd);
    return {false, kPrinterTidakTerhubung};
  }
  if (r < 0) {
    // Writable means only that the attempt has ended; SO_ERROR tells how, with 0 for connected.
    int soErr = 0;
    socklen_t len = sizeof soErr;
    if (!waitWritable(fd, deadline) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len) != 0 || soErr != 0) {
      ::close(fd);
      return {false, kPrinterTidakTerhubung};
    }
  }
  // From here the caller owns the socket and must close it; on failure out stays -1.
  out = fd;
  return {true, ""};
}

}  // namespace

std::optional<int> parsePort(std::string_view text) {
  if (text.empty()) return 9100;
  // Five digits at most keep stoi from overflowing. "70000" passes here and fails the range check,
  // while "+80" stops here.
  if (text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int port = std::stoi(std::string(text));
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

PrintResult sendTcp(const std::string& host, int port, std::string_view bytes, const TransportTimeouts& t) {
  int raw = -1;
  PrintResult r = connectTcp(host, port, t, raw);
  if (!r.ok) return r;
  Fd fd(raw);
  if (!writeAll(fd.get(), bytes, Clock::now() + t.send, true)) return {false, kGagalKirimPrinter};
  ::shutdown(fd.get(), SHUT_WR);
  return {true, ""};
}

PrintResult probeTcp(const std::string& host, int port, const TransportTimeouts& t) {
  int raw = -1;
  PrintResult r = connectTcp(host, port, t, raw);
  if (r.ok) ::close(raw);
  return r;
}

PrintResult sendDevice(const std::filesystem::path& device, std::string_view bytes, const TransportTimeouts& t) {
  // Non-blocking, so an unplugged printer or a pipe nobody reads fails at once instead of hanging.
  Fd fd(::open(device.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_APPEND));
  if (fd.get() < 0) return {false, kPrinterTidakTerhubung};
  if (!writeAll(fd.get(), bytes, Clock::now() + t.send, false)) return {false, kGagalKirimPrinter};
  return {true, ""};
}

PrintResult probeDevice(const std::filesystem::path& device) {
  Fd fd(::open(device.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_APPEND));
  if (fd.get() < 0) return {false, kPrinterTidakTerhubung};
  return {true, ""};
}

std::vector<std::filesystem::path> listUsbPrinters(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  // With ec, a missing directory gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("lp", 0) == 0 && name.size() > 2 &&
        std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      out.push_back(entry.path());
  }
  // Shorter names first, so lp2 comes before lp10.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    const auto na = a.filename().string(), nb = b.filename().string();
    return na.size() != nb.size() ? na.size() < nb.size() : na < nb;
  });
  return out;
}

}  // namespace lumora::printing
