/*
 * Builds a repeatable ledger database and hands out one shared instance per size. A shop's
 * constructor loads products, shifts, members, employees and ledger lines in one transaction, then
 * gathers statistics, adds menu rows and sets the filters to May 2026. Benchmarks get a shop
 * through shopOf and time their raw runs with msSince. The filter slots belong to the shared shop,
 * so each benchmark has to set the ones it depends on before it reads.
 */
#pragma once
// The report ledger the report benchmarks share: a minimarket of 50,000 products whose lines span 36
// months up to May 2026 (every kind, status and payment kind, 2,000 shifts), at 250,000 and 1,000,000
// lines, made once per program.
#include <fmt/format.h>

#include <chrono>
#include <random>

#include "db/db_helper.h"
#include "large_shop.h"
#include "reports/laporan_keuangan.h"

namespace bench {

inline const char* const kLog = "t_minimarket_transaksi_log";
// Serves both the shift rows and the shift stamped on each line, so that every stamp from 1 to
// 2,000 has its row.
constexpr int kShifts = 2000;
// The ledger starts in June 2023, so 36 months end in May 2026. Another count moves the end away
// from the dates the benchmarks ask for.
constexpr int kMonths = 36;

// The lines of the ledger: kind 7 most of all, then every other kind; dates spread over 36 months up to
// May 2026, each stamped with one of the shifts.
inline void insertLedger(db::Database& db, int lines, std::mt19937& gen) {
  // Repetition sets the weights: 20 of the 32 entries are kind 7, about 62% of the lines, and each
  // other kind gets about 3%.
  static const int64_t kinds[] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                                  1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14};
  static const char* sale[] = {"Tersimpan", "Tersimpan", "Tersimpan", "Tersimpan", "Lunas", "Kredit",
                               "Return", "Draft", "Deposit", "Keranjang", "Lunas Tenor", "Terbayar"};
  static const char* gone[] = {"Expired", "Rusak", "Hilang"};
  for (int i = 0; i < lines; ++i) {
    const int month = static_cast<int>(static_cast<int64_t>(i) * kMonths / lines);  // oldest first
    // Month 0 gives June 2023; month 35 gives 40 / 12 = 3 and 40 % 12 = 4, so May 2026.
    const int year = 2023 + (5 + month) / 12, mon = 1 + (5 + month) % 12;
    const int day = 1 + static_cast<int>(gen() % 28);
    const std::string tgl = fmt::format("{:04}-{:02}-{:02}", year, mon, day);
    const int64_t kind = kinds[gen() % std::size(kinds)];
    const bool masuk = kind == 7 || kind == 3 || kind == 10;
    std::string state = kind == 7 ? sale[gen() % std::size(sale)] : kind == 6 ? gone[gen() % 3] : (gen() % 9 ? "Tersimpan" : "Kredit");
    // Kind 6 has no payment kind and makes no draw here. The sequence still repeats from run to
    // run, since the kind itself comes from the same generator.
    const std::string bayar = kind == 6 ? "" : gen() % 3 ? "TUNAI" : "NON TUNAI";
    const int64_t produk = 1 + static_cast<int64_t>(gen() % kProducts);
    const int64_t jumlah = 1 + static_cast<int64_t>(gen() % 4), harga = 1000 * (1 + static_cast<int64_t>(gen() % 50));
    std::string nama = "BRG" + std::to_string(produk) + " / Barang " + std::to_string(produk);
    // Held as a general SQL value because the discount lines below replace the id with null.
    db::SqlValue idProduk = produk;
    int64_t total = jumlah * harga;
    // About one kind 7 line in 200 has no product and a negative total. Its quantity and price
    // stay as drawn, so total is not their product on these lines.
    if (kind == 7 && gen() % 200 == 0) {  // a member's discount
      nama = "Potongan Member M1 / Member 1";
      idProduk = db::sqlNull();
      total = -2500;
    }
    db.run("INSERT INTO t_minimarket_transaksi_log (id, id_toko, id_transaksi, kode_transaksi, id_produk, "
           "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
           "status_transaksi, id_checkin, created_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
           {int64_t{i + 1}, int64_t{12}, int64_t{1'000'000'000} + i, "TX-" + std::to_string(i / 4), idProduk, nama,
            kind, jumlah, harga, total, std::string(masuk ? "MASUK" : "KELUAR"), bayar, tgl, state,
            int64_t{1 + static_cast<int64_t>(i) * kShifts / lines},
            fmt::format("{} {:02}:{:02}:{:02}", tgl, 8 + gen() % 12, gen() % 60, gen() % 60)});
  }
}

struct ReportShop : LocalShop {
  int lines;
  explicit ReportShop(int n) : LocalShop("report" + std::to_string(n), "10001"), lines(n) {
    auto& db = ctx->db();
    // The clock stands just after the last ledger month, so anything that asks the context for the
    // current date gets the same answer on every run.
    ctx->setClock(std::make_shared<FixedClock>(LocalTime{2026, 6, 15, 10, 0, 0}));
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(17);
    bulkLoad(*ctx, [&] {
      // One transaction for the whole load avoids a commit for each row.
      db.transaction([&] {
        insertProducts(db);
        for (int s = 1; s <= kShifts; ++s)
          db.run("INSERT INTO t_checking (id, id_toko, nama_kasir, keterangan, tgl, status) VALUES (?, 12, ?, ?, ?, 'Windows')",
                 {int64_t{s}, std::string(s % 2 ? "Dewi" : "Agus"), std::string("Shift"), std::string("2024-01-01")});
        for (int m = 1; m <= 500; ++m)
          db.run("INSERT INTO t_minimarket_member (id, kode_member, nama_member) VALUES (?, ?, ?)",
                 {int64_t{m}, "M" + std::to_string(m), "Member " + std::to_string(m)});
        for (int k = 1; k <= 20; ++k)
          db.run("INSERT INTO t_minimarket_karyawan (id, nama_karyawan, total_gaji) VALUES (?, ?, ?)",
                 {int64_t{k}, "Karyawan " + std::to_string(k), int64_t{2'500'000}});
        insertLedger(db, n, gen);
      });
    });
    db.exec("PRAGMA synchronous=FULL");
    db.exec("ANALYZE");
    // Looks up the id of a table's definition row and returns it as text. The row must exist,
    // since the first result is read without a check.
    auto def = [&](const std::string& t) {
      return db::selectSqlite(db, "m_mobile_sqlite", "id", "where nama = ?", "", {t})[0]["id"].dump();
    };
    int urutan = 0;
    for (auto [nama, table] : {std::pair{"Produk", "t_minimarket_produk"}, {"Member", "t_minimarket_member"},
                               {"Karyawan", "t_minimarket_karyawan"}})
      db::insertSqlite(db, "m_mobile_menu", "nama, posisi_menu, urutan, status, flag_active, id_mobile_sqlite, icon",
                       "?, 'Menu Master', ?, 'Otomatis', '1', ?, ''", {std::string(nama), int64_t{++urutan}, def(table)});
    // One month of sales, every status and payment kind.
    reports::initLedgerFilters(*ctx);
    ctx->formSlots.setDate("1", "2026-05-01");
    ctx->formSlots.setDate("2", "2026-05-31");
  }
};

inline ReportShop& shopOf(int lines) {
  // Built on the first call whatever size is asked for, so a request for the large shop pays for
  // both loads. Any count other than 250,000 gets the large one.
  static ReportShop small(250'000);
  if (lines == 250'000) return small;
  static ReportShop large(1'000'000);
  return large;
}

// The steady clock never runs backwards, so a change of system time cannot distort a measurement.
// Fractions of a millisecond are kept.
inline double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
