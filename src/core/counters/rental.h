#pragma once
// The rental counter: bookings (one row of _transaksi_detail per rented unit or hired worker, sharing
// the code of a sale header) shown on a timeline by state, held bookings parked and reopened, and the
// customers they belong to, known by NIK.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/clock.h"
#include "common/notifier.h"
#include "counters/counter_cart.h"

namespace lumora {
class Context;
}

namespace lumora::counters {

using Json = nlohmann::ordered_json;

inline constexpr char kDeposit[] = "Deposit";
inline constexpr char kLewat[] = "Lewat";
inline constexpr char kBelumDigunakan[] = "Belum Digunakan";
inline constexpr char kDigunakan[] = "Digunakan";
inline constexpr char kSelesaiRental[] = "Selesai";
inline constexpr char kLayananRental[] = "Layanan Rental ";
inline constexpr char kNikDiSalin[] = "NIK Di Salin";
inline constexpr char kKodeDiSalin[] = "Kode Transaksi Di Salin";

// The header statuses whose bookings the calendar and the board show.
inline constexpr const char* kShownHeaders[] = {"Draft", "Deposit", "Tersimpan", "Kredit", "Lunas", "Lunas Tenor"};
// The board's chips, in order.
inline constexpr const char* kChips[] = {"Draft", "Deposit", "Digunakan", "Belum Digunakan", "Selesai", "Kredit"};
inline constexpr int kBoardPage = 18;

// One booking row as the calendar and the board read it: the row's own fields, the unit's (or the
// hired worker's) name, the header's date and the derived state.
struct Booking {
  std::string kode, nik, nama, mulai, selesai, tgl;
  std::string status;     // the derived state
  std::string rowStatus;  // the row's own status
  int64_t idService = 0, idTeknisi = 0;
};
Booking bookingOf(const Json& row);

// A stored booking time read as "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm" or either with "T" between
// date and time; nothing for another form.
std::optional<LocalTime> readBookingTime(const std::string& text);

// The derived states, with now as the context's clock gives it: the calendar's (first rule that holds:
// "Lewat" after the end unless on credit or held; "Belum Digunakan" before the start of a paid row;
// else the header's status) and the board's ("Selesai" in place of "Lewat", and "Digunakan" before the
// end of a paid row).
std::string statusKalender(const std::string& header, const std::string& row, const LocalTime& start,
                           const LocalTime& end, const LocalTime& now);
std::string statusBoard(const std::string& header, const std::string& row, const LocalTime& start,
                        const LocalTime& end, const LocalTime& now);

// A calendar appointment: nothing for a state the calendar does not show ("Lunas", "Lunas Tenor") or
// a row whose times do not read.
struct Appointment {
  Booking row;
  LocalTime start, end;
  std::string tail;
  uint32_t color = 0;
  std::string subject;
};
std::optional<Appointment> appointmentOf(const Booking& b);
// The board's colour of a derived state.
uint32_t boardColor(const std::string& state);
// kode + " - " + nama + " : " + start + " Sampai " + end + " - " + nik, times shown "dd/MM/yyyy HH:mm".
std::string bookingLine(const Booking& b);
// "Keterangan" of the booking dialog: start "Sampai" end, shown "dd/MM/yyyy HH:mm".
std::string bookingPeriod(const Booking& b);

// The booking rows overlapping the days from first to last (the first at 00:00:00 to the last at
// 23:59:00, bounds included) whose header is one of kShownHeaders, each with its calendar state.
// Rows whose times do not read are left out.
std::vector<Booking> loadWindow(Context& ctx, const LocalTime& first, const LocalTime& last);

// The board's date filter: header dates from dari to sampai ("yyyy-MM-dd", bounds included). An empty
// sampai matches nothing; an empty dari alone matches every date up to sampai.
struct DateFilter {
  std::string dari, sampai;
};
// One page of the board: rows in state chip whose name contains search, within every filter, newest
// header date first, kBoardPage rows from offset.
std::vector<Booking> loadBoardPage(Context& ctx, const std::string& chip, const std::string& search,
                                   const std::vector<DateFilter>& filters, int offset);

// The statements the two reads run, with their bound values (the benchmarks run them on a plain
// connection too).
struct BookingQuery {
  std::string sql;
  std::vector<std::variant<std::monostate, int64_t, double, std::string>> values;
};
BookingQuery windowQuery(Context& ctx, const LocalTime& first, const LocalTime& last);
BookingQuery boardQuery(Context& ctx, const std::string& chip, const std::string& search,
                        const std::vector<DateFilter>& filters, int offset);

// The customer of a NIK (the first row), or nothing.
std::optional<Json> pelangganOf(Context& ctx, const std::string& nik);

// "Cek NIK": the customer the form shows (the last of the NIK's rows, newest server id first) and the
// code of the first held ("Draft" or "Deposit") booking row of the NIK.
struct CekNikResult {
  std::optional<Json> pelanggan;
  std::string heldKode;
};
CekNikResult cekNikRental(Context& ctx, const std::string& nik);

// AddFormRental's slots: the typed NIK (slot 10) and the gender prompt for a new customer, the row's
// values and a read-only NIK otherwise.
void fillFormRental(Context& ctx, const std::optional<Json>& pelanggan);
// The first check of the customer form that fails, in the order the save tests them.
std::optional<std::string> pelangganRefusal(const Context& ctx);

// AddUpdateLayananRental: checks the form (a refusal is toasted, nothing written, false answered),
// upserts the customer and queues its change, creates the "Draft" booking (empty heldKode) or reopens
// the held one, and loads it into the cart (pos.rental_nik, pos.draft_kode, pos.rental_open).
bool AddUpdateLayananRental(Context& ctx, const std::string& heldKode);

// Reopening a held booking into the cart: its lines (the deposit line included), header and booking
// rows go back to "Keranjang"; nothing is queued.
void bukaRental(Context& ctx, const std::string& kode, const std::string& nik);

// How the cart was parked.
enum class ParkedAs { none, draft, deposit, deleted };
// The rental back step: a cart with a deposit and other lines parks as "Deposit" (the deposit line
// "Tersimpan"), one with lines and no deposit as "Draft", and a deposit alone or nothing is deleted
// with its header. Never asks; home is "pos_rental".
ParkedAs parkRental(Context& ctx);

// "Lihat Data" from the cashier screen's board while the cart holds something else: the cart is parked
// first, by the same rules, so two bookings never merge.
void lihatDataRental(Context& ctx, const std::string& kode, const std::string& nik);

// "Kasir Rental": the cashier screen for a rental with no customer yet.
void kasirRental(Context& ctx);

// The timeline setting: the "Timeline" rows in order with the active one, the save, and
// setTampilanTimeline.
struct TimelineRows {
  std::vector<std::string> names;
  std::string active;
};
TimelineRows timelineRows(Context& ctx);
void simpanTimeline(Context& ctx, const std::string& choice);
// The active row's name, or nothing when no row is on (the view then stays as it was).
std::optional<std::string> setTampilanTimeline(Context& ctx);

// ProvideControllerRental: the counter's booking rows for the dates in view.
class ProvideControllerRental : public Notifier {
 public:
  std::vector<Booking> rows;
  // The days the calendar shows (StringRental.dates).
  LocalTime first, last;
  bool hasDates = false;
  void setDates(const LocalTime& from, const LocalTime& to) {
    first = from;
    last = to;
    hasDates = true;
  }
  void setDataRental(Context& ctx);
};

}  // namespace lumora::counters
