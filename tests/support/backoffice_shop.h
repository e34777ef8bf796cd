#pragma once
// A retail shop for the back-office tests: products, suppliers, the two stock kinds' configurations and
// the form slots a stock transaction form fills.
#include <gtest/gtest.h>

#include <string>

#include "backoffice/line_operations.h"
#include "backoffice/produk_controller.h"
#include "backoffice/stock_form.h"
#include "support/sale_rows.h"

namespace lumora::testing {

inline Json pembelianProduk() {
  return {{"label", "Pembelian Produk"}, {"kode", "PB-"}, {"add", "add_produk_masuk"}, {"id_jenis_pembayaran", 5},
          {"status", "KELUAR"}, {"tabel", "t_minimarket_produk"}, {"menu", {"Tersimpan", "Kredit", "Draft"}},
          {"where", "id_jenis_transaksi=5"}, {"fild_judul", "kode_transaksi"}, {"fild_isi", "nama_transaksi"},
          {"fild_kanan", "total"}, {"fild_icon", ""}, {"flag_add", true}, {"fild_nama_transaksi", "nama"},
          {"fild_total", "harga_modal"}};
}

inline Json barangKeluar() {
  Json p = pembelianProduk();
  p["label"] = "Barang Keluar";
  p["kode"] = "BK-";
  p["add"] = "inventroy";
  p["id_jenis_pembayaran"] = 6;
  p["menu"] = {"Expired", "Rusak", "Hilang", "Draft"};
  p["where"] = "id_jenis_transaksi=6";
  return p;
}

struct BackofficeShop : ShopContext {
  BackofficeShop() : ShopContext("10002") {
    for (int64_t id = 1; id <= 4; ++id) insert("_produk", produkRow(id, "Barang " + std::to_string(id), 1000 * id, 10));
    for (int64_t id : {31, 32}) insert("_suplier", {{"id", id}, {"nama_suplier", "CV Sumber Rejeki"}});
  }

  // A new form of the kind (slots as the opening load leaves them), or a stored one by its header row.
  backoffice::StockForm open(const Json& params, const std::optional<Json>& row = std::nullopt) {
    return backoffice::setDataku(*ctx, params["add"].get<std::string>(), params, row);
  }
  // The header fields a user fills before the save.
  void fillHeader(const std::string& status, const std::string& payment = "TUNAI", int64_t suplier = 32) {
    auto& s = ctx->formSlots;
    s.setEdit(2)->setText("Belanja Mingguan");
    s.setSpinnertxt(3, "CV Sumber Rejeki");
    s.setSpinnerId(3, std::to_string(suplier));
    s.setSpinnertxt(4, payment);
    s.setSpinnertxt(6, status);
  }
  bool pick(const backoffice::StockForm& form, const std::string& ids) {
    ctx->formSlots.setSpinnertxt(16, ids);
    return backoffice::TambahProduk(*ctx, form);
  }
  // The editor's fields, as a user leaves them.
  void editor(const std::string& jumlah, const std::string& harga, const std::string& bonus = "",
              const std::string& potongan = "", const std::string& jual = "") {
    auto& s = ctx->formSlots;
    s.setEdit(18)->setText(jumlah);
    s.setEdit(19)->setText(harga);
    s.setEdit(20)->setText(jual);
    s.setEdit(21)->setText(bonus);
    s.setEdit(22)->setText(potongan);
  }
  // A stored transaction of the kind (product 1: 10 x 800 with a bonus of 2 and a discount of 500 on a
  // stock-in; product 2: one at its price), opened again: the form of its update mode, the queue empty.
  backoffice::StockForm stored(const Json& params, const std::string& status = "Tersimpan") {
    backoffice::StockForm form = open(params);
    EXPECT_TRUE(pick(form, "1_!_2"));
    editor("10", "800", "2", "500");
    EXPECT_TRUE(backoffice::EditProduk(*ctx, form, mainOf(1)));
    fillHeader(status);
    EXPECT_TRUE(backoffice::SimpanDataPembelian(*ctx, form).saved);
    const Json header = rows("_transaksi", "where kode_transaksi = ?", {kode()}).at(0);
    backoffice::StockForm reopened = open(params, header);
    ctx->db().exec("DELETE FROM m_resubmit");
    ui.events.clear();
    return reopened;
  }
  std::string kode() { return ctx->formSlots.EditTextku(1); }
  Json lines() { return rows("_transaksi_log", "where kode_transaksi = ?", {kode()}); }
  // The main row of the line of a product in the open transaction.
  Json mainOf(int64_t produk) {
    for (auto& g : backoffice::lineGroups(lines()))
      if (g.main["id_produk"] == produk) return g.main;
    return Json();
  }
  // "nama:jumlah:harga:total:status" of the transaction's rows in storage order.
  std::vector<std::string> shape() {
    std::vector<std::string> out;
    for (const auto& r : lines())
      out.push_back(r["nama_transaksi"].get<std::string>() + ":" + r["jumlah"].dump() + ":" + r["harga"].dump() + ":" +
                    r["total"].dump() + ":" + r["status_transaksi"].get<std::string>());
    return out;
  }
  // "operation where" of the queued records, in order.
  std::vector<std::string> records() {
    std::vector<std::string> out;
    for (const auto& [table, operation, body] : queued()) {
      std::string where;
      if (!body.empty() && body.front() == '{') {
        auto objects = Json::parse("[" + body + "]");
        if (objects[0].contains("where")) where = objects[0]["where"].get<std::string>();
        else if (objects[0].contains("data")) where = "rows " + std::to_string(objects.size());
      }
      out.push_back(table.substr(table.rfind('_') + 1) + " " + operation + (where.empty() ? "" : " " + where));
    }
    return out;
  }
};

}  // namespace lumora::testing
