#pragma once
// What the three counters share around the cashier screen's cart: the page keys, the back step that
// parks a loaded order, visit or booking, and throwing away a sale that belongs to none.
#include <string>

#include "db/database.h"

namespace lumora {
class Context;
}

namespace lumora::counters {

inline constexpr char kPosRestaurant[] = "pos_restaurant";
inline constexpr char kPosKlinik[] = "pos_klinik";
inline constexpr char kPosRental[] = "pos_rental";

// Asked before a cart that belongs to no order is thrown away.
inline constexpr char kTanyaKeluarKeranjang[] = "Yakin Untuk Keluar Dari Halaman Ini ?, Data Keranjang Akan Di Hapus";

// What a back step out of the cart asks of the screen.
struct ParkResult {
  bool ask = false;  // the cart holds lines of no order: ask kTanyaKeluarKeranjang, "Ya" runs buangKeranjang
  std::string home;  // then (or at once) the home screen goes to (1, home)
};

// The counter whose flag is set (restaurant before clinic before rental), or "" for none.
std::string counterKey(const Context& ctx);

// The cart's lines (kind pos.id_jenis_transaksi, "Keranjang"), in row order.
db::SqliteJson cartLines(Context& ctx);

// The back step out of the cart of the counter whose flag is set: simPanDraftMeja, simPanDraftPasien
// or simPanDraftRental. A cart that belongs to no order and holds lines is left alone and asked about.
ParkResult simPanDraft(Context& ctx);
// The rental counter's back step (parkRental): the booking is held as "Draft" or "Deposit", or deleted
// when nothing is booked; nothing is asked.
ParkResult simPanDraftRental(Context& ctx);

// "Ya" to kTanyaKeluarKeranjang: the cart's lines are deleted (their items' totals follow), the form
// slots and pos.draft_kode cleared and the cart totals recomputed.
void buangKeranjang(Context& ctx);

// Leaving the cashier screen by other means than its back step (the sidebar, a forced logout): a
// loaded order, visit or booking is parked as the back step parks it; a cart of no order is thrown
// away. Nothing is asked.
void parkOnLeave(Context& ctx);

// The table order or clinic visit whose lines the cart holds, read from the store so that a restart
// loses nothing of it: the restaurant's open order ("Keranjang" header) none of whose lines is parked,
// or the clinic's visit whose header is "Keranjang". "" for none (and in the other shops).
std::string orderInCart(Context& ctx);

// Before a counter loads an order or a visit, or opens a sale of none: the order or visit the cart
// still holds (any but keep) is parked first, as its back step parks it, so no bill takes another's
// items. Answers true when one was parked.
bool parkOrderInCart(Context& ctx, const std::string& keep = "");

// After a park: the form slots and pos.draft_kode cleared and the cart totals recomputed.
void afterPark(Context& ctx);
// A cart with no order behind it: asks first when it holds lines, else parks at once. True when handled.
bool parkWithoutOrder(Context& ctx, ParkResult& r);

// Whether a table of the shop exists on this device (the counters' tables are only in some layouts).
bool hasTable(Context& ctx, const std::string& table);

}  // namespace lumora::counters
