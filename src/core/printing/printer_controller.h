#pragma once
// The one receipt printer of the application (printer.*): which printer is selected, whether the
// last connection test succeeded, and the print job every printout ends with. The state lives in
// the Context and is kept in the store by the setup screen (printer_settings.h), so a restart
// prints on the printer chosen before.
//
// How a screen prints:
//   if (auto job = printing::printJob(ctx.printer, bytes)) {
//     // on a worker thread (the job is a copy; the send touches no state):
//     printing::PrintResult r = printing::sendPrintJob(*job);
//     // back on the interface thread: r.ok ? success text (where the screen has one) : toastWarning(r.message)
//   }
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "printing/escpos.h"
#include "printing/printer_transport.h"

namespace lumora {
class Context;
}

namespace lumora::printing {

enum class PrinterType { usb, network };

// BluetoothPrinter: a printer of either type. A USB printer's name is its device file
// ("/dev/usb/lp0") and its address is empty; a network printer's address is its IP address.
struct BluetoothPrinter {
  std::string name;
  std::string address;
  PrinterType type = PrinterType::usb;
  bool operator==(const BluetoothPrinter&) const = default;
};

struct PrinterState {
  std::optional<BluetoothPrinter> selected;  // printer.selected
  bool connected = false;                    // printer.connected: the last connection test succeeded
  std::string ip_address;                    // printer.ip_address: last typed IP address
  std::string port = "9100";                 // printer.port: last typed port text
  // PrinterSetting.*: what the setup screen lists.
  std::vector<BluetoothPrinter> devices;
  PrinterType defaultPrinterType = PrinterType::usb;
  std::filesystem::path usbDir = "/dev/usb";  // where USB printers are listed
};

// selectDevice: makes the record the selected printer; connected keeps its value.
void selectDevice(PrinterState& state, BluetoothPrinter record);
// setIpAddress: remembers the text and selects the network printer at that address.
void setIpAddress(PrinterState& state, const std::string& text);
// setPort: remembers the port text ("9100" when emptied) and selects the network printer at the
// remembered IP address.
void setPort(PrinterState& state, std::string text);
// A new printer type on the setup screen: no selection, not connected, an empty device list.
void setPrinterType(PrinterState& state, PrinterType type);
// scan: lists the printers of defaultPrinterType into devices (network printers are typed, not found).
void scan(PrinterState& state, const std::filesystem::path& usbDir = "/dev/usb");

// Tests whether a printer answers: a TCP connection (5 s) or opening the device file. Touches no
// state, so it may run on a worker thread.
PrintResult probePrinter(const BluetoothPrinter& printer, const std::string& port, const TransportTimeouts& t = {});
// connectDevice: connected := false, then true only when probePrinter succeeds. Blocks up to the
// connect time-out; screens run probePrinter off the interface thread and set connected themselves.
PrintResult connectDevice(PrinterState& state, const TransportTimeouts& t = {});
// Disconnect: connected := false (no job keeps a connection open).
void disconnect(PrinterState& state);

// A printout ready to go: its printer and port copied, its bytes ending with a feed of 2 and a cut.
struct PrintJob {
  BluetoothPrinter printer;
  std::string port;
  Bytes bytes;
};
// printEscPos, first half: nothing when no printer is selected.
std::optional<PrintJob> printJob(const PrinterState& state, Bytes bytes);
// printEscPos, second half: connects, sends, closes. Thread-safe.
PrintResult sendPrintJob(const PrintJob& job, const TransportTimeouts& t = {});

// printReceiveTest: the test ticket, always at 58 mm.
Bytes printReceiveTest();

// The paper width of printouts: m_warna_aplikasi's first row, "72 mm" or "80 mm", else 58 mm.
PaperSize paperSize(Context& ctx);

// setImage: a feed of 1 line and the picture scaled to width dots, centred. The screen decodes the
// file and turns it upright and grey; nothing when the picture is empty.
Bytes setImage(const GreyImage& picture, const Generator& generator, int width);

}  // namespace lumora::printing
