#pragma once
// Promo packages: fixed bundles of products, services or menu items sold for a period. The promo
// page lists the promos valid today, shows one as a card and puts it into the cart in place of
// whatever the cart held (TambahKeKerangang).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sales/row_values.h"

namespace lumora {
class Context;
}

namespace lumora::cashier {

using sales::Row;

inline constexpr char kPromoBelumDipilih[] = "Paket Promo Belum Di Pilih";
inline constexpr char kPekerjaBelumDipilih[] = "Pekerja Belum Di Pilih";
inline constexpr char kPromoTidakDitemukan[] = "Produk atau Jasa Service Promo Tidak Di Temukan";

// nama_promo of every promo whose tgl .. tgl_expired holds today (both ends), newest id first.
std::vector<std::string> promoHariIni(Context& ctx);

enum class PromoKind { produk, service, menu };

// One line of a promo as the card shows it and the cart gets it.
struct PromoLine {
  PromoKind kind = PromoKind::produk;
  Row itemId;         // id of the product, service or menu item
  std::string nama;   // the item's name
  std::string gambar; // its picture (products and menu items)
  Row harga;          // its price now, as stored
  Row komisi;         // a service's komisi, each technician's commission
  int64_t jumlah = 0, bonus = 0, potongan = 0;
  double gross = 0;  // harga x jumlah
  double net() const { return gross - static_cast<double>(potongan); }
};

// The first promo of a name with its lines of the kinds the shop's business group sells: products,
// then services or menu items, each kind in the order of its own id. Lines whose item is gone are
// left out. Nothing when no promo has the name. Throws when a table cannot be read.
struct PromoCard {
  Row promo;
  std::vector<PromoLine> lines;
  double total = 0;  // the sum of the lines' net amounts
  bool hasService() const;
};
std::optional<PromoCard> readPromo(Context& ctx, const std::string& namaPromo);

// What the promo page hands over: drop-downs 9 (promo), 4 (sales person or "Pilih Sales"), 6
// (commission or its prompt) and check box 3 (technicians joined by "_!_").
struct PromoChoice {
  std::string promo, sales, komisi, teknisi;
};

// TambahKeKerangang: the cart becomes the promo's lines under a new "PJP-" sale header. A reopened
// held sale in the cart goes back to being held, a table order or patient visit keeps its code and
// header. Refused with a message (cart untouched) when the promo has no line the shop sells, or has
// service lines and no technician is ticked. Then the form slots are cleared, the cart totals
// recomputed and page 0 shown. True when the cart was replaced.
bool TambahKeKerangang(Context& ctx, const PromoChoice& choice, const std::function<void(int)>& pageSwitch);

}  // namespace lumora::cashier
