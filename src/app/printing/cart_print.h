#pragma once
// The printouts the cashier screen starts before a sale is paid: the open cart as a bill or a check
// list ("Print Nota", "Print List Produk" of its print dialog) and the QRIS ticket ("Cetak QRIS").
//
// Every print action first asks for a printer:
//   whenPrinterConnected(ctx, this, [=] { printProdukKeranjang(ctx, this, false, ctx.pos.total, name, done); });
// which prints at once with a connected printer and otherwise opens the printer sheet instead.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "sales/row_values.h"

namespace lumora {
class Context;
}

namespace lumora::app {

inline constexpr char kBerhasilTerPrint[] = "Berhasil Ter Print";

// Runs print when printer.connected; otherwise opens the printer sheet, and onSheetClosed runs once
// it closed (nothing is printed then).
void whenPrinterConnected(Context& ctx, QWidget* context, std::function<void()> print,
                          std::function<void()> onSheetClosed = {});

// printProdukKeranjang: the cart's lines under title, as a bill with its totals or, in listMode, a
// list of quantities to tick. "Berhasil Ter Print" once the printer took the bytes, a warning
// otherwise; done(ok) runs after either.
void printProdukKeranjang(Context& ctx, QWidget* context, bool listMode, int64_t cartTotal, const QString& title,
                          std::function<void(bool)> done = {});

// printQRIS: the QRIS ticket of the merchant record (its qrcode_lengkap carrying the amount) with
// the amount; a failure shows its warning, success shows nothing. done(ok) runs after either.
void printQRIS(Context& ctx, QWidget* context, const sales::Row& record, int64_t amount,
               std::function<void(bool)> done = {});

}  // namespace lumora::app
