#pragma once
// The statements the app runs to put one unit of a product in the cart (the stock test, the item's
// cart lines, the line raised or inserted, the item's kept sale sums and its totals, one commit that
// does not wait for the disk, the catalogue entry, the changed cart item read again, the cart's sums),
// straight on a raw connection, against cart lines of a status of its own.
#include <string>

#include "raw_sqlite.h"

namespace bench {

struct RawCartAdd {
  RawSqlite& raw;
  std::string produk = "t_minimarket_produk";
  std::string log = "t_minimarket_transaksi_log";
  std::string status = "Raw";  // the raw cart's lines, apart from the app's
  int64_t nextId = 1'800'000'000'000'000;
  sqlite3_stmt *stock = nullptr, *item = nullptr, *begin = nullptr, *lines = nullptr, *raise = nullptr,
               *insert = nullptr, *trigger = nullptr, *kept = nullptr, *totals = nullptr, *commit = nullptr,
               *entry = nullptr, *group = nullptr, *sums = nullptr;

  explicit RawCartAdd(RawSqlite& r) : raw(r) {}

  std::string cart() const { return " where id_jenis_transaksi = 7 and status_transaksi = '" + status + "'"; }

  void add(int64_t id) {
    raw.run(stock,
            "select (ifnull(sum(stok_awal), 0) + ifnull(sum(total_masuk), 0)) - (ifnull(sum(total_keluar), 0) + "
            "ifnull(sum(total_expired), 0)) stok from " + produk + " where id = ?",
            {id});
    raw.run(item, "select * from " + produk + " where id = ? limit 1", {id});
    raw.run(begin, "BEGIN", {});
    if (raw.run(lines, "select * from " + log + cart() + " and id_produk = ? order by id_" + log, {id}) >= 0)
      raw.run(raise, "UPDATE " + log + " SET jumlah = jumlah + 1, total = (jumlah + 1) * harga" + cart() +
                         " and id_produk = ? and total > 0",
              {id});
    else
      raw.run(insert,
              "INSERT INTO " + log +
                  " (id_toko, id_transaksi, id_produk, nama_transaksi, id_jenis_transaksi, jumlah, harga, total, "
                  "status, jenis_pembayaran, tgl, kode_transaksi, status_transaksi) VALUES "
                  "(12, ?, ?, 'BRG / Barang', 7, 1, 10000, 10000, 'MASUK', '', '2024-03-07', '', ?)",
              {nextId++, id, status});
    raw.run(trigger, "select 1 from sqlite_master where type = 'trigger' and name = ?", {log + "_rekap_ai"});
    raw.run(kept, "select jumlah, n_jumlah, total, n_total, tak_bulat from " + log + "_rekap where kolom = ? and item = ?",
            {std::string("id_produk"), id});
    raw.run(totals, "UPDATE " + produk + " SET total_keluar = total_keluar + 1, total_harga_keluar = "
                    "total_harga_keluar + 10000 where id = ?",
            {id});
    raw.run(commit, "COMMIT", {});
    raw.run(entry, "select * from " + produk + " where id = ? limit 1", {id});
    raw.run(group, "select * from " + log + cart() + " and id_transaksi in (select id_transaksi from " + log + cart() +
                       " and id_produk = ?) order by id_transaksi, id_" + log,
            {id});
    raw.run(item, "select * from " + produk + " where id = ? limit 1", {id});
    raw.run(sums, "select ifnull(sum(jumlah), 0) jumlah, ifnull(sum(total), 0) total from " + log + cart(), {});
  }
  void clear() { raw.exec("DELETE FROM " + log + " where status_transaksi = '" + status + "'"); }
};

}  // namespace bench
