#include "shift/stop_work_report.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "printing/printer_controller.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::shift {
namespace {

using printing::Align;
using printing::Bytes;
using printing::Generator;
using sales::asDouble;
using sales::asInt;
using sales::asText;
using sales::field;

bool isDigits(const std::string& s) {
  return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos;
}

db::SqlValue idValue(const std::string& id) {
  if (isDigits(id)) return static_cast<int64_t>(std::stoll(id));
  return id;
}

// A sale condition's column names, qualified by the alias of the lines in a join.
std::string qualified(std::string condition, const std::string& alias) {
  for (const std::string column : {"status_transaksi", "total"}) {
    const std::string word = " " + column + " ";
    for (size_t at = condition.find(word); at != std::string::npos; at = condition.find(word, at + word.size()))
      condition.replace(at + 1, column.size(), alias + "." + column), at += alias.size() + 1;
  }
  return condition;
}

double lineSum(Context& ctx, const db::SqlValue& id, const char* jenis) {
  auto rows = db::selectSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi_log"), "ifnull(sum(total), 0) as total",
                               std::string("where jenis_pembayaran = ? and id_checkin = ? and id_jenis_transaksi = 7 ") +
                                   sales::sql::status_total,
                               "", {std::string(jenis), id});
  return asDouble(field(rows.at(0), "total"));
}

int64_t saleCount(Context& ctx, const db::SqlValue& id, const std::string& state) {
  auto rows = db::selectSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi"), "ifnull(count(id), 0) as jumlah",
                               "where id_checkin = ? and id_jenis_transaksi = 7 and " + state, "", {id});
  return asInt(field(rows.at(0), "jumlah"));
}

// One section of the items sold; nothing when its table cannot be read.
Bytes itemsSold(Context& ctx, const Generator& g, const db::SqlValue& id, const std::string& itemTable,
                const std::string& link, const std::string& heading) {
  const std::string word = ctx.pos.tabel_kode;
  db::SqliteJson rows;
  try {
    rows = db::selectSqlite(ctx.db(),
                            "t_" + word + itemTable + " a inner join t_" + word + "_transaksi_log b on b." + link + "=a.id",
                            "a.nama, ifnull(sum(b.jumlah), 0) as jumlah ",
                            "where b.id_checkin = ? " + qualified(sales::sql::status_jumlah, "b") +
                                " and b.id_jenis_transaksi = 7",
                            "group by a.id", {id});
  } catch (const std::exception& e) {
    logLine("closing report: " + itemTable + " section left out: " + errorText(e));
    return {};
  }
  Bytes b = g.text(heading, {.bold = true, .align = Align::center});
  b += g.hr();
  for (const auto& r : rows)
    b += g.row({{asText(field(r, "nama")), 8}, {currencyFormatter(asDouble(field(r, "jumlah"))), 4, Align::right}});
  b += g.hr();
  return b;
}

Bytes saleLines(Context& ctx, const Generator& g, const db::SqlValue& id) {
  using printing::NameMode;
  namespace np = printing::nota_print;
  Bytes b = g.text("LAPORAN TRANSAKSI", {.bold = true, .align = Align::center});
  b += g.hr();
  const printing::NotaLines lines = printing::readShiftLines(
      ctx, "id_checkin = ? and status_transaksi not in ('Return', 'Return Kredit') and id_jenis_transaksi = 7", {id});
  for (const auto& i : lines.products) b += np::setListView(i.line, i.bonus, i.discount, NameMode::split, g);
  for (const auto& i : lines.menus) b += np::setListView(i.line, i.bonus, i.discount, NameMode::split, g);
  for (const auto& i : lines.services) b += np::setListView(i.line, 0, i.discount, NameMode::split, g);
  for (const auto& i : lines.plain) b += np::setListView(i.line, 0, 0, NameMode::cut, g);
  b += g.hr();
  for (const auto& d : lines.discounts)
    b += g.row({{"Potongan Harga", 7}, {rupiah(asDouble(field(d.line, "total"))), 5, Align::right}});
  for (const auto& i : lines.other) b += np::setListView(i.line, 0, 0, NameMode::cut, g);
  return b;
}

