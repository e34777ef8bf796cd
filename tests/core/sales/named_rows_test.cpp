// Every change the app queues names exactly the rows it means. Each place that builds a change record runs
// on one shop whose lines have bonus and discount rows and where sales, a stock-in, a material purchase, a
// payroll record, an income and an opening balance all hold lines of one id_transaksi. The server is played
// by a copy of the rows as it holds them: each record's condition, read as the devserver reads it, must name
// the rows the place meant, and the records played in order on the copy must leave it equal to the till.
//
// A new place is one more entry of places(): what it runs, and the rows it means.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "backoffice/kredit.h"
#include "backoffice/line_operations.h"
#include "backoffice/payroll.h"
#include "backoffice/pemasukan.h"
#include "backoffice/produk_controller.h"
#include "backoffice/sale_lines.h"
#include "counters/rental.h"
#include "db/db_helper.h"
#include "devserver/row_store.h"
#include "reports/saldo_kas.h"
#include "sales/change_records.h"
#include "sales/drafts.h"
#include "sales/row_values.h"
#include "sales/simpan_data.h"
#include "sales/stock_totals.h"
#include "support/sale_rows.h"
#include "support/scripted_scanner.h"

namespace lumora::sales {
namespace {

using Json = nlohmann::ordered_json;
using backoffice::StockForm;

// The id_transaksi every kind of transaction of the fixture has a line of, and the id of a sale's line
// that a credit sale's payment shares.
constexpr int64_t kX = 1224030100000115;
constexpr int64_t kP = 1224030100000217;
constexpr int64_t kS = 1224030100000317;  // a service line and its discount, same name
// The second id that several kinds share: the whole-cart discount of PJ-A, Barang 2 of PB-1 and
// Agus Santoso's line of GK-1 all carry it. A condition on this id alone therefore reaches into
// three transactions.
constexpr int64_t kQ = 1224030100000401;

// Suffixes of the tables the server's copy holds and the final comparison reads. A record queued
// for any other table fails the walk in `Server::play`, so a new place that writes another table
// needs its suffix here. A table the shop's kind lacks is skipped through `Shop::has`.
const char* const kTables[] = {"_transaksi", "_transaksi_log", "_transaksi_teknisi", "_transaksi_detail",
                               "_transaksi_pasien", "_transaksi_pemeriksaan", "_transaksi_pelanggan"};

// Builds the parameters a stock form is opened with. `kind` goes both into `id_jenis_pembayaran`
// and into the `where` text, so the two cannot drift apart; it has to equal the kind the fixture
// gives the lines, 5 for PB-1 and 13 for BB-1. `nama` and `total` are column names of `tabel`, not
// values.
Json stockParams(const std::string& add, int kind, const std::string& tabel, const std::string& nama,
                 const std::string& total) {
  return {{"label", "Transaksi Pembelian"}, {"kode", "PB-"}, {"add", add}, {"id_jenis_pembayaran", kind},
          {"status", "KELUAR"}, {"tabel", tabel}, {"menu", {"Tersimpan", "Kredit", "Draft"}},
          {"where", "id_jenis_transaksi=" + std::to_string(kind)}, {"fild_nama_transaksi", nama}, {"fild_total", total}};
}
Json pembelian() { return stockParams("add_produk_masuk", 5, "t_minimarket_produk", "nama", "harga_modal"); }
Json bahan() { return stockParams("add_bahan_masuk", 13, "t_minimarket_bahan", "nama_bahan", "harga"); }
// Shared by the return and the credit places, which differ in `add` and in the menu of statuses.
// Kind 7 is the one every PJ- line of the fixture is stored with.
Json saleParams(const std::string& add, const Json& menu) {
  return {{"label", "Transaksi Penjualan"}, {"kode", "PJ-"}, {"add", add}, {"id_jenis_pembayaran", 7},
          {"status", "MASUK"}, {"tabel", "t_minimarket_produk"}, {"menu", menu}, {"where", "id_jenis_transaksi=7"}};
}
Json gaji() {
  return {{"label", "Gaji Karyawan"}, {"kode", "GK-"}, {"add", "penggajian"}, {"id_jenis_pembayaran", 1},
          {"status", "KELUAR"}, {"tabel", "t_minimarket_karyawan"}, {"menu", {"Tersimpan", "Draft"}},
          {"where", "id_jenis_transaksi=1"}, {"fild_nama_transaksi", "nama_karyawan"}, {"fild_total", "total_gaji"}};
}
Json pemasukan() {
  return {{"label", "Pemasukan Lainnya"}, {"kode", "PML-"}, {"add", "add_transaksi_lainnya"}, {"id_jenis_pembayaran", 3},
          {"status", "MASUK"}, {"menu", {"Tersimpan"}}, {"where", "id_jenis_transaksi=3"}};
}

// A value as both sides compare it: numbers by their text, an empty text column sent as "null" as empty.
std::string norm(const Json& v) {
  // The text "null" and an empty text come out equal, so the comparison of the two sides cannot
  // tell one from the other.
  const std::string t = asText(v);
  return t == "null" ? "" : t;
}

// Turns a JSON value into one to bind in SQL. The integer test has to come before the general
// number test, which is true for integers too: an id such as kX would otherwise be bound as a
// double. Booleans become 1 or 0, and null, arrays and objects become SQL null.
db::SqlValue bound(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return int64_t{v.get<bool>() ? 1 : 0};
  return db::sqlNull();
}

// The till: a shop seeded with the rows the places work on, plus helpers that open a form, find a
// row or type into the editor as a page would. Many lines share an id or a name on purpose, so
// changing a seeded id, name or status can take away the very clash a place is there to meet.
struct Shop : testing::ShopContext {
  // A shop of the kind: a restaurant has materials, a clinic its patients, a rental shop its customers.
  explicit Shop(const std::string& kind) : ShopContext(kind) {
    // Products 1 to 3 cost 1000, 2000 and 3000. No seeded line uses product 3, so the places that
    // add it to PB-1 must create a new line and cannot raise an old one.
    for (int64_t id = 1; id <= 3; ++id) insert("_produk", testing::produkRow(id, "Barang " + std::to_string(id), 1000 * id, 10));
    if (has("_bahan")) insert("_bahan", {{"id", 71}, {"nama_bahan", "Beras"}, {"harga", 65000}, {"satuan", "Karung"}, {"jumlah", 5}});
    insert("_karyawan", {{"id", 41}, {"nama_karyawan", "Dewi Lestari"}, {"total_gaji", 2200000}});
    insert("_karyawan", {{"id", 42}, {"nama_karyawan", "Agus Santoso"}, {"total_gaji", 2500000}});
    // This employee has no line in GK-1, which leaves `AddGaji` someone to add.
    insert("_karyawan", {{"id", 43}, {"nama_karyawan", "Rina Marlina"}, {"total_gaji", 1900000}});
    insert("_teknisi", {{"id", 61}, {"nama_teknisi", "Andi Saputra"}});

    // Sale A, paid: a product line with bonus and discount, a line whose id a payment of sale B carries,
    // a service with its discount (one name), the whole-cart discount.
    line("PJ-A", kX, "Barang 1", 2, 1000, 7, "MASUK", "Tersimpan", {{"id_produk", 1}});
    // The product, its bonus and its discount are three rows under one id and one kode, told apart
    // by name.
    line("PJ-A", kX, "Bonus Barang 1", 1, 0, 7, "MASUK", "Tersimpan", {{"id_produk", 1}});
    line("PJ-A", kX, "Potongan Barang 1", 1, -200, 7, "MASUK", "Tersimpan", {{"id_produk", 1}});
    line("PJ-A", kP, "Barang 2", 1, 2000, 7, "MASUK", "Tersimpan", {{"id_produk", 2}});
    line("PJ-A", kS, "Servis", 1, 50000, 7, "MASUK", "Tersimpan", {{"id_jasa", 5}, {"id_teknisi", 61}});
    // Same id and same name as the service itself: only the amounts differ, so a condition on
    // kode, id and name still selects both rows.
    line("PJ-A", kS, "Servis", 1, -5000, 7, "MASUK", "Tersimpan", {{"id_jasa", 5}, {"id_teknisi", 61}});
    line("PJ-A", kQ, "Potongan Harga Keseluruhan", 1, -500, 7, "MASUK", "Tersimpan", {{"id_produk", -1}});
    // The worker row hangs on the service line through kS and carries no kode_transaksi here,
    // which is why the workerRecords place finds it by id alone.
    insert("_transaksi_teknisi", {{"id_toko", 12}, {"id_transaksi", kS}, {"id_teknisi", 61}, {"komisi_teknisi", 10000}});
    // Headers come after their lines, because `header` sums the lines already stored. A line added
    // below this call would be missing from the total.
    header("PJ-A", 7, "MASUK", "Tersimpan");
    // Sale B, on credit: a line of the same id and name as sale A's, and month 1 paid under kP.
    line("PJ-B", kX, "Barang 1", 1, 1000, 7, "MASUK", "Kredit", {{"id_produk", 1}});
    line("PJ-B", kX, "Potongan Barang 1", 1, -100, 7, "MASUK", "Kredit", {{"id_produk", 1}});
    // The payment has the id of PJ-A's Barang 2. Its status Terbayar also keeps it out of the
    // header total that the next call computes.
    line("PJ-B", kP, "Pembayaran Bulan Ke 1  / PJ-B", 1, 1000, 7, "MASUK", "Terbayar");
    header("PJ-B", 7, "MASUK", "Kredit", {{"tenor_kredit", 12}, {"total_kredit", 1000}});
    // A held sale, finished from the drafts page.
    line("PJ-D", kX, "Barang 1", 1, 1000, 7, "MASUK", "Draft", {{"id_produk", 1}});
    // PJ-D repeats both the id and the names of PJ-A's lines, so just its kode sets it apart from
    // the paid sale.
    line("PJ-D", kX, "Bonus Barang 1", 1, 0, 7, "MASUK", "Draft", {{"id_produk", 1}});
    header("PJ-D", 7, "MASUK", "Draft");
    // A stored stock-in, a material purchase, a payroll record, an income and an opening balance.
    line("PB-1", kX, "Barang 1", 10, 800, 5, "KELUAR", "Tersimpan", {{"id_produk", 1}});
    line("PB-1", kX, "Bonus Barang 1", 2, 0, 5, "KELUAR", "Tersimpan", {{"id_produk", 1}});
    line("PB-1", kX, "Potongan Barang 1", 1, -500, 5, "KELUAR", "Tersimpan", {{"id_produk", 1}});
    line("PB-1", kQ, "Barang 2", 1, 1600, 5, "KELUAR", "Tersimpan", {{"id_produk", 2}});
    header("PB-1", 5, "KELUAR", "Tersimpan", {{"id_suplier", 0}});
    line("BB-1", kX, "Beras", 2, 65000, 13, "KELUAR", "Tersimpan", {{"id_produk", 71}});
    line("BB-1", kX, "Bonus Beras", 1, 0, 13, "KELUAR", "Tersimpan", {{"id_produk", 71}});
    line("BB-1", kX, "Potongan Beras", 1, -1000, 13, "KELUAR", "Tersimpan", {{"id_produk", 71}});
    header("BB-1", 13, "KELUAR", "Tersimpan");
    line("GK-1", kX, "Dewi Lestari", 1, 2200000, 1, "KELUAR", "Tersimpan");
    line("GK-1", kQ, "Agus Santoso", 1, 2500000, 1, "KELUAR", "Tersimpan");
    header("GK-1", 1, "KELUAR", "Tersimpan");
    // The income entry gets no header row, so its places mean rows of `_transaksi_log` alone.
    line("PML-1", kX, "Sewa Etalase", 3, 250, 3, "MASUK", "Tersimpan");
    // The opening balance has kX inside its kode as well as in its id, and no header either.
    line("MDL-" + std::to_string(kX), kX, "Saldo Awal Tunai", 1, 500000, 10, "MASUK", "Modal Awal", {{"jenis_pembayaran", "TUNAI"}});
    // A clinic visit waiting to be paid, a rental booking in the cart, a rental customer.
    if (has("_transaksi_pasien")) {
      insert("_transaksi_pasien", {{"id", 0}, {"id_toko", 12}, {"no_rekam_medis", "RM-1"}, {"nik", "5171010101900009"}, {"nama", "Made"}});
      insert("_transaksi_pemeriksaan", {{"id_toko", 12}, {"kode_transaksi", "PJ-V"}, {"no_rekam_medis", "RM-1"},
                                        {"jenis_pelayanan", "Umum"}, {"status_transaksi", "Draft"}});
      // A second visit, finished and of another patient. It must stay untouched when PJ-V is sent,
      // so a condition that is too wide shows up here.
      insert("_transaksi_pemeriksaan", {{"id_toko", 12}, {"kode_transaksi", "PJ-W"}, {"no_rekam_medis", "RM-2"},
                                        {"jenis_pelayanan", "Umum"}, {"status_transaksi", "Selesai"}});
    }
    // Two bookings with the same customer, service and id_transaksi, one still in the cart and one
    // finished under PJ-R. `setSimpanRental` may take the first and must leave the second.
    for (const auto& [kode, status] : {std::pair{"", "Keranjang"}, std::pair{"PJ-R", "Selesai"}})
      insert("_transaksi_detail", {{"id_toko", 12}, {"nik", "5171010101900009"}, {"kode_transaksi", kode}, {"id_transaksi", kX},
                                   {"id_service", 8}, {"waktu_mulai", "2024-03-07 10:00:00"},
                                   {"waktu_selesai", "2024-03-08 10:00:00"}, {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1},
                                   {"total", 150000}, {"status_transaksi", status}});
    if (has("_transaksi_pelanggan")) {
      insert("_transaksi_pelanggan", {{"id", 9}, {"id_toko", 12}, {"nik", "5171010101900009"}, {"nama", "Made"}, {"tlp", "0812"}});
      // A bystander: the customer place edits the other nik, and a record that also named this row
      // would fail.
      insert("_transaksi_pelanggan", {{"id", 10}, {"id_toko", 12}, {"nik", "5172"}, {"nama", "Ayu"}, {"tlp", "0813"}});
    }
  }
  // A kind of shop without this table yields no column names, so an empty list is read as "not
  // there". The seeding, the server's copy and the final comparison all rely on this to skip such
  // tables.
  bool has(const std::string& suffix) { return !db::tableColumnNames(ctx->db(), table(suffix)).empty(); }

