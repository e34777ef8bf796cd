#pragma once
// How the screens print: the pictures a printout needs are loaded here (the name logo shipped with
// the program and, when the receipt flag asks for it, the shop logo from the image host), the
// bytes are built on the interface thread from the store, and the send runs on a worker thread so
// a slow or dead printer never freezes the window. Results come back on the interface thread.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "printing/nota_print.h"
#include "printing/printer_controller.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// A picture, made upright beforehand, as grey dots on white (transparent parts are white).
printing::GreyImage toGrey(const QImage& image);

// The decoded pictures of one printout.
struct PrintPictures {
  std::optional<printing::GreyImage> logo;      // the shop logo; none when off or not to be had
  std::optional<printing::GreyImage> nameLogo;  // "assets/images/logonama.png"
  printing::NotaPictures view() const { return {logo ? &*logo : nullptr, nameLogo ? &*nameLogo : nullptr}; }
};

// How long a printout waits for the shop logo before it prints without it.
inline constexpr int kLogoWaitMs = 5000;

// Loads the pictures; done runs on the interface thread while receiver lives.
void loadPrintPictures(Context& ctx, QObject* receiver, std::function<void(std::shared_ptr<PrintPictures>)> done);

using PrintDone = std::function<void(const printing::PrintResult&)>;

// printEscPos: hands the bytes to the selected printer (feed and cut added) and sends them on a
// worker thread. A failure shows its warning; done then runs with the result, while receiver lives.
void printEscPos(Context& ctx, QObject* receiver, printing::Bytes bytes, PrintDone done = {});

// A whole printout: the pictures, then build (nothing when there is nothing to print; it shows its
// own message), then printEscPos. done runs with the result; a build that gave nothing answers a
// failed result without a message.
using BuildPrintout = std::function<std::optional<printing::Bytes>(const printing::NotaPictures&)>;
void runPrintout(Context& ctx, QObject* receiver, BuildPrintout build, PrintDone done = {});

// connectDevice off the interface thread: tests the selected printer and sets printer.connected
// to the answer, when the selection is still the one tested (a failure then shows its warning), and
// stores it; refresh runs after the answer, while receiver lives.
void connectPrinter(Context& ctx, QObject* receiver, std::function<void()> refresh);

}  // namespace lumora::app