std::string serviceHeading(const std::string& word) {
  if (word == "klinik") return "LAYANAN PEMERIKSAAN TERJUAL";
  if (word == "rental") return "LAYANAN RENTAL TERJUAL";
  return "LAYANAN JASA TERJUAL";
}

}  // namespace

std::optional<ShiftFigures> readShiftFigures(Context& ctx, const std::string& idChecking) {
  try {
    auto rows = db::selectSqlite(ctx.db(), "t_checking", "*", "where id = ?", "", {idValue(idChecking)});
    if (rows.empty()) return std::nullopt;
    ShiftFigures f;
    f.shift = rows[0];
    const db::SqlValue id = sales::toSqlValue(field(f.shift, "id"));
    f.tunai = lineSum(ctx, id, "TUNAI");
    f.nonTunai = lineSum(ctx, id, "NON TUNAI");
    f.selesai = saleCount(ctx, id, "status_transaksi = 'Tersimpan'");
    f.draft = saleCount(ctx, id, "status_transaksi = 'Draft'");
    f.kredit = saleCount(ctx, id, "status_transaksi = 'Kredit'");
    f.retur = saleCount(ctx, id, "status_transaksi in ('Return', 'Return Kredit')");
    return f;
  } catch (const std::exception& e) {
    logLine("shift figures unreadable: " + errorText(e));
    return std::nullopt;
  }
}

std::optional<Bytes> printNotaStopWork(Context& ctx, bool produk, bool transaksi, const std::string& idChecking,
                                       const printing::NotaPictures& pictures) {
  const std::optional<ShiftFigures> f = readShiftFigures(ctx, idChecking);
  if (!f) return std::nullopt;
  const Generator g(printing::paperSize(ctx));
  const db::SqlValue id = sales::toSqlValue(field(f->shift, "id"));
  auto pair = [&](const std::string& l, const std::string& r, bool bold = false) {
    return g.row({{l, 5}, {r, 7, Align::right}}, bold);
  };
  auto count = [&](const std::string& l, int64_t n, bool bold = false) {
    return g.row({{l, 7}, {currencyFormatter(static_cast<double>(n)), 5, Align::right}}, bold);
  };

  Bytes b = g.reset();
  b += printing::shopHeader(ctx, g, pictures);
  b += g.hr();
  b += pair("Tanggal", UbahDateTime1(getDate(ctx.clock())));
  b += g.hr();
  b += pair("BUKA KASIR", UbahDateTime3(asText(field(f->shift, "waktu_start"))), true);
  b += pair("TUTUP KASIR", UbahDateTime3(asText(field(f->shift, "waktu_stop"))), true);
  b += g.hr();
  if (const std::string kasir = asText(field(f->shift, "nama_kasir")); !kasir.empty())
    b += pair("Nama Kasir ", kasir, true);
  if (const std::string jadwal = asText(field(f->shift, "keterangan")); !jadwal.empty())
    b += pair("Schedule ", jadwal, true);
  b += g.hr();
  b += pair("TUNAI ", rupiah(f->tunai));
  b += pair("NON TUNAI ", rupiah(f->nonTunai));
  b += g.hr();
  b += pair("TOTAL ", rupiah(f->tunai + f->nonTunai), true);
  b += g.hr();
  b += count("Transaksi Selesai ", f->selesai);
  b += count("Transaksi Draft ", f->draft);
  b += count("Transaksi Kredit ", f->kredit);
  b += count("Transaksi Return ", f->retur);
  b += g.hr();
  b += count("JUMLAH TRANSAKSI ", f->jumlah(), true);
  b += g.hr();
  if (produk) {
    b += itemsSold(ctx, g, id, "_produk", "id_produk", "PRODUK TERJUAL");
    b += itemsSold(ctx, g, id, "_menu", "id_menu", "MENU TERJUAL");
    b += itemsSold(ctx, g, id, "_service", "id_jasa", serviceHeading(ctx.pos.tabel_kode));
  }
  if (transaksi) {
    try {
      b += saleLines(ctx, g, id);
    } catch (const std::exception& e) {
      logLine("closing report not printed: " + errorText(e));
      return std::nullopt;
    }
  }
  b += printing::nameLogo(g, pictures);
  return b;
}

}  // namespace lumora::shift