  // Stores one transaction line. The `status` column takes the direction `arah`, MASUK or KELUAR,
  // while the parameter `status` is the word handed to `saleLine`. The kode, kind, direction and
  // date are set after `saleLine`, so they win over the same keys in `extra`.
  void line(const std::string& kode, int64_t id, const std::string& nama, int64_t jumlah, int64_t harga, int kind,
            const std::string& arah, const std::string& status, Json extra = Json::object()) {
    Json l = testing::saleLine(id, nama, jumlah, harga, status, extra);
    l["kode_transaksi"] = kode;
    l["id_jenis_transaksi"] = kind;
    l["status"] = arah;
    l["tgl"] = "2024-03-01";
    // Cash is filled in just where the line names no payment method, so a method given in `extra`
    // survives.
    if (!l.contains("jenis_pembayaran") || l["jenis_pembayaran"] == "") l["jenis_pembayaran"] = "TUNAI";
    insert("_transaksi_log", l);
  }
  // A header whose total is its lines', as a save leaves it.
  void header(const std::string& kode, int kind, const std::string& arah, const std::string& status,
              Json extra = Json::object()) {
    // Lines marked Terbayar or Lunas Tenor are left out: they are payments towards a sale, and
    // counting them would add the sale's price twice. `ifnull` makes the total 0 for a kode
    // without lines, where `sum` alone gives null.
    const Json total = ctx->db().query("select ifnull(sum(total), 0) n from " + table("_transaksi_log") +
                                           " where kode_transaksi = ? and status_transaksi not in ('Terbayar', 'Lunas Tenor')",
                                       {kode})[0]["n"];
    Json h = {{"id", 0}, {"id_toko", 12}, {"kode_transaksi", kode}, {"nama_transaksi", "Transaksi " + kode},
              {"id_jenis_transaksi", kind}, {"total", total}, {"status", arah}, {"jenis_pembayaran", "TUNAI"},
              {"status_transaksi", status}, {"tgl", "2024-03-01"}};
    // Applied last, so `extra` can replace a default above as well as add columns such as PJ-B's
    // tenor_kredit.
    for (const auto& [k, v] : extra.items()) h[k] = v;
    insert("_transaksi", h);
  }

