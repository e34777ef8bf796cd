#pragma once
// Printouts made before a sale is paid: the open cart as a bill or as a check list
// (printProdukKeranjang) and the QRIS payment ticket (printQRIS). Bytes without the final feed and
// cut, as in nota_print.h. The cart printout's "Berhasil Ter Print" belongs to the screen, shown
// only after sendPrintJob succeeded.
#include <cstdint>
#include <string>

#include "printing/nota_print.h"

namespace lumora::printing {

namespace nota_produk {
// The cart's item block: with listMode off the receipt's block (nota_print::setListView); with it
// on, "n Item" and "n+bonus Item _____" for ticking, then the bonus row; no prices.
Bytes setListView(const Row& line, int64_t bonus, double discount, NameMode mode, const Generator& g, bool listMode);
}  // namespace nota_produk

// The cart (the sale kind's "Keranjang" lines) under the title: a bill with totals, or in listMode
// a list of quantities. cartTotal is pos.total.
Bytes printProdukKeranjang(Context& ctx, bool listMode, int64_t cartTotal, const std::string& title,
                           const NotaPictures& pictures = {});

// The QRIS ticket of a merchant record whose qrcode_lengkap already carries the amount
// (qris::qrisPayment): the code of text slot edit10 (when akun.nota_kode_transaksi is on), the payment
// kind of drop-down slot 12, today's date, the name of edit11 (when akun.nota_nama_transaksi is on),
// the merchant, the QR code and "TOTAL : " with the amount.
Bytes printQRIS(Context& ctx, const Row& record, int64_t amount, const NotaPictures& pictures = {});

}  // namespace lumora::printing
