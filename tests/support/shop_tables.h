#pragma once
// The shop's sale and item tables as the server's layout defines them: one list of columns and
// kinds, the local tables made from it and the m_mobile_sqlite definitions the change records
// read. Header-only so the benchmarks can use it too.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/base64.h"
#include "common/business.h"
#include "common/context.h"
#include "db/db_helper.h"
#include "sales/transaksi_tables.h"

namespace lumora::testing {

struct ColumnDef {
  const char* field;
  const char* tipe;  // FieldTabel tipe_data
  const char* isi = "";  // enum choices or related table
};

struct TableDef {
  std::string suffix;  // after "t_" + word; a full name when it does not start with "_"
  std::vector<ColumnDef> columns;
};

inline const std::vector<TableDef>& shopTableDefs() {
  static const std::vector<TableDef> defs = {
      {"_transaksi",
       {{"id_toko", "relasi", "m_toko"},
        {"kode_transaksi", "varchar"},
        {"nama_transaksi", "varchar"},
        {"id_jenis_transaksi", "relasi", "m_jenis_transaksi"},
        {"total", "number"},
        {"status", "enum", "MASUK,KELUAR"},
        {"jenis_pembayaran", "enum", "TUNAI,NON TUNAI"},
        {"status_transaksi", "enum", "Keranjang,Draft,Tersimpan,Kredit,Deposit,Lunas,Lunas Tenor,Return,Return Kredit"},
        {"tgl", "date"},
        {"tenor_kredit", "number"},
        {"total_kredit", "number"},
        {"total_uang", "number"},
        {"total_kembalian", "number"},
        {"id_checkin", "relasi", "t_checking"},
        {"created_at", "date"},
        {"id_suplier", "relasi", "_suplier"}}},
      {"_transaksi_log",
       {{"id_toko", "relasi", "m_toko"},
        {"id_transaksi", "number"},
        {"kode_transaksi", "varchar"},
        {"id_produk", "relasi", "_produk"},
        {"id_menu", "relasi", "_menu"},
        {"id_jasa", "relasi", "_service"},
        {"id_teknisi", "relasi", "_teknisi"},
        {"id_sales", "relasi", "_sales"},
        {"persen_komisi", "varchar"},
        {"id_pengiriman", "relasi", "_pengiriman"},
        {"nama_transaksi", "varchar"},
        {"id_jenis_transaksi", "relasi", "m_jenis_transaksi"},
        {"jumlah", "number"},
        {"harga", "number"},
        {"total", "number"},
        {"status", "enum", "MASUK,KELUAR"},
        {"jenis_pembayaran", "enum", "TUNAI,NON TUNAI"},
        {"tgl", "date"},
        {"status_transaksi", "enum", "Keranjang,Draft,Tersimpan,Kredit,Deposit,Lunas,Lunas Tenor,Terbayar,Return,Return Kredit,Expired,Rusak,Hilang"},
        {"id_checkin", "relasi", "t_checking"},
        {"created_at", "date"}}},
      {"_transaksi_teknisi",
       {{"id_toko", "relasi", "m_toko"},
        {"id_transaksi", "number"},
        {"id_teknisi", "relasi", "_teknisi"},
        {"komisi_teknisi", "number"},
        {"tunjangan_teknisi", "number"}}},
      {"_transaksi_detail",
       {{"id_toko", "relasi", "m_toko"},
        {"nik", "varchar"},
        {"kode_transaksi", "varchar"},
        {"id_transaksi", "number"},
        {"id_service", "relasi", "_service"},
        {"id_teknisi", "relasi", "_teknisi"},
        {"waktu_mulai", "date"},
        {"waktu_selesai", "date"},
        {"jenis_waktu", "enum", "Tahun,Bulan,Hari,Jam,Menit"},
        {"jumlah_waktu", "number"},
        {"total", "number"},
        {"status_transaksi", "enum", "Keranjang,Draft,Tersimpan,Kredit,Deposit,Selesai"}}},
      {"_produk",
       {{"kode_produk", "varchar"},
        {"nama", "varchar"},
        {"harga_modal", "number"},
        {"harga_jual", "number"},
        {"stok_awal", "number"},
        {"total_masuk", "number"},
        {"total_harga_masuk", "number"},
        {"total_keluar", "number"},
        {"total_harga_keluar", "number"},
        {"total_expired", "number"},
        {"gambar", "file"},
        {"id_kategori_produk", "relasi", "m_kategori_produk"}}},
      {"_menu",
       {{"kode_produk", "varchar"},
        {"nama", "varchar"},
        {"harga_jual", "number"},
        {"gambar", "file"},
        {"id_kategori_produk", "relasi", "m_kategori_produk"},
        {"total_keluar", "number"},
        {"total_harga_keluar", "number"}}},
      {"_service",
       {{"nama", "varchar"},
        {"harga", "number"},
        {"komisi", "number"},
        {"foto", "file"},
        {"jenis_waktu", "enum", "Tahun,Bulan,Hari,Jam,Menit"},
        {"jumlah_waktu", "number"},
        {"total_keluar", "number"},
        {"total_harga_keluar", "number"}}},
      {"_teknisi",
       {{"nama_teknisi", "varchar"},
        {"tunjangan", "number"},
        {"foto", "file"},
        {"jenis_waktu", "enum", "Tahun,Bulan,Hari,Jam,Menit"},
        {"jumlah_waktu", "number"},
        {"gaji", "number"}}},
      {"_sales", {{"nama_sales", "varchar"}, {"komisi", "number"}, {"gaji", "number"}}},
      {"m_kategori_produk", {{"nama_kategori_produk", "varchar"}, {"kode_jenis_usaha", "relasi", "m_jenis_usaha"}}},
  };
  return defs;
}

inline std::string columnType(const std::string& tipe) {
  if (tipe == "number" || tipe == "relasi" || tipe == "relasi_berjenjang") return "INTEGER";
  if (tipe == "bool") return "BOOLEAN";
  if (tipe == "date") return "DATE";
  if (tipe == "varchar" || tipe == "text" || tipe == "json" || tipe == "file" || tipe == "enum") return "TEXT";
  return "";
}

// The Base64 isi_tabel text of a column list.
inline std::string isiTabel(const std::vector<ColumnDef>& columns) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& c : columns) {
    nlohmann::ordered_json isi = nlohmann::ordered_json::object();
    std::string tipe = c.tipe;
    if (tipe == "enum") isi["tabel_relasi"] = c.isi;
    if (tipe == "relasi") {
      isi["tabel_relasi"] = c.isi;
      isi["value"] = "id";
      isi["label"] = "nama";
    }
    std::string label = c.field;
    for (auto& ch : label)
      if (ch == '_') ch = ' ';
    list.push_back({{"field", c.field}, {"label", label}, {"tipe_data", tipe}, {"wajib", "0"}, {"isi", isi},
                    {"where", ""}});
  }
  return base64encode(list.dump());
}

