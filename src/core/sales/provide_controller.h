#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/notifier.h"
#include "db/database.h"

namespace lumora {
class Context;
}

namespace lumora::sales {

// One cart item as the cart views show it. All values but data_keranjang are texts.
struct ItemKeranjang {
  nlohmann::ordered_json data_keranjang;  // the item's main line (all its columns)
  std::string tabel_kode;
  std::string bonus;     // free quantity; the period of a rental or hire; "0" for special items
  std::string potongan;  // the item's discount as a positive amount; "" when none
  std::string sales;     // "Sales " + name + " / " + commission + " %", or ""
  std::string nama_produk;
  std::string gambar;
  std::string status;  // "produk", "layanan_jasa" or "potongan_member"
  bool operator==(const ItemKeranjang&) const = default;
};

// What the add dialogs of services, rental units and workers leave in their form slots.
struct LayananInput {
  std::string teknisi;       // check-box slot 9: nama_teknisi joined by "_!_"
  std::string jumlah;        // text slot 11
  std::string sales;         // drop-down slot 10, "Pilih Sales" for none
  std::string persenKomisi;  // drop-down slot 11, "Pilih Persen Komisi Sales" for none
  std::string potongan;      // text slot 12
  std::string waktuMulai;    // date slot 10, "yyyy-MM-dd HH:mm"
};

// pos.total and pos.item_count from the cart's lines (0 for an empty cart); rebuilds no screen.
void setJumlahData(Context& ctx);

// The cashier screen's state holder: the catalogue pages, the category lists and the cart items.
// The cart itself lives in the shop's _transaksi_log lines (kind pos.id_jenis_transaksi, status
// "Keranjang"); every operation that changes it ends by rebuilding listKeranjang and the totals.
// The application root owns one; each cashier and counter screen makes its own.
class ProvideController : public Notifier {
 public:
  static constexpr int kPageSize = 72;

  int pageOffset = 0;
  nlohmann::ordered_json listProduk = nlohmann::ordered_json::array();
  nlohmann::ordered_json listMenu = nlohmann::ordered_json::array();
  nlohmann::ordered_json listService = nlohmann::ordered_json::array();
  std::vector<ItemKeranjang> listKeranjang;
  nlohmann::ordered_json listKategoriProduk = nlohmann::ordered_json::array();
  nlohmann::ordered_json listKategoriMenu = nlohmann::ordered_json::array();
  // The catalogue's search text (text slot 1), kept from the last onSearchTextChanged.
  std::string searchText;
  // While listeners are told of a change of a few cart items only: their id_transaksi (items added,
  // changed or gone). Unset otherwise: anything may have changed.
  std::optional<std::vector<std::string>> changedItems;

  // Catalogue pages.
  void setDataProduk(Context& ctx);
  void setDataProdukMenu(Context& ctx);
  void setDataService(Context& ctx);
  void setDataRental(Context& ctx);
  void setDataPekerja(Context& ctx);
  void getDataKategoriProduk(Context& ctx);
  void getDataKategoriProdukMenu(Context& ctx);
  void onSearchTextChanged(Context& ctx, const std::string& text);
  void setPageCount(Context& ctx);
  void setDataProdukWhere(Context& ctx, const std::string& idProduk);
  void setDataProdukWhereMenu(Context& ctx, const std::string& idMenu);
  void RefreshData() { notifyListeners(); }

  // Products and menu items in the cart.
  void addProdukProvider(Context& ctx, const std::string& idProduk, const std::string& nama);
  void addProdukProviderMenu(Context& ctx, const std::string& idMenu);
  void deleteItemKeranjangProvider(Context& ctx, const std::string& idTransaksi);
  void deleteKeranjangProvider(Context& ctx, const std::string& idProduk, const std::string& idTransaksi);
  void deletePotonganMemberProvider(Context& ctx, const std::string& idTransaksi);
  void deleteAlldataKeranjangProvider(Context& ctx);
  void setDataKeranjang(Context& ctx);
  // setDataKeranjang for the items whose cart lines have column = value only (read again, in their
  // places); the list ends as setDataKeranjang would make it.
  void setDataKeranjangItems(Context& ctx, const char* column, const db::SqlValue& value);
  void setJumlahdataProvider(Context& ctx);
  // The cart's count and total read again and told to the listeners as a change of no item: for a
  // list that already follows the store.
  void refreshTotals(Context& ctx);
  // Deletes the held sale whose code is kode (as the other held-sale operations choose it: two held
  // sales may share a name, never a code) with its lines and booked periods, clears the form slots,
  // then calls back with page 0; the catalogue restarts with no search text. A code that is no held
  // sale deletes nothing.
  void HapusDataDraftProvider(Context& ctx, const std::string& kode, const std::function<void(int)>& callback);

  // Services, rental units and hired workers in the cart.
  void addServiceProvider(Context& ctx, const std::string& idService, const LayananInput& input);
  // kind "rental" for a rental unit, "pekerja" for a hired worker.
  void addRentalProvider(Context& ctx, const std::string& id, const std::string& kind, const LayananInput& input);
  void deleteItemServiceProvider(Context& ctx, const std::string& idTransaksi);

 private:
  void loadPage(Context& ctx, nlohmann::ordered_json& list, const std::string& suffix, bool withCategory,
                const std::vector<std::string>& searchColumns,
                const std::function<nlohmann::ordered_json(const nlohmann::ordered_json&)>& entry);
  void loadKategori(Context& ctx, nlohmann::ordered_json& list, const std::string& suffix);
  void refreshEntry(Context& ctx, nlohmann::ordered_json& list, const std::string& suffix, const std::string& id);
  // Recomputes the totals of the products, menu items and services the lines name and refreshes
  // their catalogue entries.
  void recomputeItems(Context& ctx, const nlohmann::ordered_json& lines);
  void afterCartChange(Context& ctx);
  // The same when only the items whose lines have column = value changed.
  void afterCartChange(Context& ctx, const char* column, const db::SqlValue& value);
  // The stock columns of the listed products read again: a line edit, a promo or a held sale
  // changes them without naming the products to the catalogue.
  void refreshListedStock(Context& ctx);

  // What places and finds each item of listKeranjang, kept beside it in its order: a tap finds its
  // items and their places without reading every item's columns.
  struct ItemKey {
    nlohmann::ordered_json idTransaksi;
    std::string transaksi, produk, menu;  // id_transaksi, id_produk, id_menu as texts
    int part = 0;
  };
  std::vector<ItemKey> itemKeys_;
  int keysGroup_ = -1;  // the group the parts were told for
  static ItemKey keyOf(const nlohmann::ordered_json& main, int group);
  // itemKeys_ made again from listKeranjang when they no longer stand for it.
  void keepItemKeys(int group);
};

}  // namespace lumora::sales
