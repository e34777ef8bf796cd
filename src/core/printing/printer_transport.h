#pragma once
// Sending a printout to a printer: a network printer over TCP (port 9100 by default) or a USB
// printer through its device file (/dev/usb/lp*). Each send opens its own connection, sends every
// byte and closes it, within time-outs, so a dead printer never holds the caller for long. These
// functions touch no shared state: a worker thread may run them.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::printing {

using namespace std::chrono_literals;

struct TransportTimeouts {
  std::chrono::milliseconds connect = 5s;  // TCP connect, USB device open
  std::chrono::milliseconds send = 15s;    // all bytes written
};

// What a send or connection test came to; message is the warning to show when it failed.
struct PrintResult {
  bool ok = false;
  std::string message;
};

inline constexpr char kPrinterBelumDipilih[] = "Printer Belum Dipilih";
inline constexpr char kAlamatPrinterTidakValid[] = "Alamat IP Printer Tidak Valid";
inline constexpr char kPortPrinterTidakValid[] = "Port Printer Tidak Valid";
inline constexpr char kPrinterTidakTerhubung[] = "Printer Tidak Dapat Dihubungi";
inline constexpr char kGagalKirimPrinter[] = "Gagal Mengirim Data Ke Printer";

// The port text of the setup screen: empty is 9100; otherwise 1..65535 in digits, else nothing.
std::optional<int> parsePort(std::string_view text);

// Connects to host (an IPv4 or IPv6 address, no name look-up) at port, writes bytes, closes.
PrintResult sendTcp(const std::string& host, int port, std::string_view bytes, const TransportTimeouts& t = {});
// Connects and closes at once: is the printer there?
PrintResult probeTcp(const std::string& host, int port, const TransportTimeouts& t = {});

// Writes the bytes to a printer device file (or a named pipe or a plain file in tests).
PrintResult sendDevice(const std::filesystem::path& device, std::string_view bytes, const TransportTimeouts& t = {});
// Opens the device for writing and closes it again.
PrintResult probeDevice(const std::filesystem::path& device);

// The USB printer device files the system lists, in name order (lp0, lp1, ...).
std::vector<std::filesystem::path> listUsbPrinters(const std::filesystem::path& dir = "/dev/usb");

}  // namespace lumora::printing
