#include "printing/printer_transport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <poll.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "printing/printer_controller.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/test_context.h"

namespace lumora::printing {
namespace {

using namespace std::chrono_literals;
using lumora::testing::EscPosSink;
using lumora::testing::TempDir;

size_t openDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PrinterPort, EmptyIs9100AndOnlyDigitsInRange) {
  struct Case {
    const char* text;
    std::optional<int> port;
  } cases[] = {{"", 9100}, {"9100", 9100}, {"9101", 9101}, {"1", 1}, {"65535", 65535}, {"0", std::nullopt},
               {"65536", std::nullopt}, {"91OO", std::nullopt}, {" 9100", std::nullopt}, {"-1", std::nullopt},
               {"0009100", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(parsePort(c.text), c.port) << c.text;
}

TEST(PrinterTcp, EachJobConnectsSendsAndCloses) {
  EscPosSink sink;
  const size_t before = openDescriptors();
  const std::string big(300'000, 'x');
  EXPECT_TRUE(sendTcp("127.0.0.1", sink.port(), "first").ok);
  EXPECT_TRUE(sendTcp("127.0.0.1", sink.port(), big).ok);
  auto jobs = sink.waitJobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0], "first");
  EXPECT_EQ(jobs[1], big);
  EXPECT_TRUE(probeTcp("127.0.0.1", sink.port()).ok);
  // The sink runs in this process: its end of the probe is closed once it files the (empty) job.
  EXPECT_EQ(sink.waitJobs(3).size(), 3u);
  EXPECT_EQ(openDescriptors(), before);  // every socket closed
}

TEST(PrinterTcp, FailuresComeBackAsResultsWithoutLeaks) {
  // A port nobody listens on: take a free port and close it again.
  int freePort;
  {
    EscPosSink gone;
    freePort = gone.port();
  }
  const size_t before = openDescriptors();
  struct Case {
    std::string host;
    int port;
    const char* message;
  } cases[] = {
      {"127.0.0.1", freePort, kPrinterTidakTerhubung},
      {"192.168.1.300", 9100, kAlamatPrinterTidakValid},
      {"printer.local", 9100, kAlamatPrinterTidakValid},  // addresses only: no name look-up that could hang
      {"", 9100, kAlamatPrinterTidakValid},
      {"127.0.0.1", 0, kPortPrinterTidakValid},
  };
  for (const auto& c : cases) {
    for (const PrintResult& r : {sendTcp(c.host, c.port, "x"), probeTcp(c.host, c.port)}) {
      EXPECT_FALSE(r.ok) << c.host;
      EXPECT_EQ(r.message, c.message) << c.host;
    }
  }
  EXPECT_EQ(openDescriptors(), before);
}

TEST(PrinterTcp, ConnectAndSendTimeOut) {
  // A listener whose queue is full never completes a new handshake: the connect waits for its time-out.
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const int port = ntohs(a.sin_port);
  std::vector<int> fillers;
  for (int k = 0; k < 3; ++k) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(fd);
  }
  const size_t before = openDescriptors();
  const TransportTimeouts quick{300ms, 300ms};
  auto start = std::chrono::steady_clock::now();
  PrintResult r = sendTcp("127.0.0.1", port, "x", quick);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, kPrinterTidakTerhubung);
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 3s);
  EXPECT_EQ(openDescriptors(), before);
  for (int fd : fillers) ::close(fd);
  ::close(listener);

  // A printer that takes the connection and never reads: the send gives up at its time-out.
  int stuck = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  a.sin_port = 0;
  ASSERT_EQ(::bind(stuck, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(stuck, 4), 0);
  ASSERT_EQ(::getsockname(stuck, reinterpret_cast<sockaddr*>(&a), &len), 0);
  start = std::chrono::steady_clock::now();
  r = sendTcp("127.0.0.1", ntohs(a.sin_port), std::string(64 << 20, 'x'), quick);
  took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, kGagalKirimPrinter);
  EXPECT_LT(took, 5s);
  ::close(stuck);
}

