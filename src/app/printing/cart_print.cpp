/*
 * Starts printouts from the cashier screen, behind a check for a connected printer. Each printout
 * goes to runPrintout as two functions: one builds and prints from the pictures it is handed, the
 * other takes the result. Both keep their own copies of the values, but ctx by reference, so it
 * must outlive the print.
 */
#include "app/printing/cart_print.h"

#include "app/printing/print_runner.h"
#include "app/printing/printer_bluetoth.h"
#include "common/context.h"
#include "printing/nota_produk.h"

namespace lumora::app {

void whenPrinterConnected(Context& ctx, QWidget* context, std::function<void()> print,
                          std::function<void()> onSheetClosed) {
  // The connection is looked at once, now: a printer connected in the sheet does not start print
  // afterwards, the user has to ask again.
  if (ctx.printer.connected) {
    if (print) print();
    return;
  }
  openPrinterSheet(ctx, context, std::move(onSheetClosed));
}

void printProdukKeranjang(Context& ctx, QWidget* context, bool listMode, int64_t cartTotal, const QString& title,
                          std::function<void(bool)> done) {
  const std::string name = title.toStdString();
  runPrintout(
      ctx, context->window(),
      [&ctx, listMode, cartTotal, name](const printing::NotaPictures& pictures) {
        return std::optional(printing::printProdukKeranjang(ctx, listMode, cartTotal, name, pictures));
      },
      [&ctx, done](const printing::PrintResult& r) {
        if (r.ok) ctx.ui().toast(kBerhasilTerPrint);
        if (done) done(r.ok);
      });
}

void printQRIS(Context& ctx, QWidget* context, const sales::Row& record, int64_t amount,
               std::function<void(bool)> done) {
  runPrintout(
      ctx, context->window(),
      [&ctx, record, amount](const printing::NotaPictures& pictures) {
        return std::optional(printing::printQRIS(ctx, record, amount, pictures));
      },
      [done](const printing::PrintResult& r) {
        if (done) done(r.ok);
      });
}

}  // namespace lumora::app
