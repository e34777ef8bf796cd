#pragma once
// The counters' work that lives only on this device (open table orders, waiting clinic visits with
// their patients, held rental bookings): the user's logout waits for it, a forced logout keeps it
// aside for the shop's next login.
#include <string>

namespace lumora {
class Context;
}

namespace lumora::account {

inline constexpr const char* kMasihAdaPesanan =
    "Masih Ada Pesanan Meja, Antrian Pasien Atau Booking Rental Yang Belum Selesai, Silahkan Selesaikan Atau Hapus "
    "Terlebih Dahulu Sebelum Anda Logout";

// The table that keeps it between a forced logout and the next login (one row per kept row).
inline constexpr const char* kKerjaCounterTable = "m_kerja_counter";

// True while a sale header is "Keranjang" (a table order, a visit in the cart), an examination waits
// ("Baru", "Proses") or a "Draft"/"Deposit" header has booking rows.
bool counterWorkOpen(Context& ctx);

// Inside the wipe's transaction, before the tables go: copies that work (headers, their lines,
// examinations, patients, booking rows and their customers) with the shop's id into the keeping table.
// A loaded order or visit is parked first, as the back step would park it. Answers the rows kept.
int keepCounterWork(Context& ctx);

// At the login of shop idToko, once its tables exist again: puts the kept rows of that shop back, in
// one transaction, the items' totals recomputed; other shops' rows wait. Answers the rows restored.
int restoreCounterWork(Context& ctx, const std::string& idToko);

}  // namespace lumora::account