TEST(PrinterUsb, WritesToTheDeviceFileOrPipe) {
  TempDir dir;
  // A plain file stands for the device.
  const auto file = dir.path() / "lp0";
  std::ofstream(file).close();
  EXPECT_TRUE(probeDevice(file).ok);
  EXPECT_TRUE(sendDevice(file, "abc").ok);
  EXPECT_EQ(readFile(file), "abc");
  EXPECT_EQ(sendDevice(dir.path() / "missing", "abc").message, kPrinterTidakTerhubung);

  // A named pipe with a reader gets every byte; one without a reader fails at once instead of hanging.
  const auto fifo = dir.path() / "lp1";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(sendDevice(fifo, "x").ok);
  // The reader opens without waiting for a writer and polls, so it sees the send's bytes and then its close.
  int rfd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(rfd, 0);
  std::string got;
  std::thread reader([&] {
    char buf[65536];
    for (;;) {
      pollfd p{rfd, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      ssize_t n = ::read(rfd, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
      else if (n == 0 || errno != EAGAIN) break;
    }
  });
  const std::string job(200'000, 'y');
  PrintResult r = sendDevice(fifo, job);
  reader.join();
  ::close(rfd);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(got, job);
}

TEST(PrinterUsb, ListsTheLpDevices) {
  TempDir dir;
  for (const char* n : {"lp10", "lp1", "lp0", "hiddev0", "lpx"}) std::ofstream(dir.path() / n).close();
  auto found = listUsbPrinters(dir.path());
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].filename(), "lp0");
  EXPECT_EQ(found[1].filename(), "lp1");
  EXPECT_EQ(found[2].filename(), "lp10");
  EXPECT_TRUE(listUsbPrinters(dir.path() / "none").empty());
}

TEST(PrinterState, SelectionConnectionAndJobs) {
  TempDir dir;
  std::ofstream(dir.path() / "lp0").close();
  PrinterState s;
  // Nothing selected: no job, and connecting fails.
  EXPECT_FALSE(printJob(s, "x"));
  EXPECT_EQ(connectDevice(s).message, kPrinterBelumDipilih);

  scan(s, dir.path());
  ASSERT_EQ(s.devices.size(), 1u);
  selectDevice(s, s.devices[0]);
  EXPECT_TRUE(connectDevice(s).ok);
  EXPECT_TRUE(s.connected);
  // A USB job ends with ESC d 2, five line feeds and GS V 0.
  auto job = printJob(s, "abc\n");
  ASSERT_TRUE(job);
  EXPECT_EQ(job->bytes, Bytes("abc\n\x1B" "d\x02\n\n\n\n\n\x1DV0", 15));
  EXPECT_TRUE(sendPrintJob(*job).ok);
  EXPECT_EQ(readFile(dir.path() / "lp0"), job->bytes);

  // Typing an address replaces the selection at every keystroke and keeps the connected flag.
  EscPosSink sink;
  for (std::string typed : {"1", "12", "127.0.0.1"}) {
    setIpAddress(s, typed);
    EXPECT_EQ(s.selected, (BluetoothPrinter{typed, typed, PrinterType::network}));
    EXPECT_TRUE(s.connected);
  }
  setPort(s, "");
  EXPECT_EQ(s.port, "9100");
  setPort(s, std::to_string(sink.port()));
  EXPECT_EQ(s.selected->address, "127.0.0.1");
  EXPECT_TRUE(connectDevice(s).ok);
  job = printJob(s, "net");
  ASSERT_TRUE(job);
  EXPECT_TRUE(sendPrintJob(*job).ok);
  auto jobs = sink.waitJobs(2);  // the connection test was a connection too
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0], "");
  EXPECT_EQ(lumora::testing::escPosLines(jobs[1]),
            (std::vector<std::string>{"net", "<feed 2>", "", "", "", "", "", "<cut>"}));

  // A failed connection test leaves the flag false; a port text that is no number fails the print.
  setPort(s, "abc");
  EXPECT_FALSE(connectDevice(s).ok);
  EXPECT_FALSE(s.connected);
  EXPECT_EQ(sendPrintJob(*printJob(s, "x")).message, kPortPrinterTidakValid);

  // A new printer type clears the selection, the flag and the list.
  s.connected = true;
  setPrinterType(s, PrinterType::network);
  EXPECT_FALSE(s.selected);
  EXPECT_FALSE(s.connected);
  EXPECT_TRUE(s.devices.empty());
  scan(s, dir.path());
  EXPECT_TRUE(s.devices.empty());  // network printers are typed, not found
}

TEST(PrinterState, TestTicketIsAlways58mm) {
  EXPECT_EQ(lumora::testing::escPosLines(printReceiveTest()),
            (std::vector<std::string>{"Test Print", "Produk 1                   Rp. 0"}));
}

}  // namespace
}  // namespace lumora::printing
