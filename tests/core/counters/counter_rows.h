/*
 * Builds small shops with known contents for the counter tests. Each fixture hands its business
 * code to ShopContext and then inserts stock rows whose totals start at zero, so expected totals
 * can be worked out from what a test does next. Cart lines go in through ProvideController, as a
 * sale's would, while results are read back from the stored rows. For the restaurant, menuTotals
 * reads the totals kept on a menu item and menuSums adds them up afresh from its lines; tests
 * compare the two to catch totals that drift.
 */
#pragma once
// A restaurant and a clinic on a test context: their tables, menu items, services and patients.
#include <string>

#include "counters/counter_cart.h"
#include "sales/provide_controller.h"
#include "sales/stock_totals.h"
#include "support/sale_rows.h"

namespace lumora::testing {

struct Resto : ShopContext {
  sales::ProvideController pc;
  Resto() : ShopContext("10003") {
    for (int i = 1; i <= 3; ++i)
      insert("_menu", {{"id", i}, {"kode_produk", "MNU" + std::to_string(i)}, {"nama", "Menu " + std::to_string(i)},
                       {"harga_jual", 1000 * i}, {"total_keluar", 0}, {"total_harga_keluar", 0}});
  }
  void meja(const std::string& ruangan, int no, int kapasitas = 4) {
    insert("_meja", {{"id", 0}, {"nama_ruangan", ruangan}, {"no_meja", no}, {"kapasitas", kapasitas}});
  }
  // Adds one unit per call, and repeated units of one item share a single cart line: add(1, 2)
  // gives one line with a total of 2000.
  void add(int idMenu, int times = 1) {
    for (int i = 0; i < times; ++i) pc.addProdukProviderMenu(*ctx, std::to_string(idMenu));
  }
  Json menu(int64_t id) { return rows("_menu", "where id = ?", {id}).at(0); }
  // A menu item's totals as the sums over its lines give them (what a recomputation writes).
  std::pair<int64_t, int64_t> menuSums(int64_t id) {
    // Quantity and money use separate status conditions, because a held line still counts in the
    // first but not in the second. ifnull makes an item without lines give 0, since a null could
    // not be read as an integer below.
    auto r = ctx->db().query(
        "select ifnull((select sum(jumlah) from t_resto_transaksi_log where id_menu = ? and id_jenis_transaksi = 7 " +
            std::string(sales::sql::status_jumlah) +
            "), 0) j, ifnull((select sum(total) from t_resto_transaksi_log where id_menu = ? and id_jenis_transaksi = 7 " +
            sales::sql::status_total + "), 0) t",
        {id, id});
    return {r[0]["j"].get<int64_t>(), r[0]["t"].get<int64_t>()};
  }
  std::pair<int64_t, int64_t> menuTotals(int64_t id) {
    auto m = menu(id);
    return {m["total_keluar"].get<int64_t>(), m["total_harga_keluar"].get<int64_t>()};
  }
};

struct Klinik : ShopContext {
  sales::ProvideController pc;
  Klinik() : ShopContext("10007") {
    insert("_service", {{"id", 1}, {"nama", "Pemeriksaan Umum"}, {"harga", 75000}, {"komisi", 0},
                        {"jenis_waktu", "Jam"}, {"jumlah_waktu", 1}, {"total_keluar", 0}, {"total_harga_keluar", 0}});
  }
  // The registration form filled as a cashier would fill it.
  void fillForm(const std::string& nik, const std::string& nama) {
    auto& s = ctx->formSlots;
    s.setEdit(1)->setText(nik);
    s.setEdit(2)->setText(nama);
    s.setSpinnertxt(3, "PEREMPUAN");
    s.setEdit(4)->setText("Bandung");
    s.setDate(5, "1990-06-05");
    s.setEdit(6)->setText("Jl. Cempaka No. 4");
    s.setSpinnertxt(7, "BPJS");
    s.setEdit(8)->setText("0001234567890");
    s.setEdit(9)->setText("Sakit gigi");
  }
  // A service line in the cart.
  void addService() {
    sales::LayananInput in;
    in.jumlah = "1";
    in.sales = "Pilih Sales";
    in.persenKomisi = "Pilih Persen Komisi Sales";
    pc.addServiceProvider(*ctx, "1", in);
  }
  Json exam(const std::string& kode) {
    return rows("_transaksi_pemeriksaan", "where kode_transaksi = ?", {kode}).at(0);
  }
};

}  // namespace lumora::testing
