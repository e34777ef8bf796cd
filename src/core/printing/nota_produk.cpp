/*
 * Builds the two printouts handed out before payment, both framed by the shop header and the name
 * logo of the receipt. The cart printout gets its lines from readNotaLines under the cart rules
 * and runs each item through this file's setListView, which passes to the receipt's block unless
 * quantities alone are wanted. The QRIS ticket reads no transaction lines: its text comes from the
 * form slots and the merchant record, so the form must still be filled in when it is called.
 */
#include "printing/nota_produk.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "printing/printer_controller.h"
#include "sales/transaksi_tables.h"

namespace lumora::printing {
namespace {

using sales::asDouble;
using sales::asText;
using sales::field;

constexpr Style kTitle{.bold = true, .align = Align::center};

}  // namespace

namespace nota_produk {

// In list mode the discount is left out. A quantity of 3 with a bonus of 1 gives "3 Item" on the
// left and "4 Item _____" on the right, so the count to tick includes the free goods, then "Bonus
// 1 Item".
Bytes setListView(const Row& line, int64_t bonus, double discount, NameMode mode, const Generator& g, bool listMode) {
  if (!listMode) return nota_print::setListView(line, bonus, discount, mode, g);
  const double jumlah = asDouble(field(line, "jumlah"));
  Bytes b = nameRow(line, mode, g);
  b += g.row({{currencyFormatter(jumlah) + " Item", 6},
              {currencyFormatter(jumlah + static_cast<double>(bonus)) + " Item _____", 6, Align::right}});
  if (bonus > 0) b += g.row({{"Bonus " + currencyFormatter(static_cast<double>(bonus)) + " Item", 8}, {"", 4}});
  return b;
}

}  // namespace nota_produk

Bytes printProdukKeranjang(Context& ctx, bool listMode, int64_t cartTotal, const std::string& title,
                           const NotaPictures& pictures) {
  const Generator g(paperSize(ctx));
  auto money = [&](const std::string& label, double amount) {
    return g.row({{label, 7}, {rupiah(amount), 5, Align::right}});
  };
  Bytes b = g.reset();
  b += shopHeader(ctx, g, pictures);
  b += g.hr();
  b += g.text(title, kTitle);
  b += g.hr();

  // The values follow the order of the placeholders. Reading as a cart is what splits the deposit
  // lines off, which the totals below rely on.
  const NotaLines lines = readNotaLines(ctx, "id_jenis_transaksi = ? and status_transaksi = ?",
                                        {sales::jenisTransaksi(ctx), std::string(sales::kKeranjang)}, true);
  for (const auto& i : lines.products)
    b += nota_produk::setListView(i.line, i.bonus, i.discount, NameMode::split, g, listMode);
  for (const auto& i : lines.menus)
    b += nota_produk::setListView(i.line, i.bonus, i.discount, NameMode::split, g, listMode);
  for (const auto& i : lines.services)
    b += nota_produk::setListView(i.line, 0, i.discount, NameMode::split, g, listMode);

  // List mode stops after products, menus and services: plain and other lines, discounts, VAT and
  // deposits do not appear on it.
  if (!listMode) {
    // t starts without deposits, loses the other lines and VAT, then regains them as they are
    // printed. A cartTotal of 165000 with 50000 deposit, 5000 other and 10000 VAT gives "Total"
    // 100000, "Total Biaya" 105000 and "Total Keseluruhan" 115000.
    double t = static_cast<double>(cartTotal) - totalOf(lines.deposits);
    for (const auto& i : lines.plain) b += nota_produk::setListView(i.line, 0, 0, NameMode::cut, g, false);
    t -= totalOf(lines.other);
    b += g.hr();
    for (const auto& d : lines.discounts) b += money("Potongan Harga", asDouble(field(d.line, "total")));
    const double vat = totalOf(lines.vat);
    t -= vat;
    b += money("Total", t);
    if (!lines.other.empty()) {
      for (const auto& i : lines.other) b += nota_produk::setListView(i.line, 0, 0, NameMode::cut, g, false);
      t += totalOf(lines.other);
      b += money("Total Biaya", t);
    }
    if (!lines.vat.empty()) {
      // Added back before the grand total, so that line includes VAT whether or not there were
      // other lines.
      t += vat;
      for (const auto& v : lines.vat) {
        const std::string nama = asText(field(v.line, "nama_transaksi"));
        b += money(nama.substr(0, nama.find('-')), asDouble(field(v.line, "total")));
      }
    }
    b += g.hr();
    b += money("Total Keseluruhan", t);
    // Shown apart, below the grand total, and never added back to it.
    if (!lines.deposits.empty()) {
      b += g.hr();
      for (const auto& d : lines.deposits) b += money("Total Deposit", asDouble(field(d.line, "total")));
    }
  }
  b += g.hr();
  b += g.text("Apakah Pesanan Sudah Lengkap ?", kTitle);
  b += g.text("Terima Kasih", kTitle);
  b += g.hr();
  b += nameLogo(g, pictures);
  return b;
}

// The amount is only printed as text, while the QR code is taken from the record unchanged.
// Nothing here compares the two, so the caller must pass the amount the code was made for.
Bytes printQRIS(Context& ctx, const Row& record, int64_t amount, const NotaPictures& pictures) {
  const Generator g(paperSize(ctx));
  const Style centred{.align = Align::center};
  Bytes b = g.reset();
  b += shopHeader(ctx, g, pictures);
  b += g.hr();
  b += g.row({{ctx.akun.nota_kode_transaksi ? ctx.formSlots.EditTextku(10) : "", 8},
              {ctx.formSlots.getSpinnertxt(12), 4, Align::right}});
  b += g.row({{UbahDateTime1(getDate(ctx.clock())), 6}, {"", 6}});
  b += g.hr();
  if (ctx.akun.nota_nama_transaksi) {
    b += g.text(ctx.formSlots.EditTextku(11), kTitle);
    b += g.hr();
  }
  b += g.text(asText(field(record, "merchant_name")), kTitle);
  b += g.text("NMID: " + asText(field(record, "tanda_id")) + asText(field(record, "merchant_id")), centred);
  b += g.text(" ", centred);
  b += g.qrcode(asText(field(record, "qrcode_lengkap")), Align::center, 4);
  b += g.text(" ", centred);
  b += g.text(asText(field(record, "bank")), kTitle);
  b += g.text(asText(field(record, "merchant_city")), centred);
  b += g.text(asText(field(record, "identifikasi_bank")), centred);
  b += g.hr();
  b += g.text("TOTAL : " + rupiah(static_cast<double>(amount)), kTitle);
  b += g.hr();
  b += nameLogo(g, pictures);
  return b;
}

}  // namespace lumora::printing
