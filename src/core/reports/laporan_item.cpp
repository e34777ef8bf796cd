/*
 * Turns a sub-report label and the filter slots into one SQL statement over the shop's tables, and
 * its result into text rows with grouped numbers. The label's position in the subReports table
 * picks both the headers and the switch case of its kind, so table and cases share one order.
 * sidesStatement does the common joining; the three statement functions supply the sums and the
 * outer columns. Placeholders and bound values are built side by side and must keep the same
 * order. itemRefusal answers with a message for the screen, while itemStatement tests label,
 * column and tables itself and throws. laporanItem puts the whole report together.
 */
#include "reports/laporan_item.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "common/context.h"
#include "db/db_helper.h"
#include "reports/laporan_keuangan.h"
#include "sales/transaksi_tables.h"
#include "shell/dashboard_totals.h"

namespace lumora::reports {
namespace {

using Json = nlohmann::ordered_json;

// Labels in one row share the headers and therefore the statement case. "No" is the running number
// made by itemRows, so the SQL returns only the headers after it, in the same order.
struct SubReport {
  std::vector<std::string> labels;
  std::vector<std::string> headers;
};

// A row's index is the case number in its kind's statement function, so a row inserted in the
// middle shifts the cases after it. Each header after "No" must also be, once passed through
// columnKey, the alias of its outer column: "Total Harga" is selected and sorted as total_harga.
const std::vector<SubReport>& subReports(ItemKind kind) {
  static const std::vector<SubReport> produk = {
      {{"Produk Terlaris"}, {"No", "Kode Produk", "Nama Produk", "Jumlah", "Total Harga"}},
      {{"Omset Produk"}, {"No", "Kode Produk", "Nama Produk", "Total Penjualan"}},
      {{"Stok Produk"},
       {"No", "Kode Produk", "Nama Produk", "Stok Awal", "Stok Masuk", "Stok Keluar", "Stok Inventori", "Sisa Stok"}},
      {{"Bonus Produk"}, {"No", "Kode Produk", "Nama Produk", "Bonus Masuk", "Bonus Keluar", "Sisa Bonus"}},
      {{"Inventori Produk"},
       {"No", "Kode Produk", "Nama Produk", "Produk Expired", "Produk Rusak", "Produk Hilang", "Total Inventori"}},
      {{"Potongan Harga Produk"},
       {"No", "Kode Produk", "Nama Produk", "Potongan Harga Pembelian Produk", "Potongan Harga Penjualan Produk",
        "Total Potongan Harga"}},
      {{"Komisi Produk"}, {"No", "Kode Produk", "Nama Produk", "Total Komisi Sales"}},
      {{"Profit Produk"},
       {"No", "Kode Produk", "Nama Produk", "Jumlah", "Total Penjualan", "Total Modal", "Total Potongan",
        "Total Komisi Sales", "Total Profit Produk"}},
      {{"Estimasi Modal"},
       {"No", "Kode Produk", "Nama Produk", "Stok Ready", "Total Modal", "Estimasi Omset", "Estimasi Profit"}},
  };
  static const std::vector<SubReport> menu = {
      {{"Menu Terlaris"}, {"No", "Kode Menu", "Nama Menu", "Jumlah", "Total Harga"}},
      {{"Omset Menu"}, {"No", "Kode Menu", "Nama Menu", "Total Penjualan"}},
      {{"Bonus Menu"}, {"No", "Kode Menu", "Nama Menu", "Bonus Penjualan"}},
      {{"Potongan Harga Menu"}, {"No", "Kode Menu", "Nama Menu", "Potongan Harga Penjualan Menu"}},
      {{"Komisi Menu"}, {"No", "Kode Menu", "Nama Menu", "Total Komisi Sales"}},
      {{"Profit Menu"},
       {"No", "Kode Menu", "Nama Menu", "Total Penjualan Menu", "Total Potongan", "Total Komisi Sales",
        "Total Profit Menu"}},
  };
  // Service types share a row while their columns agree. Rental has its own commission and profit
  // rows because it adds the worker allowance column: "Profit Layanan Jasa" is row 5, "Profit
  // Layanan Rental" row 6.
  static const std::vector<SubReport> jasa = {
      {{"Layanan Jasa Terlaris", "Layanan Pemeriksaan Terlaris", "Layanan Rental Terlaris"},
       {"No", "Nama Jasa", "Jumlah", "Total Harga"}},
      {{"Omset Layanan Jasa", "Omset Layanan Pemeriksaan", "Omset Layanan Rental"},
       {"No", "Nama Jasa", "Total Transaksi"}},
      {{"Potongan Harga Layanan Jasa", "Potongan Harga Layanan Pemeriksaan", "Potongan Harga Layanan Rental"},
       {"No", "Nama Jasa", "Total Potongan Harga"}},
      {{"Komisi Layanan Jasa", "Komisi Layanan Pemeriksaan"},
       {"No", "Nama Jasa", "Total Komisi Sales", "Total Komisi Pekerja"}},
      {{"Komisi & Tunjangan Layanan Rental"},
       {"No", "Nama Jasa", "Total Komisi Sales", "Total Komisi Pekerja", "Total Tunjangan Pekerja"}},
      {{"Profit Layanan Jasa", "Profit Layanan Pemeriksaan"},
       {"No", "Nama Jasa", "Total Transaksi Jasa", "Total Komisi Sales", "Total Komisi Pekerja", "Total Potongan",
        "Total Profit Jasa"}},
      {{"Profit Layanan Rental"},
       {"No", "Nama Jasa", "Total Transaksi Jasa", "Total Komisi Sales", "Total Komisi Pekerja",
        "Total Tunjangan Pekerja", "Total Potongan", "Total Profit Jasa"}},
  };
  switch (kind) {
    case ItemKind::produk:
      return produk;
    case ItemKind::menu:
      return menu;
    default:
      return jasa;
  }
}

// The index of the label's row in its kind's table, -1 outside it.
int subReportOf(ItemKind kind, const std::string& label) {
  const auto& all = subReports(kind);
  for (size_t i = 0; i < all.size(); ++i)
    if (std::find(all[i].labels.begin(), all[i].labels.end(), label) != all[i].labels.end()) return static_cast<int>(i);
  return -1;
}

// The shop's table of the kind's items.
std::string itemTable(Context& ctx, ItemKind kind) {
  // The suffix must name the same table that the kind's statement function reads, because
  // itemStatement tests this one for existence before building the SQL.
  return sales::shopTable(ctx, kind == ItemKind::produk ? "_produk" : kind == ItemKind::menu ? "_menu" : "_service");
}

// Columns that are shown as they are (no, the code and the name are the rest).
size_t textColumns(ItemKind kind) { return kind == ItemKind::jasa ? 2 : 3; }

// A condition over the lines called l, with its values in order.
struct Cond {
  // Holds one ? per entry of values, in the same order. Conditions are joined by a bare "and", so
  // one that contains "or" needs its own brackets.
  std::string sql;
  db::SqlValues values;
};

Cond inList(const std::string& column, const db::SqlValues& values) {
  // An empty list becomes the constant 0, which is false in SQL, so no line matches and there is
  // no ? left without a value.
  if (values.empty()) return {"0", {}};
  return {column + " in (" + db::placeholders(values.size()) + ")", values};
}

// Text and values grow in the same step, which keeps the nth ? on the nth value however many
// conditions are chained.
void andWith(Cond& c, const Cond& more) {
  c.sql += " and " + more.sql;
  c.values.insert(c.values.end(), more.values.begin(), more.values.end());
}

db::SqlValues textValues(const std::vector<std::string>& words) { return db::SqlValues(words.begin(), words.end()); }

struct Filters {
  // The order of the members matters: itemStatement fills this struct by position, and four
  // neighbouring strings would swap without a compile error.
  std::string from, to, status, payment;
  // The statuses that stand in for the "all statuses" choice; with one status chosen, salesCond
  // binds that status and leaves these unused.
  std::vector<std::string> words;
  db::SqlValues kinds;
};

Cond paymentCond(const Filters& f) {
  // The "all" choice still names the two payment kinds, so a line whose payment kind is null or
  // something else stays out of the sums.
  if (f.payment == kSemuaJenisPembayaran) return {"l.jenis_pembayaran in ('TUNAI', 'NON TUNAI')", {}};
  return {"l.jenis_pembayaran = ?", {f.payment}};
}

// The sales condition; withPayment false drops its payment test (stock-outs carry no payment kind).
Cond salesCond(const Filters& f, bool withPayment = true) {
  // Values are bound as from, to, the kinds, the status or statuses, then the payment kind if one
  // is chosen. Both ends of the date range are included.
  Cond c{"l.tgl between ? and ?", {f.from, f.to}};
  andWith(c, inList("l.id_jenis_transaksi", f.kinds));
  andWith(c, f.status == kSemuaStatusTransaksi ? inList("l.status_transaksi", textValues(f.words))
                                               : Cond{"l.status_transaksi = ?", {f.status}});
  if (withPayment) andWith(c, paymentCond(f));
  return c;
}

// The purchase side: product purchases (kind 5) of the range.
Cond purchaseCond(const Filters& f) {
  Cond c{"l.tgl between ? and ? and l.id_jenis_transaksi = 5", {f.from, f.to}};
  // The chosen status narrows purchases only if it is "Tersimpan" or "Kredit". With any other
  // single status, purchases count in every non-null status except Draft, so the purchase column
  // does not go empty because of a status picked for the sales side.
  if (f.status == kSemuaStatusTransaksi)
    andWith(c, inList("l.status_transaksi", textValues(f.words)));
  else if (f.status == "Tersimpan" || f.status == "Kredit")
    andWith(c, {"l.status_transaksi = ?", {f.status}});
  else
    andWith(c, {"l.status_transaksi != 'Draft'", {}});
  andWith(c, paymentCond(f));
  return c;
}

// One side of a report: the lines that meet cond, summed per item by the given sums.
struct Side {
  // Aliases must differ between the sides of one statement and from r and the item columns, since
  // they all meet in one inner select.
  std::string sums;  // "sum(...) a, sum(...) b"
  Cond cond;
};

// The statement: every item of table (or only those with lines, when inner), its sides' sums joined
// by item, the outer columns over them, ordered by the sort key (the item table's order among ties).
using Statement = ItemStatement;

// Each side is summed in its own subquery before it is joined, so an item with 3 purchase lines
// and 4 sales lines yields one row and not 12 multiplied ones. The condition also sits inside the
// subquery: placed after a left join, it would drop the items without matching lines. With no
// sides, the statement reads the item table alone.
Statement sidesStatement(const std::string& items, const std::string& itemColumns, const std::string& lines,
                        const std::string& lineKey, const std::vector<Side>& sides, bool inner,
                        const std::string& outer, const std::string& order) {
  Statement st;
  std::string from = items + " p";
  // r carries the item's rowid out to the outer level, where the "order by" uses it to settle
  // ties.
  std::string inside = "select p.rowid r, " + itemColumns;
  for (size_t i = 0; i < sides.size(); ++i) {
    // Sides are named s0, s1 and so on, and their keys item_s0, item_s1, so that the ".*" of two
    // sides never brings in the same key name twice.
    const std::string a = "s" + std::to_string(i);
    inside += ", " + a + ".*";
    from += std::string(inner ? " join " : " left join ") + "(select l." + lineKey + " item_" + a + ", " +
            sides[i].sums + " from " + lines + " l where " + sides[i].cond.sql + " group by l." + lineKey + ") " + a +
            " on " + a + ".item_" + a + " = p.id";
    // Values follow the order in which the subqueries stand in the text, since the placeholders
    // are positional.
    st.values.insert(st.values.end(), sides[i].cond.values.begin(), sides[i].cond.values.end());
  }
  st.sql = "select " + outer + " from (" + inside + " from " + from + ") " + order;
  return st;
}

// Free units count as sold, discount lines do not. Lines of 3 units at 30000, 1 unit at 0 and 1 at
// -5000 give 4 units, while the plain sum of total is 25000.
const char* kJumlahTerjual = "sum(case when l.total >= 0 then l.jumlah else 0 end)";
// The share is multiplied as stored, with no division by 100: 0.05 on a total of 10000 gives 500.
// A null total or share counts as 0.
const char* kKomisi = "sum(ifnull(l.total, 0) * ifnull(l.persen_komisi, 0))";
// Discounts are lines with a negative total; the leading minus shows them as a positive amount, so
// a line of -5000 reads as 5000.
const char* kPotongan = "-sum(case when l.total < 0 then l.total else 0 end)";
// Free units: lines with no price.
const char* kBonus = "sum(case when l.total = 0 then l.jumlah else 0 end)";

// A left join leaves null in the sums of an item without matching lines, and null would spread
// through any arithmetic on them. Wrapping each sum shows 0 and keeps the differences and products
// valid.
std::string z(const std::string& c) { return "ifnull(" + c + ", 0)"; }

Statement produkStatement(Context& ctx, int which, const Filters& f, const std::string& order) {
  const std::string items = sales::shopTable(ctx, "_produk"), lines = sales::shopTable(ctx, "_transaksi_log");
  const std::string codes = "p.kode_produk kode_produk, p.nama nama_produk";
  const std::string heads = "kode_produk, nama_produk, ";
  // Opening stock plus stock in, less stock out and write-offs: 10 + 5 - (4 + 1) leaves 10. The
  // figures are running totals on the item row, so the date range has no effect on them.
  const std::string stokReady =
      "(ifnull(p.stok_awal, 0) + ifnull(p.total_masuk, 0)) - (ifnull(p.total_keluar, 0) + ifnull(p.total_expired, 0))";
  switch (which) {
    case 0:
    case 1:
      // Both cases use the same sums and differ only in the outer columns. The inner join leaves
      // out items with no matching line, so each joined row has its sums and needs no z around
      // them.
      return sidesStatement(items, codes, lines, "id_produk",
                           {{std::string(kJumlahTerjual) + " j, ifnull(sum(l.total), 0) t", salesCond(f)}}, true,
                           heads + (which == 0 ? "j jumlah, t total_harga" : "t total_penjualan"), order);
    case 2:
      // No sides are passed, hence no values are bound and none of the filters apply; the row
      // comes wholly from the item's own columns.
      return sidesStatement(items,
                           // An empty opening stock shows as 0 and sorts as the 0 it shows, not as text.
                           codes + ", ifnull(p.stok_awal, 0) + 0 stok_awal, ifnull(p.total_masuk, 0) stok_masuk, "
                                   "ifnull(p.total_keluar, 0) stok_keluar, ifnull(p.total_expired, 0) stok_inventori, " +
                               stokReady + " sisa_stok",
                           lines, "id_produk", {}, false,
                           heads + "stok_awal, stok_masuk, stok_keluar, stok_inventori, sisa_stok", order);
    case 3:
      // Free units bought are m and free units sold are k, each under its own condition: 4
      // received and 1 given away leave 3.
      return sidesStatement(items, codes, lines, "id_produk",
                           {{std::string(kBonus) + " m", purchaseCond(f)}, {std::string(kBonus) + " k", salesCond(f)}}, false,
                           heads + z("m") + " bonus_masuk, " + z("k") + " bonus_keluar, " + z("m") + " - " + z("k") +
                               " sisa_bonus",
                           order);
    case 4:
      // One pass splits the quantities by status, so choosing the single status "Rusak" leaves the
      // other two columns at 0. The alias is rs because r is already the rowid used for ties.
      return sidesStatement(items, codes, lines, "id_produk",
                           {{"sum(case when l.status_transaksi = 'Expired' then l.jumlah else 0 end) e, "
                             "sum(case when l.status_transaksi = 'Rusak' then l.jumlah else 0 end) rs, "
                             "sum(case when l.status_transaksi = 'Hilang' then l.jumlah else 0 end) h",
                             salesCond(f, false)}},
                           false,
                           heads + z("e") + " produk_expired, " + z("rs") + " produk_rusak, " + z("h") +
                               " produk_hilang, " + z("e") + " + " + z("rs") + " + " + z("h") + " total_inventori",
                           order);
    case 5:
      // Discounts received on purchases less discounts given on sales: 8000 and 3000 give 5000,
      // and the total turns negative when more was given than received.
      return sidesStatement(items, codes, lines, "id_produk",
                           {{std::string(kPotongan) + " b", purchaseCond(f)}, {std::string(kPotongan) + " s", salesCond(f)}}, false,
                           heads + z("b") + " potongan_harga_pembelian_produk, " + z("s") +
                               " potongan_harga_penjualan_produk, " + z("b") + " - " + z("s") + " total_potongan_harga",
                           order);
    case 6:
      return sidesStatement(items, codes, lines, "id_produk", {{std::string(kKomisi) + " k", salesCond(f)}}, false,
                           heads + z("k") + " total_komisi_sales", order);
    case 7:
      // The discount is shown but not subtracted again, because its negative lines already lower
      // t. With t 25000, 3 units at a cost of 6000 and commission 1000, the profit is 25000 -
      // (18000 + 1000) = 6000. Cost is taken from the item row, not from the sales lines, and free
      // units carry it too because j counts them.
      return sidesStatement(
          items, codes + ", ifnull(p.harga_modal, 0) hm", lines, "id_produk",
          {{std::string(kJumlahTerjual) + " j, sum(l.total) t, " + kPotongan + " pt, " + kKomisi + " k", salesCond(f)}},
          false,
          heads + z("j") + " jumlah, " + z("t") + " total_penjualan, " + z("j") + " * hm total_modal, " + z("pt") +
              " total_potongan, " + z("k") + " total_komisi_sales, " + z("t") + " - (" + z("j") + " * hm + " + z("k") +
              ") total_profit_produk",
          order);
    default:
      // Also the case for row 8, the last of the table. It values the stock at hand without
      // reading any lines: 10 ready at cost 6000 and price 9000 give 60000, 90000 and an estimated
      // profit of 30000.
      return sidesStatement(items,
                           codes + ", " + stokReady + " sr, ifnull(p.harga_modal, 0) hm, ifnull(p.harga_jual, 0) hj",
                           lines, "id_produk", {}, false,
                           heads + "sr stok_ready, sr * hm total_modal, sr * hj estimasi_omset, sr * hj - sr * hm "
                                   "estimasi_profit",
                           order);
  }
}

Statement menuStatement(Context& ctx, int which, const Filters& f, const std::string& order) {
  const std::string items = sales::shopTable(ctx, "_menu"), lines = sales::shopTable(ctx, "_transaksi_log");
  // The menu table keeps its code in kode_produk as well; it is renamed here so that the key of
  // the "Kode Menu" header finds it.
  const std::string codes = "p.kode_produk kode_menu, p.nama nama_menu";
  const std::string heads = "kode_menu, nama_menu, ";
  // One condition serves all the menu cases, as there is no purchase side here.
  const Cond c = salesCond(f);
  switch (which) {
    case 0:
    case 1:
      return sidesStatement(items, codes, lines, "id_menu",
                           {{std::string(kJumlahTerjual) + " j, ifnull(sum(l.total), 0) t", c}}, true,
                           heads + (which == 0 ? "j jumlah, t total_harga" : "t total_penjualan"), order);
    case 2:
      return sidesStatement(items, codes, lines, "id_menu",
                           {{std::string(kBonus) + " b", c}}, false,
                           heads + z("b") + " bonus_penjualan", order);
    case 3:
      return sidesStatement(items, codes, lines, "id_menu", {{std::string(kPotongan) + " pt", c}}, false,
                           heads + z("pt") + " potongan_harga_penjualan_menu", order);
    case 4:
      return sidesStatement(items, codes, lines, "id_menu", {{std::string(kKomisi) + " k", c}}, false,
                           heads + z("k") + " total_komisi_sales", order);
    default:
      // Profit is sales less commission, with no cost price in it. As with products, t already
      // contains the negative discount lines, so pt is for display only.
      return sidesStatement(items, codes, lines, "id_menu",
                           {{"sum(l.total) t, " + std::string(kPotongan) + " pt, " + kKomisi + " k", c}}, false,
                           heads + z("t") + " total_penjualan_menu, " + z("pt") + " total_potongan, " + z("k") +
                               " total_komisi_sales, " + z("t") + " - " + z("k") + " total_profit_menu",
                           order);
  }
}

Statement jasaStatement(Context& ctx, int which, const Filters& f, const std::string& order) {
  const std::string items = sales::shopTable(ctx, "_service"), lines = sales::shopTable(ctx, "_transaksi_log");
  const std::string workers = sales::shopTable(ctx, "_transaksi_teknisi");
  const std::string codes = "p.nama nama_jasa";
  const std::string heads = "nama_jasa, ";
  const Cond c = salesCond(f);
  // Adds the workers' pay to a one-sided statement by splicing a second subquery into the finished
  // text. It depends on the exact wording that sidesStatement writes, with the alias p, the left
  // join and the side name s0; a change there must be carried over here.
  auto withWorkers = [&](const std::string& lineSums, const std::string& outer) {
    Statement st = sidesStatement(items, codes, lines, "id_jasa", {{lineSums, c}}, false, outer, order);
    // A worker row counts once for its service when any line of that service in its transaction
    // meets the condition.
    const std::string pairs = "(select d.item_w, sum(ifnull(w.komisi_teknisi, 0)) kp, sum(ifnull(w.tunjangan_teknisi, "
                              "0)) tp from " + workers + " w join (select distinct l.id_jasa item_w, l.id_transaksi t from " +
                              lines + " l where " + c.sql + ") d on d.t = w.id_transaksi group by d.item_w) w";
    const std::string anchor = " from " + items + " p left join";
    const size_t at = st.sql.find(anchor);
    // A find that misses returns npos, and replace then throws std::out_of_range, so a changed
    // anchor stops the report and does not produce a wrong one.
    st.sql.replace(at, anchor.size(), " from " + items + " p left join " + pairs + " on w.item_w = p.id left join");
    const std::string star = ", s0.*";
    // Only kp and tp are lifted out of the worker subquery; without this the outer columns could
    // not name them.
    st.sql.replace(st.sql.find(star), star.size(), ", w.kp kp, w.tp tp, s0.*");
    // The spliced subquery stands before s0 in the text and repeats the same condition, so its
    // copy of the values has to come first.
    db::SqlValues values = c.values;
    values.insert(values.end(), st.values.begin(), st.values.end());
    st.values = std::move(values);
    return st;
  };
  switch (which) {
    case 0:
    case 1:
      return sidesStatement(items, codes, lines, "id_jasa",
                           {{std::string(kJumlahTerjual) + " j, ifnull(sum(l.total), 0) t", c}}, true,
                           heads + (which == 0 ? "j jumlah, t total_harga" : "t total_transaksi"), order);
    case 2:
      return sidesStatement(items, codes, lines, "id_jasa", {{std::string(kPotongan) + " pt", c}}, false,
                           heads + z("pt") + " total_potongan_harga", order);
    case 3:
      // This row's headers have no allowance, so tp is computed but not selected; the rental row
      // below selects it.
      return withWorkers(std::string(kKomisi) + " k",
                         heads + z("k") + " total_komisi_sales, " + z("kp") + " total_komisi_pekerja");
    case 4:
      return withWorkers(std::string(kKomisi) + " k", heads + z("k") + " total_komisi_sales, " + z("kp") +
                                                          " total_komisi_pekerja, " + z("tp") +
                                                          " total_tunjangan_pekerja");
    case 5:
      // Worker pay reduces the profit together with the sales commission: 100000 - (5000 + 20000)
      // gives 75000. The discount is already inside t.
      return withWorkers("sum(l.total) t, " + std::string(kPotongan) + " pt, " + kKomisi + " k",
                         heads + z("t") + " total_transaksi_jasa, " + z("k") + " total_komisi_sales, " + z("kp") +
                             " total_komisi_pekerja, " + z("pt") + " total_potongan, " + z("t") + " - (" + z("k") +
                             " + " + z("kp") + ") total_profit_jasa");
    default:
      return withWorkers("sum(l.total) t, " + std::string(kPotongan) + " pt, " + kKomisi + " k",
                         heads + z("t") + " total_transaksi_jasa, " + z("k") + " total_komisi_sales, " + z("kp") +
                             " total_komisi_pekerja, " + z("tp") + " total_tunjangan_pekerja, " + z("pt") +
                             " total_potongan, " + z("t") + " - (" + z("k") + " + " + z("kp") + " + " + z("tp") +
                             ") total_profit_jasa");
  }
}

// A cell read in place: a whole number (nearly all) straight from SQLite, without making its text;
// anything else from the text SQLite writes for it, as wholeAmount reads it. A real far from a half
// rounds alike either way (its text is within 0.005 of it below 1e13), so only a real near a half
// pays for the text.
int64_t cellNumber(const db::Database::RowReader& r, int column) {
  using Type = db::Database::RowReader::Type;
  switch (r.type(column)) {
    case Type::integer: return r.integer(column);
    case Type::null: return 0;
    case Type::real: {
      const double d = r.real(column);
      // With 12.3 the fraction is 0.2 away from a half, so it becomes 12 at once; 12.495 is 0.005
      // away and goes through the text. The inner fabs lets -7.8 take the same path to -8, and the
      // size limit keeps the result well within int64_t.
      if (std::isfinite(d) && std::fabs(d) < 1e13 && std::fabs(std::fabs(d - std::trunc(d)) - 0.5) > 0.01)
        return static_cast<int64_t>(std::llround(d));
      break;
    }
    default: break;
  }
  return wholeAmount(Json(std::string(r.text(column))));
}

}  // namespace

std::string columnKey(const std::string& text) {
  std::string out = text;
  // The cast to unsigned char is needed because tolower is undefined for negative char values,
  // which bytes above 127 can be.
  for (auto& ch : out) ch = ch == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

std::vector<std::string> itemHeaders(ItemKind kind, const std::string& label) {
  const int i = subReportOf(kind, label);
  // An unknown label gives an empty list, which callers use as the sign that there is no such
  // sub-report.
  return i < 0 ? std::vector<std::string>{} : subReports(kind)[static_cast<size_t>(i)].headers;
}

std::string sortOptions(ItemKind kind, const std::string& label) {
  std::string out = kPilihUrutan;
  const auto headers = itemHeaders(kind, label);
  // The options carry the header text unchanged, since itemRefusal and itemStatement compare slot
  // "8" with the headers. "Omset Menu" offers the prompt and "Total Penjualan".
  for (size_t i = textColumns(kind); i < headers.size(); ++i) out += "_!_" + headers[i];
  return out;
}

bool itemShowsPayment(ItemKind kind, const std::string& label) {
  // This sub-report is computed from the item row alone, so a payment choice could not change it.
  return !(kind == ItemKind::produk && label == "Estimasi Modal");
}

void initItemFilters(Context& ctx) {
  // Slots "8" and "7" start on prompts that match no header and no direction, so itemRefusal holds
  // the report back until both have been chosen.
  initLedgerFilters(ctx);
  ctx.formSlots.setSpinnertxt("8", kPilihUrutan);
  ctx.formSlots.setSpinnertxt("7", kPilihJenisUrut);
}

std::string itemRefusal(Context& ctx, ItemKind kind, const std::string& label) {
  const auto& slots = ctx.formSlots;
  const std::string column = slots.getSpinnertxt("8");
  const auto headers = itemHeaders(kind, label);
  // Only a column the sub-report offers sorts it; a label outside the table offers none.
  const bool offered = std::find(headers.begin() + static_cast<std::ptrdiff_t>(std::min(textColumns(kind), headers.size())),
                                 headers.end(), column) != headers.end();
  if (!offered) return kUrutanBelumDipilih;
  const std::string direction = slots.getSpinnertxt("7");
  if (direction != "Tertinggi" && direction != "Terendah") return kJenisUrutBelumDipilih;
  return rangeRefusal(slots.getDateku("1"), slots.getDateku("2"));
}

ItemStatement itemStatement(Context& ctx, ItemKind kind, const db::SqlValues& kinds, const Json& entry) {
  const std::string label = entryText(entry, "label");
  const int which = subReportOf(kind, label);
  // Past this test the headers are not empty, which makes the offset into them below valid.
  if (which < 0) throw ReportError("a label that is no sub-report");
  const auto headers = itemHeaders(kind, label);
  const auto& slots = ctx.formSlots;
  const std::string column = slots.getSpinnertxt("8");
  // The column name goes into the SQL as text, because a placeholder cannot stand for a column.
  // Only a header of this sub-report after the code and name gets that far.
  if (std::find(headers.begin() + static_cast<std::ptrdiff_t>(textColumns(kind)), headers.end(), column) ==
      headers.end())
    throw ReportError("a sort column the report does not have");
  // "Total Harga" with "Tertinggi" gives "order by total_harga desc, r". The tie-break r stays
  // ascending in both directions.
  const std::string order =
      "order by " + columnKey(column) + (slots.getSpinnertxt("7") == "Terendah" ? " asc" : " desc") + ", r";
  Filters f{slots.getDateku("1"), slots.getDateku("2"), slots.getSpinnertxt("4"), slots.getSpinnertxt("5"),
            statusWords(entry), kinds};
  auto& db = ctx.db();
  // An empty column list is taken as a missing table, which turns a raw SQL failure into a
  // ReportError.
  for (const std::string& t : {sales::shopTable(ctx, "_transaksi_log"), itemTable(ctx, kind)})
    if (db::tableColumnNames(db, t).empty()) throw ReportError("the shop has no table for the report");
  // Tested for each service report, including those whose statement does not join the workers.
  if (kind == ItemKind::jasa && db::tableColumnNames(db, sales::shopTable(ctx, "_transaksi_teknisi")).empty())
    throw ReportError("the shop has no worker table");
  return kind == ItemKind::produk ? produkStatement(ctx, which, f, order)
         : kind == ItemKind::menu ? menuStatement(ctx, which, f, order)
                                  : jasaStatement(ctx, which, f, order);
}

std::vector<Row> itemRows(Context& ctx, ItemKind kind, const db::SqlValues& kinds, const Json& entry) {
  std::vector<Row> rows;
  const auto headers = itemHeaders(kind, entryText(entry, "label"));
  // An unknown label yields no rows here, before itemStatement would throw for it.
  if (headers.empty()) return rows;
  const ItemStatement st = itemStatement(ctx, kind, kinds, entry);
  // No count of the items first: that reads the item table once more, and a growing list only
  // moves its rows.
  const size_t texts = textColumns(kind) - 1, n = headers.size() - 1;
  ctx.db().each(st.sql, st.values, [&](const db::Database::RowReader& r) {
    // Each row is made at its full size and its cells written in place.
    Row& row = rows.emplace_back(n + 1);
    // The new row is already in the vector, so its size is the row's number, starting at 1.
    row[0] = std::to_string(rows.size());
    for (size_t c = 0; c < n; ++c) {
      const int column = static_cast<int>(c);
      if (c < texts)
        row[c + 1].assign(r.text(column));
      else
        row[c + 1] = shell::groupedWhole(cellNumber(r, column));
    }
  });
  return rows;
}

std::vector<std::string> itemPdfWidths(ItemKind kind) {
  // Long enough for the widest sub-report of the kind, eight columns for rental profit and nine
  // for product profit. L falls on the name column, which comes one place later where there is a
  // code column.
  if (kind == ItemKind::jasa) return {"S", "L", "M", "M", "M", "M", "M", "M"};
  return {"S", "M", "L", "M", "M", "M", "M", "M", "M"};
}

std::vector<std::string> itemTableWidths(ItemKind kind) {
  if (kind == ItemKind::jasa) return itemPdfWidths(kind);
  return {"S", "M", "L", "M", "M", "M", "M", "M", "M", "M"};
}

ReportTable laporanItem(Context& ctx, ItemKind kind, const db::SqlValues& kinds, const Json& entry, bool forPdf) {
  ReportTable t;
  const std::string label = entryText(entry, "label");
  t.title = "Laporan " + label;
  t.subtitle = ledgerSubtitle(ctx);
  t.headers = itemHeaders(kind, label);
  // Runs the query, so a ReportError from itemStatement passes through to the caller and no
  // partial report is returned.
  t.rows = itemRows(ctx, kind, kinds, entry);
  t.widths = forPdf ? itemPdfWidths(kind) : itemTableWidths(kind);
  return t;
}

}  // namespace lumora::reports