// CREATE TABLE the way the layout does, plus its m_mobile_sqlite definition row.
inline void createDefinedTable(db::Database& db, const std::string& name, const std::vector<ColumnDef>& columns) {
  std::string sql = "CREATE TABLE " + name + " (id_" + name + " INTEGER PRIMARY KEY AUTOINCREMENT,id INTEGER";
  for (const auto& c : columns) {
    std::string type = columnType(c.tipe);
    if (!type.empty()) sql += std::string(",") + c.field + " " + type;
  }
  db.exec(sql + ")");
  db::insertSqlite(db, "m_mobile_sqlite", "id, nama, url_get, url_post, url_update, url_delete, isi_tabel",
                   "?, ?, ?, ?, ?, ?, ?",
                   {db::sqlNull(), name, name + "/tampil/$where", name + "/insert", name + "/update",
                    name + "/delete", isiTabel(columns)});
}

// Every sale and item table of the business-type word, its definitions and the sale indexes.
inline void createShopTables(db::Database& db, const std::string& word) {
  db.transaction([&] {
    for (const auto& t : shopTableDefs()) {
      std::string name = t.suffix[0] == '_' ? "t_" + word + t.suffix : t.suffix;
      createDefinedTable(db, name, t.columns);
    }
    sales::createSaleIndexes(db, word);
  });
}

// Logs a test context in as a shop of the given kind code ("10001".."10008").
inline void openShop(Context& ctx, const std::string& kodeJenisUsaha, const std::string& idToko = "12") {
  ctx.akun.id_toko = idToko;
  ctx.akun.id_users = "4";
  ctx.akun.id_checking = "31";
  ctx.akun.kode_jenis_usaha = kodeJenisUsaha;
  ctx.pos.tabel_kode = setTabelKode(kodeJenisUsaha);
  createShopTables(ctx.db(), ctx.pos.tabel_kode);
}

// Inserts one row given as a JSON object of column to value.
inline int64_t insertRow(db::Database& db, const std::string& table, const nlohmann::ordered_json& row) {
  std::string columns;
  db::SqlValues values;
  for (const auto& [k, v] : row.items()) {
    columns += (columns.empty() ? "" : ", ") + k;
    if (v.is_number_integer()) values.emplace_back(v.get<int64_t>());
    else if (v.is_number_float()) values.emplace_back(v.get<double>());
    else if (v.is_string()) values.emplace_back(v.get<std::string>());
    else values.emplace_back(db::sqlNull());
  }
  db::insertSqlite(db, table, columns, db::placeholders(values.size()), values);
  return db.lastInsertRowId();
}

}  // namespace lumora::testing
