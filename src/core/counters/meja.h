#pragma once
// The restaurant's tables and their open orders: one order per table, a "Keranjang" header named
// room + " No " + table number + " " + its code, its lines "Keranjang" in the cart and "Draft" while
// parked. Open orders live only on this device until they are paid.
#include <optional>
#include <string>
#include <vector>

#include "common/notifier.h"
#include "counters/counter_cart.h"

namespace lumora {
class Context;
}

namespace lumora::counters {

// One table of the grid.
struct MejaRecord {
  std::string id;
  std::string kode_transaksi;  // of the table's order; empty when free
  std::string nama_transaksi;
  std::string nama_ruangan;
  std::string no_meja;
  std::string kapasitas;
  bool status = false;  // occupied
};

inline constexpr char kTransaksiBelumDipilih[] = "Transaksi Yang Mau Di Pindahkan Belum Di Pilih";
inline constexpr char kMejaBelumDipilih[] = "Pindah Ke Meja & Ruangan Belum Di Pilih";

// room + " No " + table number: how a table is named in its order's header and on the move page.
std::string namaMeja(const std::string& ruangan, const std::string& noMeja);

// The table's open order (the first "Keranjang" header whose name begins with namaMeja + " "), as
// {kode_transaksi, nama_transaksi}; nothing when the table is free.
struct OpenOrder {
  std::string kode_transaksi;
  std::string nama_transaksi;
};
std::optional<OpenOrder> orderOfMeja(Context& ctx, const std::string& namaMeja);

// Every table of the shop's _meja table, in the order read, each with its order.
std::vector<MejaRecord> loadMeja(Context& ctx);

// ProvideControllerRestaurant: the table grid's records.
class ProvideControllerRestaurant : public Notifier {
 public:
  std::vector<MejaRecord> listMeja;
  void setDataMeja(Context& ctx);
};

// A tap on a table: resumes its order (the order's "Draft" lines back in the cart) or opens a new one
// (a new header), makes it pos.draft_kode and sets the restaurant's flag; answers the order's code.
// Whether the table is taken is read again here, so a card drawn before another move cannot open a
// second order on one table. Another order the cart still holds is parked first.
std::string setAddMeja(Context& ctx, const std::string& namaMeja);

// "Tambah Data": the cashier screen for a sale of no table; an order the cart still holds is parked first.
void tambahDataMeja(Context& ctx);

// The back step out of the cart of the restaurant: a loaded order is parked under its table ("Draft"),
// or, with an empty cart, its table freed; home is "pos_restaurant".
ParkResult simPanDraftMeja(Context& ctx);

// "Hapus Semua Transaksi Meja": every open table order with all its lines; the items' totals follow.
void deleteAllMeja(Context& ctx);

// The move page: the open orders' names (newest first) and the free tables' names (table order).
std::vector<std::string> openOrderNames(Context& ctx);
std::vector<std::string> freeMejaNames(Context& ctx);

// PindahkanMeja: moves the order chosen in drop-down 9 to the table chosen in drop-down 10. A missing
// choice shows its message and changes nothing; so does a choice that no longer holds (the order is
// gone or the table was taken meanwhile). Answers true when the order moved.
bool PindahkanMeja(Context& ctx);

}  // namespace lumora::counters