  // `at(0)` throws when no header has this kode, so a mistyped kode stops the test instead of
  // opening a form on an empty row.
  Json headerRow(const std::string& kode) { return rows("_transaksi", "where kode_transaksi = ?", {kode}).at(0); }
  // Opens the form on a stored transaction. Places that type into form slots call this first and
  // type afterwards, so that nothing written while the form opens can replace what they typed.
  // Keep that order in a new place.
  StockForm form(const Json& params, const std::string& kode) {
    return backoffice::setDataku(*ctx, params["add"], params, headerRow(kode));
  }
  // Gives the first row of that name in the transaction. That is enough while the name is unique
  // there; "Servis" in PJ-A is not, so its place selects by a positive total instead.
  Json lineOf(const std::string& kode, const std::string& nama) {
    return rows("_transaksi_log", "where kode_transaksi = ? and nama_transaksi = ?", {kode, nama}).at(0);
  }
  // Types into the line editor: slot 18 quantity, 19 price, 21 bonus, 22 discount. The discount is
  // typed as a positive number although its stored line has a negative price: PB-1's -500 becomes
  // 400 in the place that changes it.
  void editor(const std::string& jumlah, const std::string& harga, const std::string& bonus, const std::string& potongan) {
    auto& s = ctx->formSlots;
    s.setEdit(18)->setText(jumlah);
    s.setEdit(19)->setText(harga);
    s.setEdit(20)->setText("");
    s.setEdit(21)->setText(bonus);
    s.setEdit(22)->setText(potongan);
  }
  backoffice::GajiForm gajiForm() {
    // The period goes into the context before the form is opened on GK-1, so the opening already
    // sees it. March 2024 is also the month of the fixture's lines.
    ctx->gaji.bulan = 3;
    ctx->setting.tahun_add = 2024;
    return backoffice::initSetGaji(*ctx, headerRow("GK-1"), gaji());
  }
};

// The rows a place means: of a table, those a condition selects in the rows as the server had them
// (before) or as the till has them after the place ran (new rows).
struct Meant {
  // A suffix such as "_transaksi_log"; `keysOf` turns it into the shop's full table name.
  const char* table;
  std::string where;
  // False suits rows that are changed or deleted: a deleted row is gone from the till and can be
  // found in the server's copy alone. True suits rows the place creates, which the copy does not
  // have until the records are played.
  bool after = false;
};

// One code path under test with the rows it may touch. `run` gets a Shop made for it alone, so
// entries do not build on each other and their order does not matter.
struct Place {
  const char* name;
  std::function<void(Shop&)> run;
  // Compared as one set of table and key, so it says nothing about how many records are sent or
  // whether a row is inserted, updated or deleted. Those errors are caught by the comparison of
  // the two sides' rows.
  std::vector<Meant> meant;
  // Rows the server does not have yet: a held sale, a visit or a booking sent first by this place.
  std::vector<Meant> unsent = {};
  // Rows the place writes for the till alone (a booking held until it is paid).
  std::vector<Meant> held = {};
  const char* kind = "10003";  // resto, unless the place belongs to a clinic or a rental shop
};

// Names a line by both kode and id, since the id alone crosses transactions. For example
// `at("PB-1", kX)` selects three rows, Barang 1 with its bonus and its discount, and leaves out
// the lines of PJ-A, PJ-B, BB-1 and GK-1 that have the same id.
std::string at(const std::string& kode, int64_t id) {
  return "kode_transaksi = '" + kode + "' and id_transaksi = " + std::to_string(id);
}

std::vector<Place> places() {
  using namespace backoffice;
  // The two headers are read from the server's copy, as both exist there before the place runs.
  // They are meant next to the lines because a change to a stored record also changes its header.
  const Meant pb1{"_transaksi", "kode_transaksi = 'PB-1'"}, gk1{"_transaksi", "kode_transaksi = 'GK-1'"};
  return {
      // The stock-in's lines, stored: each change goes at once and the header's total follows.
      {"TambahProduk",
       [](Shop& s) {
         const StockForm f = s.form(pembelian(), "PB-1");
         s->formSlots.setSpinnertxt(16, "3");
         ASSERT_TRUE(TambahProduk(*s, f));
       },
       {{"_transaksi_log", "kode_transaksi = 'PB-1' and id_produk = 3", true}, pb1}},
      {"AddBarcode",
       [](Shop& s) {
         // The scanner is scripted with one code, that of product 3, and replaced before the call
         // that reads from it.
         s->setBarcodeScanner(std::make_shared<testing::ScriptedScanner>(std::deque<std::string>{"PRD3"}));
         ASSERT_TRUE(AddBarcode(*s, s.form(pembelian(), "PB-1")));
       },
       {{"_transaksi_log", "kode_transaksi = 'PB-1' and id_produk = 3", true}, pb1}},
      {"TambahProdukBarcode, a new line",
       [](Shop& s) { ASSERT_EQ(TambahProdukBarcode(*s, s.form(pembelian(), "PB-1"), "PRD3"), WedgeScan::added); },
       {{"_transaksi_log", "kode_transaksi = 'PB-1' and id_produk = 3", true}, pb1}},
      {"TambahProdukBarcode, a line raised",
       [](Shop& s) { ASSERT_EQ(TambahProdukBarcode(*s, s.form(pembelian(), "PB-1"), "PRD2"), WedgeScan::raised); },
       {{"_transaksi_log", at("PB-1", kQ)}, pb1}},
      {"EditProduk, bonus and discount changed",
       [](Shop& s) {
         const StockForm f = s.form(pembelian(), "PB-1");
         // The stored values are quantity 10, bonus 2 and discount 500, so all three rows under kX
         // change while the price stays at 800.
         s.editor("12", "800", "3", "400");
         ASSERT_TRUE(EditProduk(*s, f, s.lineOf("PB-1", "Barang 1")));
       },
       {{"_transaksi_log", at("PB-1", kX)}, pb1}},
      {"EditProduk, bonus and discount removed",
       [](Shop& s) {
         const StockForm f = s.form(pembelian(), "PB-1");
         // Quantity and price are those already stored, leaving the bonus and the discount as the
         // change. The meant rows come from the server's copy, because the two removed rows can no
         // longer be found in the till.
         s.editor("10", "800", "", "0");
         ASSERT_TRUE(EditProduk(*s, f, s.lineOf("PB-1", "Barang 1")));
       },
       {{"_transaksi_log", at("PB-1", kX)}, pb1}},
      {"EditProduk, bonus and discount added",
       [](Shop& s) {
         const StockForm f = s.form(pembelian(), "PB-1");
         // Barang 2 starts with neither bonus nor discount. The rows are therefore read after the
         // run, when the till has the old line and the two new ones, all under kQ.
         s.editor("1", "1600", "1", "100");
         ASSERT_TRUE(EditProduk(*s, f, s.lineOf("PB-1", "Barang 2")));
       },
       {{"_transaksi_log", at("PB-1", kQ), true}, pb1}},
      {"HapusProduk",
       [](Shop& s) { ASSERT_TRUE(HapusProduk(*s, s.form(pembelian(), "PB-1"), s.lineOf("PB-1", "Barang 1"))); },
       {{"_transaksi_log", at("PB-1", kX)}, pb1}},
      {"HapusAllProduct",
       [](Shop& s) { ASSERT_TRUE(HapusAllProduct(*s, s.form(pembelian(), "PB-1"))); },
       {{"_transaksi_log", "kode_transaksi = 'PB-1'"}, pb1}},
      {"SimpanDataPembelian",
       [](Shop& s) {
         const StockForm f = s.form(pembelian(), "PB-1");
         // PB-1 is stored as Tersimpan. Choosing another status makes the save a real change,
         // meant to reach every line and the header.
         s->formSlots.setSpinnertxt(6, "Kredit");
         ASSERT_TRUE(SimpanDataPembelian(*s, f).saved);
       },
       {{"_transaksi_log", "kode_transaksi = 'PB-1'"}, pb1}},
      {"deleteDataTransaksi",
       [](Shop& s) {
         const StockForm f = s.form(pembelian(), "PB-1");
         ASSERT_TRUE(deleteDataTransaksi(*s, "resto", f.add, f.params, "PB-1"));
       },
       {{"_transaksi_log", "kode_transaksi = 'PB-1'"}, pb1}},
      {"EditBahan",
       [](Shop& s) {
         const StockForm f = s.form(bahan(), "BB-1");
         // Raises the quantity from 2 to 3 and the bonus from 1 to 2, and lowers the discount from
         // 1000 to 500, so each of the three rows under kX has something to send.
         s.editor("3", "65000", "2", "500");
         ASSERT_TRUE(EditBahan(*s, f, s.lineOf("BB-1", "Beras")));
       },
       {{"_transaksi_log", at("BB-1", kX)}, {"_transaksi", "kode_transaksi = 'BB-1'"}}},
      // A paid sale returned line by line, and saved.
      {"EditProdukReturn, a line with bonus and discount",
       [](Shop& s) {
         const StockForm f = s.form(saleParams("return", {"Tersimpan", "Return"}), "PJ-A");
         // The full quantity sold is returned. The bonus and discount rows must follow their
         // product line, while the header is not meant: it changes when the return is saved, which
         // is a place of its own.
         s.editor("2", "1000", "", "");
         ASSERT_TRUE(EditProdukReturn(*s, f, s.lineOf("PJ-A", "Barang 1"), "Return"));
       },
       {{"_transaksi_log", at("PJ-A", kX)}}},
      {"EditProdukReturn, a service and its discount",
       [](Shop& s) {
         const StockForm f = s.form(saleParams("return", {"Tersimpan", "Return"}), "PJ-A");
         s.editor("1", "50000", "", "");
         // The positive total picks the service and not the discount of the same name. Both rows
         // are still meant, since returning the service takes its discount along.
         ASSERT_TRUE(EditProdukReturn(*s, f, s.rows("_transaksi_log", "where total > 0 and id_transaksi = ?", {kS}).at(0),
                                      "Return"));
       },
       {{"_transaksi_log", at("PJ-A", kS)}}},
      {"EditProdukReturn, the whole-cart discount",
       [](Shop& s) {
         const StockForm f = s.form(saleParams("return", {"Tersimpan", "Return"}), "PJ-A");
         // The line goes back with its stored price. Its id is also that of lines in PB-1 and
         // GK-1, which must not be named.
         s.editor("1", "-500", "", "");
         ASSERT_TRUE(EditProdukReturn(*s, f, s.lineOf("PJ-A", "Potongan Harga Keseluruhan"), "Return"));
       },
       {{"_transaksi_log", at("PJ-A", kQ)}}},
      {"SimpanDataPembelian, a return",
       [](Shop& s) {
         const StockForm f = s.form(saleParams("return", {"Tersimpan", "Return"}), "PJ-A");
         s->formSlots.setSpinnertxt(6, "Return");
         ASSERT_TRUE(SimpanDataPembelian(*s, f).saved);
       },
       {{"_transaksi_log", "kode_transaksi = 'PJ-A'"}, {"_transaksi", "kode_transaksi = 'PJ-A'"}}},
      // A credit sale's instalments and its save.
      {"EditPembayaranKredit, a new payment",
       [](Shop& s) {
         const StockForm f = s.form(saleParams("kredit", {"Kredit", "Lunas"}), "PJ-B");
         s->formSlots.setEdit(18)->setText("1000");
         s->formSlots.setDate(19, "2024-03-07");
         // False is the expected answer here and does not mean that nothing happened: the walk
         // still demands a queued record for the new row. Month 2 has no payment in the fixture,
         // so the row is looked up in the till afterwards, by the start of its name.
         ASSERT_FALSE(EditPembayaranKredit(*s, f, "", "Pembayaran Bulan Ke 2 "));
       },
       {{"_transaksi_log", "kode_transaksi = 'PJ-B' and nama_transaksi like 'Pembayaran Bulan Ke 2 %'", true}}},
      {"EditPembayaranKredit, a payment re-dated",
       [](Shop& s) {
         const StockForm f = s.form(saleParams("kredit", {"Kredit", "Lunas"}), "PJ-B");
         s->formSlots.setEdit(18)->setText("1000");
         // The amount stays 1000 and the date is what changes. The payment's id is also that of a
         // product line of PJ-A, so a record naming the id alone would re-date a row of another
         // sale.
         s->formSlots.setDate(19, "2024-03-05");
         ASSERT_FALSE(EditPembayaranKredit(*s, f, std::to_string(kP), "Pembayaran Bulan Ke 1"));
       },
       {{"_transaksi_log", at("PJ-B", kP)}}},
      {"HapusPembayaranKredit",
       [](Shop& s) { HapusPembayaranKredit(*s, s.form(saleParams("kredit", {"Kredit", "Lunas"}), "PJ-B"), std::to_string(kP)); },
       {{"_transaksi_log", at("PJ-B", kP)}}},
      {"SimpanDataPembelian, a credit sale",
       [](Shop& s) {
         // No status is chosen, so the save runs with whatever the opened form holds. The payment
         // line belongs to the meant rows too, as the condition takes every line of PJ-B.
         const StockForm f = s.form(saleParams("kredit", {"Kredit", "Lunas"}), "PJ-B");
         ASSERT_TRUE(SimpanDataPembelian(*s, f).saved);
       },
       {{"_transaksi_log", "kode_transaksi = 'PJ-B'"}, {"_transaksi", "kode_transaksi = 'PJ-B'"}}},
      // The stored payroll record, line by line and saved.
      {"AddGaji",
       [](Shop& s) {
         const GajiForm g = s.gajiForm();
         s->formSlots.setSpinnertxt(16, "43");
         ASSERT_TRUE(AddGaji(*s, g));
       },
       {{"_transaksi_log", "kode_transaksi = 'GK-1' and nama_transaksi = 'Rina Marlina'", true}, gk1}},
      {"EditGaji",
       [](Shop& s) {
         const GajiForm g = s.gajiForm();
         // Raises the stored 2200000 by 100000, which also alters the record's total; hence the
         // header is meant beside the line.
         s->formSlots.setEdit(18)->setText("2300000");
         ASSERT_TRUE(EditGaji(*s, g, s.lineOf("GK-1", "Dewi Lestari")));
       },
       {{"_transaksi_log", at("GK-1", kX)}, gk1}},
      {"HapusGaji",
       [](Shop& s) { ASSERT_TRUE(HapusGaji(*s, s.gajiForm(), s.lineOf("GK-1", "Dewi Lestari"))); },
       {{"_transaksi_log", at("GK-1", kX)}, gk1}},
      {"SimpanDataGaji",
       [](Shop& s) { ASSERT_TRUE(SimpanDataGaji(*s, s.gajiForm())); },
       {{"_transaksi_log", "kode_transaksi = 'GK-1'"}, gk1}},
      // Income and expense entries, the opening balance.
      {"SimpanDataPemasukan, an entry edited",
       [](Shop& s) {
         const PemasukanForm f = openPemasukan(*s, pemasukan(), s.lineOf("PML-1", "Sewa Etalase"));
         // The stored quantity is 3, so 4 makes a change to send.
         s->formSlots.setEdit(3)->setText("4");
         ASSERT_TRUE(SimpanDataPemasukan(*s, f));
       },
       {{"_transaksi_log", "kode_transaksi = 'PML-1'"}}},
      {"SimpanDataPemasukan, a new entry",
       [](Shop& s) {
         // Without a line the form opens for a new entry, so the place has to fill in the fields
         // itself. The name Parkir occurs nowhere in the fixture and therefore finds the new row.
         const PemasukanForm f = openPemasukan(*s, pemasukan(), std::nullopt);
         s->formSlots.setEdit(2)->setText("Parkir");
         s->formSlots.setEdit(3)->setText("1");
         s->formSlots.setEdit(4)->setText("5000");
         s->formSlots.setSpinnertxt(4, "TUNAI");
         ASSERT_TRUE(SimpanDataPemasukan(*s, f));
       },
       {{"_transaksi_log", "nama_transaksi = 'Parkir'", true}}},
      {"HapusDataPemasukan",
       [](Shop& s) { ASSERT_TRUE(HapusDataPemasukan(*s, openPemasukan(*s, pemasukan(), s.lineOf("PML-1", "Sewa Etalase")))); },
       {{"_transaksi_log", "kode_transaksi = 'PML-1'"}}},
      {"simpanSaldoAwal",
       [](Shop& s) {
         // The fixture has one opening balance row of 500000. The meant rows are read from the
         // till after the run, so a row kept and a row added both count, while a record that hit
         // any other row would be left over in `touched`.
         s->formSlots.setEdit(17)->setText("750000");
         s->formSlots.setEdit(18)->setText("250000");
         reports::simpanSaldoAwal(*s);
       },
       {{"_transaksi_log", "id_jenis_transaksi = 10", true}}},
      // The sale core: a held sale finished, one line deleted, a clinic visit, a rental booking, its
      // customer, a sale's worker rows.
      {"simpandataDraft",
       [](Shop& s) { ASSERT_TRUE(simpandataDraft(*s, "PJ-D", {})); },
       {{"_transaksi_log", "kode_transaksi = 'PJ-D'", true}, {"_transaksi", "kode_transaksi = 'PJ-D'", true}},
       {{"_transaksi_log", "kode_transaksi = 'PJ-D'"}, {"_transaksi", "kode_transaksi = 'PJ-D'"}}},
      {"InsertToResubmit, an update",
       [](Shop& s) { InsertToResubmit(*s, "resto", "update", "PJ-A"); },
       {{"_transaksi_log", "kode_transaksi = 'PJ-A'"}, {"_transaksi", "kode_transaksi = 'PJ-A'"}}},
      {"deleteDataTransaksiDetail",
       [](Shop& s) { deleteDataTransaksiDetail(*s, s.lineOf("PJ-A", "Bonus Barang 1"), "update", "resto"); },
       {{"_transaksi_log", "kode_transaksi = 'PJ-A' and nama_transaksi = 'Bonus Barang 1'"}}},
      {"apotikRecords",
       [](Shop& s) { saveThenQueue(*s, [&] { return apotikRecords(*s, "PJ-V"); }); },
       {{"_transaksi_pemeriksaan", "kode_transaksi = 'PJ-V'", true}, {"_transaksi_pasien", "no_rekam_medis = 'RM-1'", true}},
       {{"_transaksi_pemeriksaan", "kode_transaksi = 'PJ-V'"}, {"_transaksi_pasien", "no_rekam_medis = 'RM-1'"}},
       {},
       "10007"},
      {"setSimpanRental",
       [](Shop& s) {
         // The code the cart's booking is to be stored under. The cart row is taken out of the
         // server's copy beforehand, so the record has to insert it, and the row is then found in
         // the till under PJ-S.
         s->formSlots.setEdit(10)->setText("PJ-S");
         s->formSlots.setSpinnertxt(13, "Tersimpan");
         setSimpanRental(*s, true);
       },
       {{"_transaksi_detail", "kode_transaksi = 'PJ-S'", true}},
       {{"_transaksi_detail", "status_transaksi = 'Keranjang'"}},
       {},
       "10008"},
      {"AddUpdateLayananRental",
       [](Shop& s) {
         auto& f = s->formSlots;
         // The nik of the seeded customer Made, so the call has to change that row and not add a
         // customer. The draft sale it leaves behind is listed as held: it may exist in the till
         // without a record.
         f.setEdit(1)->setText("5171010101900009");
         f.setEdit(2)->setText("Made Wirawan");
         f.setSpinnertxt(3, "Laki-Laki");
         f.setEdit(4)->setText("Denpasar");
         f.setDate(5, "1990-01-01");
         f.setEdit(6)->setText("Jl. Sudirman 1");
         f.setEdit(7)->setText("0812");
         ASSERT_TRUE(counters::AddUpdateLayananRental(*s, ""));
       },
       {{"_transaksi_pelanggan", "nik = '5171010101900009'"}},
       {},
       {{"_transaksi", "status_transaksi = 'Draft' and kode_transaksi like 'PJ-12%'", true}},
       "10008"},
      {"workerRecords",
       [](Shop& s) { saveThenQueue(*s, [&] { return workerRecords(*s, "PJ-A"); }); },
       {{"_transaksi_teknisi", "id_transaksi = " + std::to_string(kS), true}},
       {{"_transaksi_teknisi", "id_transaksi = " + std::to_string(kS)}}},
  };
}

// The server's side: a copy of each table as the server holds it, named srv_<table>.
struct Server {
  // The copies live in the same database as the till's tables, so the Shop must outlive the
  // Server.
  Shop& shop;
  explicit Server(Shop& s, const std::vector<Meant>& unsent) : shop(s) {
    for (const char* suffix : kTables) {
      if (!shop.has(suffix)) continue;
      const std::string t = shop.table(suffix);
      shop->db().exec("DROP TABLE IF EXISTS srv_" + t);
      // `CREATE TABLE AS SELECT` copies columns and values but no primary key or other constraint.
      // An insert with a key already present is therefore accepted here, and `rowsOf` is what
      // reports it.
      shop->db().exec("CREATE TABLE srv_" + t + " AS SELECT * FROM " + t);
    }
    for (const auto& u : unsent) shop->db().exec("DELETE FROM srv_" + shop.table(u.table) + " WHERE " + u.where);
  }
  std::string key(const std::string& table) { return localKey(table); }
  // An unknown table gives an empty set and not an error; `play` uses that to detect a record for
  // a table that was never copied.
  std::set<std::string> columns(const std::string& table) {
    std::set<std::string> out;
    for (const auto& c : shop->db().query("PRAGMA table_info(srv_" + table + ")")) out.insert(c["name"].get<std::string>());
    return out;
  }
  // The local keys of the rows a condition names, read as the devserver reads it; nothing when it would
  // refuse it.
  std::optional<std::vector<int64_t>> named(const std::string& table, const std::string& where, std::string& sql,
                                            db::SqlValues& values) {
    // The condition goes through the devserver's own parser and is rebuilt from the result, so
    // text it cannot parse counts as refused even if SQLite would accept it.
    auto conditions = devserver::parseCondition(where);
    if (!conditions) return std::nullopt;
    const auto known = columns(table);
    sql.clear();
    for (const auto& c : *conditions) {
      // Column names are written into the SQL as text and only values are bound, so a name must be
      // a column of the copy to get through.
      if (!known.count(c.column)) return std::nullopt;
      // Builds text and values in step: a range takes two marks, any other comparison one. A
      // condition on kode and id becomes "kode_transaksi = ? and id_transaksi = ?" with two values
      // in that order. `sql` is cleared above but `values` is only appended to, so the caller must
      // pass an empty list.
      sql += (sql.empty() ? "" : " and ") + c.column + (c.upTo ? " between ? and ?" : " " + c.op + " ?");
      values.push_back(bound(c.value));
      if (c.upTo) values.push_back(bound(*c.upTo));
    }
    std::vector<int64_t> keys;
    for (const auto& r : shop->db().query("select " + key(table) + " k from srv_" + table + " where " + sql, values))
      keys.push_back(r["k"].get<int64_t>());
    return keys;
  }
  // Plays one record; adds the rows it named or inserted to touched.
  void play(const std::string& table, const std::string& operation, const std::string& body,
            std::set<std::pair<std::string, int64_t>>& touched) {
    // Reported without ending the walk, so the records after this one are still played.
    if (!columns(table).count(key(table))) {
      ADD_FAILURE() << "a record for " << table << ", a table the walk does not hold";
      return;
    }
    // A record's body is one or more objects separated by commas, without brackets; adding them
    // makes it a JSON array.
    const Json objects = Json::parse("[" + body + "]");
    const auto known = columns(table);
    for (const auto& o : objects) {
      if (operation == "insert") {
        // The key is taken from the object itself and comes first. The loop below skips it, as
        // naming a column twice would make the INSERT invalid.
        std::string cols = key(table), marks = "?";
        db::SqlValues values{bound(o[key(table)])};
        touched.insert({table, o[key(table)].get<int64_t>()});
        // For an insert `data` is a list of objects whose fields are all joined into one row; for
        // an update, further down, it is a single object. Fields the table has no column for are
        // dropped in both cases.
        for (const auto& part : o["data"])
          for (const auto& [k, v] : part.items())
            if (known.count(k) && k != key(table)) {
              cols += ", " + k;
              marks += ", ?";
              values.push_back(bound(v));
            }
        shop->db().run("INSERT INTO srv_" + table + " (" + cols + ") VALUES (" + marks + ")", values);
        continue;
      }
      if (o.empty()) continue;  // a delete that matched no local row
      const std::string where = o.value("where", "");
      std::string sql;
      db::SqlValues whereValues;
      // The keys are collected before the statement runs. Afterwards a deleted row is gone, and an
      // update may have changed a column the condition tests, such as the status, so the same
      // condition would no longer find its rows.
      auto keys = named(table, where, sql, whereValues);
      if (!keys) {
        ADD_FAILURE() << operation << " of " << table << ": the server refuses \"" << where << "\"";
        continue;
      }
      for (int64_t k : *keys) touched.insert({table, k});
      if (operation == "delete") {
        shop->db().run("DELETE FROM srv_" + table + " WHERE " + sql, whereValues);
        continue;
      }
      std::string set;
      db::SqlValues values;
      // An update leaves a row's id, shop and local key as the server has them, even when the
      // record carries them. Rows are matched by that key in the end, so overwriting it would
      // break the comparison.
      for (const auto& [k, v] : o["data"].items())
        if (known.count(k) && k != "id" && k != "id_toko" && k != key(table)) {
          set += (set.empty() ? "" : ", ") + k + " = ?";
          values.push_back(bound(v));
        }
      // The marks of SET stand before those of WHERE, so the new values must be bound first.
      values.insert(values.end(), whereValues.begin(), whereValues.end());
      shop->db().run("UPDATE srv_" + table + " SET " + set + " WHERE " + sql, values);
    }
  }
  // A table's rows by local key, each its defined columns as both sides compare them.
  std::map<int64_t, std::vector<std::string>> rowsOf(const std::string& from, const std::string& table) {
    std::map<int64_t, std::vector<std::string>> out;
    // The field list is that of the till's table whichever side is read, so both sides are
    // compared on the same columns in the same order.
    const auto& fields = shop->tableFields.of(shop->db(), table);
    for (const auto& r : shop->db().query("select * from " + from)) {
      std::vector<std::string> values;
      for (const auto& f : fields) values.push_back(f.field + "=" + norm(field(r, f.field.c_str())));
      // A second row with the same key does not replace the first. It adds a marker to it, so a
      // record inserted twice makes the sides differ and is not hidden by the map.
      auto [slot, first] = out.emplace(r[key(table)].get<int64_t>(), std::move(values));
      if (!first) slot->second.push_back("stored twice");
    }
    return out;
  }
  // Finds the keys of the rows a place means, in the server's copy or, for `after`, in the till. A
  // condition that matches nothing gives an empty set without complaint.
  std::set<std::pair<std::string, int64_t>> keysOf(const Meant& m) {
    const std::string table = shop.table(m.table);
    std::set<std::pair<std::string, int64_t>> out;
    for (const auto& r : shop->db().query("select " + key(table) + " k from " + (m.after ? "" : "srv_") + table +
                                          " where " + m.where))
      out.insert({table, r["k"].get<int64_t>()});
    return out;
  }
};

// Runs each place on its own shop, plays what it queued on the server's copy and checks two
// things: that the records touched exactly the meant rows, and that both sides end up equal. The
// first catches a condition that is too wide or too narrow, the second a record with the right
// rows but wrong or missing values.
TEST(NamedRows, EveryChangeRecordNamesExactlyTheRowsItMeans) {
  for (const auto& place : places()) {
    SCOPED_TRACE(place.name);
    Shop shop(place.kind);
    // Must be built after the Shop is seeded and before the place runs, since the copy stands for
    // what the server knew beforehand.
    Server server(shop, place.unsent);
    // The rows meant for a change or a delete, as the server has them before the place runs.
    std::set<std::pair<std::string, int64_t>> meant;
    // Has to be done before the records are played, because playing them changes the copy these
    // rows are read from.
    for (const auto& m : place.meant)
      if (!m.after) meant.merge(server.keysOf(m));
    place.run(shop);
    // An ASSERT inside `run` leaves only that lambda, so its failure has to be asked for here. It
    // ends the whole test: the places after the failed one are not run.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (const auto& m : place.meant)
      if (m.after) meant.merge(server.keysOf(m));
    const auto queued = shop.queued();
    // If a place queued nothing and its conditions matched no rows, the comparison below would
    // pass on two empty sets.
    EXPECT_FALSE(queued.empty()) << "the place queued nothing";
    std::set<std::pair<std::string, int64_t>> touched;
    // Played in the order queued, since a later record may change or delete a row that an earlier
    // one inserted.
    for (const auto& [table, operation, body] : queued) server.play(table, operation, body, touched);
    // Equality works both ways: a key too many means a foreign row was named, a missing key means
    // a meant row was never sent.
    EXPECT_EQ(touched, meant);
    std::set<std::pair<std::string, int64_t>> held;
    // Held rows are removed from the till's side alone. Should one have reached the server after
    // all, the comparison still shows it as a difference.
    for (const auto& m : place.held) held.merge(server.keysOf(m));
    for (const char* suffix : kTables) {
      if (!shop.has(suffix)) continue;
      const std::string t = shop.table(suffix);
      auto till = server.rowsOf(t, t);
      for (const auto& [table, k] : held)
        if (table == t) till.erase(k);
      // Covers rows no record named as well, so a change made in the till without any record for
      // it is found here.
      EXPECT_EQ(server.rowsOf("srv_" + t, t), till) << t << ": the server's rows differ from the till's";
    }
  }
}

}  // namespace
}  // namespace lumora::sales
