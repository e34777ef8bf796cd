/*
 * Keeps the choice of printer and carries finished bytes to it. Setters change the selection in
 * PrinterState; printJob then copies what a send needs, and sendPrintJob works from that copy
 * alone, over the device file or TCP by the printer's type. A print needs a selection but not a
 * successful connection test, as connected is not consulted.
 */
#include "printing/printer_controller.h"

#include "common/context.h"
#include "db/db_helper.h"

namespace lumora::printing {

void selectDevice(PrinterState& state, BluetoothPrinter record) { state.selected = std::move(record); }

void setIpAddress(PrinterState& state, const std::string& text) {
  state.ip_address = text;
  selectDevice(state, {text, text, PrinterType::network});
}

// The text is stored unchecked; parsePort judges it when a network printer is probed or sent to.
// Typing a port also replaces a selected USB printer by the network one.
void setPort(PrinterState& state, std::string text) {
  state.port = text.empty() ? "9100" : std::move(text);
  selectDevice(state, {state.ip_address, state.ip_address, PrinterType::network});
}

void setPrinterType(PrinterState& state, PrinterType type) {
  state.defaultPrinterType = type;
  state.selected.reset();
  state.connected = false;
  state.devices.clear();
}

void scan(PrinterState& state, const std::filesystem::path& usbDir) {
  // Cleared before the type is checked, so a network type ends with an empty list and no old USB
  // entries.
  state.devices.clear();
  if (state.defaultPrinterType != PrinterType::usb) return;
  for (const auto& device : listUsbPrinters(usbDir)) state.devices.push_back({device.string(), "", PrinterType::usb});
}

PrintResult probePrinter(const BluetoothPrinter& printer, const std::string& port, const TransportTimeouts& t) {
  // USB is settled before the port is parsed, so a wrong port text cannot stop a USB printer.
  if (printer.type == PrinterType::usb) return probeDevice(printer.name);
  auto number = parsePort(port);
  if (!number) return {false, kPortPrinterTidakValid};
  return probeTcp(printer.address, *number, t);
}

PrintResult connectDevice(PrinterState& state, const TransportTimeouts& t) {
  // Reset first, so the early return without a selection also leaves it false.
  state.connected = false;
  if (!state.selected) return {false, kPrinterBelumDipilih};
  PrintResult r = probePrinter(*state.selected, state.port, t);
  state.connected = r.ok;
  return r;
}

void disconnect(PrinterState& state) { state.connected = false; }

std::optional<PrintJob> printJob(const PrinterState& state, Bytes bytes) {
  if (!state.selected) return std::nullopt;
  Generator g(PaperSize::mm58);  // feed and cut are the same bytes at every width
  // The feed comes before the cut to move the last printed lines on first.
  bytes += g.feed(2);
  bytes += g.cut();
  return PrintJob{*state.selected, state.port, std::move(bytes)};
}

PrintResult sendPrintJob(const PrintJob& job, const TransportTimeouts& t) {
  if (job.printer.type == PrinterType::usb) return sendDevice(job.printer.name, job.bytes, t);
  auto port = parsePort(job.port);
  if (!port) return {false, kPortPrinterTidakValid};
  return sendTcp(job.printer.address, *port, job.bytes, t);
}

Bytes printReceiveTest() {
  Generator g(PaperSize::mm58);
  Bytes b = g.reset();
  b += g.text("Test Print", {.align = Align::center});
  b += g.row({{"Produk 1", 6, Align::left}, {"Rp. 0", 6, Align::right}});
  return b;
}

PaperSize paperSize(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_warna_aplikasi", "ukuran_kertas", "", "order by id LIMIT 1");
  // A missing row or a NULL width is caught here, before the value is read as a string.
  if (rows.empty() || !rows[0]["ukuran_kertas"].is_string()) return PaperSize::mm58;
  const auto& v = rows[0]["ukuran_kertas"].get_ref<const std::string&>();
  if (v == "72 mm") return PaperSize::mm72;
  if (v == "80 mm") return PaperSize::mm80;
  return PaperSize::mm58;
}

Bytes setImage(const GreyImage& picture, const Generator& generator, int width) {
  // Returns before the feed, so an empty picture leaves no blank line either.
  if (picture.width <= 0 || picture.height <= 0) return {};
  return generator.feed(1) + generator.image(scaleToWidth(picture, width), Align::center);
}

}  // namespace lumora::printing
