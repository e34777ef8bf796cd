/*
 * Books rentals: it finds or stores the customer, moves a booking between the cart and its parked
 * state, and reads bookings for a calendar and a board. A booking is one kode_transaksi shared by
 * a header, its cart lines and its detail rows, whose status_transaksi values must change
 * together. ctx.pos.draft_kode names the booking now in the cart; AddUpdateLayananRental and
 * bukaRental load one, parkRental puts it away. States such as "not used yet" or "over" are not
 * written by these readers but worked out from the clock, in statusKalender, in statusBoard and
 * again in boardQuery's SQL.
 */
#include "counters/rental.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "account/akun.h"
#include "common/context.h"
#include "common/dates.h"
#include "counters/pasien.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/change_records.h"
#include "sales/provide_controller.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::counters {
namespace {

using sales::asInt;
using sales::asText;
using sales::field;
using sales::kDraft;
using sales::kKeranjang;
using sales::kKredit;
using sales::kTersimpan;

std::string detailTable(Context& ctx) { return sales::shopTable(ctx, "_transaksi_detail"); }
std::string pelangganTable(Context& ctx) { return sales::shopTable(ctx, "_transaksi_pelanggan"); }

// Compares from the year down to the second and answers -1, 0 or 1. An answer of 0 after
// normalising a time also tells readBookingTime that the day exists.
int compare(const LocalTime& a, const LocalTime& b) {
  const auto key = [](const LocalTime& t) {
    return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
  };
  return key(a) < key(b) ? -1 : key(b) < key(a) ? 1 : 0;
}

// Bookings with these headers keep their own status after their end time. boardQuery binds the
// same three statuses in its "not in" list, so a change here has to be made there too.
bool heldOrCredit(const std::string& header) { return header == kKredit || header == kDeposit || header == kDraft; }

// The header statuses as one bound list: "?, ?, ..." and its values.
std::string shownHeadersList() { return db::placeholders(std::size(kShownHeaders)); }
// Call this exactly where the placeholders of shownHeadersList stand among the other bound values,
// because the values are matched by position.
void appendShownHeaders(db::SqlValues& v) {
  for (const char* s : kShownHeaders) v.emplace_back(std::string(s));
}

// The joins both readers share: the unit or the worker for the name, the header for its status and date.
std::string bookingFrom(Context& ctx, bool headerFirst) {
  // The aliases a, b, c and d are used by kBookingColumns and by both queries' conditions. The
  // left joins keep a row that names only a unit or only a worker, while the join to the header
  // drops detail rows that have none.
  const std::string a = detailTable(ctx) + " a", d = sales::shopTable(ctx, "_transaksi") + " d";
  const std::string names = " left join " + sales::shopTable(ctx, "_service") + " b on b.id = a.id_service" +
                            " left join " + sales::shopTable(ctx, "_teknisi") + " c on c.id = a.id_teknisi";
  // The board reads newest header first: the headers' date index then gives the order without sorting.
  if (headerFirst) return d + " cross join " + a + " on d.kode_transaksi = a.kode_transaksi" + names;
  // With a plain inner join SQLite may choose the table order itself, so a condition on the rows'
  // start or end can lead the search.
  return a + names + " inner join " + d + " on d.kode_transaksi = a.kode_transaksi";
}

// Both tables have a status_transaksi, so each gets its own name here, and readRow reads them by
// these names. When a row has both a unit and a worker, the unit's name is shown.
constexpr char kBookingColumns[] =
    "a.kode_transaksi, a.nik, a.id_service, a.id_teknisi, a.waktu_mulai, a.waktu_selesai, "
    "a.status_transaksi row_status, d.status_transaksi header_status, d.tgl, coalesce(b.nama, c.nama_teknisi) nama";

// The status starts as the header's; loadWindow and loadBoardPage then replace it with the state
// worked out for the current time.
Booking readRow(const Json& row) {
  Booking b;
  b.kode = asText(field(row, "kode_transaksi"));
  b.nik = asText(field(row, "nik"));
  b.nama = asText(field(row, "nama"));
  b.mulai = asText(field(row, "waktu_mulai"));
  b.selesai = asText(field(row, "waktu_selesai"));
  b.tgl = asText(field(row, "tgl"));
  b.rowStatus = asText(field(row, "row_status"));
  b.status = asText(field(row, "header_status"));
  b.idService = asInt(field(row, "id_service"));
  b.idTeknisi = asInt(field(row, "id_teknisi"));
  return b;
}

std::string dayText(const LocalTime& t) { return formatDate(t); }
LocalTime dayStart(const LocalTime& t) { return LocalTime{t.year, t.month, t.day, 0, 0, 0}; }

// Reading and formatting again gives the "T" form and the form without seconds one shape before
// UbahDateTime3 sees them. A time that cannot be read is shown as an empty text.
std::string shownTime(const std::string& stored) {
  auto t = readBookingTime(stored);
  return t ? UbahDateTime3(formatDateTime(*t)) : std::string();
}

// The header starts with a total of 0, no kind of payment and id 0, which the sorting in
// cekNikRental treats as not yet numbered by the server.
void insertHeader(Context& ctx, const std::string& kode, const std::string& nama, const std::string& status) {
  db::insertSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi"),
                   "id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, status, jenis_pembayaran, "
                   "status_transaksi, tgl",
                   db::placeholders(10),
                   {int64_t{0}, sales::idTokoValue(ctx), kode, std::string(kLayananRental) + nama,
                    sales::jenisTransaksi(ctx), int64_t{0}, std::string(sales::kMasuk), std::string(), status,
                    getDate(ctx.clock())});
}

// The booking's lines, header and rows back to "Keranjang" (reopening steps 1 to 3).
void intoCart(Context& ctx, const std::string& kode) {
  // The three updates select by code alone, whatever the status was, so a deposit line that
  // parkRental stored as kTersimpan returns to the cart with the others. No transaction is opened
  // here; bukaRental wraps the call in one.
  auto& db = ctx.db();
  db::updateSqlite(db, sales::shopTable(ctx, "_transaksi_log"), "status_transaksi = ?", "kode_transaksi = ?",
                   {std::string(kKeranjang), kode});
  db::updateSqlite(db, sales::shopTable(ctx, "_transaksi"), "status_transaksi = ?", "kode_transaksi = ?",
                   {std::string(kKeranjang), kode});
  if (hasTable(ctx, detailTable(ctx)))
    db::updateSqlite(db, detailTable(ctx), "status_transaksi = ?", "kode_transaksi = ?",
                     {std::string(kKeranjang), kode});
}

// Brings the state in memory in line once the tables are written. The form slots are reset here,
// so a caller must copy what it still needs from them beforehand, as AddUpdateLayananRental does
// with the NIK.
void intoCartState(Context& ctx, const std::string& kode, const std::string& nik) {
  ctx.pos.rental_nik = nik;
  ctx.formSlots.setResetdata();
  ctx.pos.draft_kode = kode;
  sales::setJumlahData(ctx);
  ctx.pos.rental_open = true;
}

}  // namespace

std::optional<LocalTime> readBookingTime(const std::string& text) {
  // "yyyy-MM-dd HH:mm" with " " or "T", then nothing or ":ss".
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  // The length test before this makes all the fixed positions below valid: index 10 exists in both
  // lengths, and 16 to 18 are read only when there are 19 characters.
  if (text[10] != ' ' && text[10] != 'T') return std::nullopt;
  if (text.size() == 19 && text[16] != ':') return std::nullopt;
  auto digits = [&](size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    return true;
  };
  if (!digits(0, 4) || text[4] != '-' || !digits(5, 2) || text[7] != '-' || !digits(8, 2) || !digits(11, 2) ||
      text[13] != ':' || !digits(14, 2) || (text.size() == 19 && !digits(17, 2)))
    return std::nullopt;
  // All the pieces are known to be digits, so std::stoi cannot throw. A time without seconds gets
  // 0: "2025-03-01 09:30" equals "2025-03-01T09:30:00".
  LocalTime t;
  t.year = std::stoi(text.substr(0, 4));
  t.month = std::stoi(text.substr(5, 2));
  t.day = std::stoi(text.substr(8, 2));
  t.hour = std::stoi(text.substr(11, 2));
  t.minute = std::stoi(text.substr(14, 2));
  t.second = text.size() == 19 ? std::stoi(text.substr(17, 2)) : 0;
  // Each part is held to its own range, so "24:00" is refused and not taken as midnight of the
  // next day.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  // A day the month does not have ("2025-02-30") would move on: refused, as SQLite refuses it.
  if (compare(addCalendar(t, 0, 0, 0, 0, 0, 0), t) != 0) return std::nullopt;
  return t;
}

// The tests run in this order because the first match wins. At 10:00 a paid booking from 08:00 to
// 09:00 is kLewat, while a draft of the same hours stays kDraft. One from 12:00 whose row is
// kSelesaiRental is kBelumDigunakan. A running one keeps its header's status, which appointmentOf
// then words. An end equal to now is not yet past.
std::string statusKalender(const std::string& header, const std::string& row, const LocalTime& start,
                           const LocalTime& end, const LocalTime& now) {
  if (compare(end, now) < 0 && !heldOrCredit(header)) return kLewat;
  if (compare(start, now) > 0 && row == kSelesaiRental) return kBelumDigunakan;
  return header;
}

// Differs from statusKalender in two places: a booking past its end is kSelesaiRental, and a paid
// one still running is kDigunakan. The case expression in boardQuery repeats these tests in SQL in
// the same order, so both must be changed together. At the exact end time no test matches and the
// header's status remains.
std::string statusBoard(const std::string& header, const std::string& row, const LocalTime& start,
                        const LocalTime& end, const LocalTime& now) {
  if (compare(end, now) < 0 && !heldOrCredit(header)) return kSelesaiRental;
  if (compare(start, now) > 0 && row == kSelesaiRental) return kBelumDigunakan;
  if (compare(end, now) > 0 && row == kSelesaiRental) return kDigunakan;
  return header;
}

Booking bookingOf(const Json& row) { return readRow(row); }

std::string bookingPeriod(const Booking& b) { return shownTime(b.mulai) + " Sampai " + shownTime(b.selesai); }

std::string bookingLine(const Booking& b) {
  return b.kode + " - " + b.nama + " : " + bookingPeriod(b) + " - " + b.nik;
}

// Expects the status that statusKalender gives. A booking whose times cannot be read, or whose
// status has no branch below, yields no appointment.
std::optional<Appointment> appointmentOf(const Booking& b) {
  auto start = readBookingTime(b.mulai), end = readBookingTime(b.selesai);
  if (!start || !end) return std::nullopt;
  Appointment a{b, *start, *end, "", 0, ""};
  const std::string& s = b.status;
  // kSelesaiRental means in use here, because statusKalender has already turned the bookings past
  // their end into kLewat. On the board the same text means that the time is over.
  if (s == kTersimpan || s == kSelesaiRental) a = {b, *start, *end, "Sedang Digunakan", 0xFF0F8644, ""};
  else if (s == kBelumDigunakan) a = {b, *start, *end, kBelumDigunakan, 0xFF0823F0, ""};
  else if (s == kKredit) a = {b, *start, *end, kKredit, 0xFF0AC3D3, ""};
  else if (s == kDraft) a = {b, *start, *end, kDraft, 0x73000000, ""};
  else if (s == kLewat) a = {b, *start, *end, "Waktunya Sudah Lewat", 0xFFFF0000, ""};
  else if (s == kDeposit) a = {b, *start, *end, kDeposit, 0xFFD2B103, ""};
  else return std::nullopt;
  // The subject is built after the branches because it ends with the tail they chose.
  a.subject = bookingLine(b) + " - " + a.tail;
  return a;
}

// Takes the board's state, so kSelesaiRental gets the colour that appointmentOf gives to kLewat.
// Draft, deposit and running bookings have the same colours in both views; states without a branch
// share the last colour.
uint32_t boardColor(const std::string& state) {
  if (state == kDraft) return 0x73000000;
  if (state == kDeposit) return 0xFFD2B103;
  if (state == kDigunakan) return 0xFF0F8644;
  if (state == kSelesaiRental) return 0xFFFF0000;
  return 0xFF40C4FF;
}

// For a window from 3 to 5 March 2025 the text bounds are "2025-03-03" and "2025-03-06", and the
// exact ones are 3 March 00:00:00 and 5 March 23:59:00. A booking from 2 March 20:00 to 3 March
// 08:00 is found, since it ends inside the window.
BookingQuery windowQuery(Context& ctx, const LocalTime& first, const LocalTime& last) {
  const std::string from = formatDateTime(dayStart(first));
  const std::string to = formatDate(last) + " 23:59:00";
  // For a row whose start is not after its end, overlapping the window is: start <= to and end >= from.
  // The plain text bounds (a stored time begins with its date) let the end's index find the few rows
  // that can overlap; the datetime() tests then decide exactly, in any of the forms read.
  db::SqlValues v{dayText(first), dayText(addCalendar(last, 0, 0, 1, 0, 0, 0))};
  // The values follow the placeholders in the SQL: the two text bounds, the header statuses, then
  // the two exact times.
  appendShownHeaders(v);
  v.insert(v.end(), {from, to});
  // The unary plus keeps SQLite from using an index on waktu_mulai, which leaves the search to the
  // one on waktu_selesai. A time SQLite cannot read makes datetime() null, and the row then drops
  // out.
  return {std::string("select ") + kBookingColumns + " from " + bookingFrom(ctx, false) +
              " where a.waktu_selesai >= ? and +a.waktu_mulai < ?"
              " and d.status_transaksi in (" + shownHeadersList() + ")"
              " and datetime(a.waktu_selesai) >= ? and datetime(a.waktu_mulai) <= ?",
          v};
}

std::vector<Booking> loadWindow(Context& ctx, const LocalTime& first, const LocalTime& last) {
  std::vector<Booking> out;
  if (!hasTable(ctx, detailTable(ctx))) return out;
  // The clock is read once, so all rows of one load are judged against the same moment.
  const LocalTime now = ctx.clock().now();
  const BookingQuery q = windowQuery(ctx, first, last);
  const auto rows = ctx.db().query(q.sql, q.values);
  for (const auto& row : rows) {
    Booking b = readRow(row);
    auto start = readBookingTime(b.mulai), end = readBookingTime(b.selesai);
    // SQLite's datetime() also takes forms that readBookingTime refuses, such as a date without a
    // time, so a row can pass the query and still be skipped here.
    if (!start || !end) continue;
    b.status = statusKalender(b.status, b.rowStatus, *start, *end, now);
    out.push_back(std::move(b));
  }
  return out;
}

BookingQuery boardQuery(Context& ctx, const std::string& chip, const std::string& search,
                        const std::vector<DateFilter>& filters, int offset) {
  // The current time, today and tomorrow come from one reading of the clock, so they cannot fall
  // on different sides of midnight.
  const LocalTime now = ctx.clock().now();
  const std::string nowText = formatDateTime(now), today = formatDate(now);
  const std::string tomorrow = formatDate(addCalendar(now, 0, 0, 1, 0, 0, 0));
  // Each chip's rows by what must hold for its state, so an index finds them: the header's status for
  // the held and credit chips (newest first from the status and date index), the paid rows' start or
  // end around today for the two running chips. The derived state is still decided exactly after.
  std::string where;
  db::SqlValues v;
  bool headerFirst = true;
  if (chip == kSelesaiRental) {
    where = "d.status_transaksi in (?, ?, ?) and +a.waktu_selesai < ?";
    // Held and credit headers are left out because they never become "over". Any end that is past
    // lies before tomorrow's date as text, in the "T" form too, so this bound loses no row; ends
    // later today are removed by the exact test.
    v = {std::string(kTersimpan), std::string(sales::kLunas), std::string(sales::kLunasTenor), tomorrow};
  } else if (chip == kBelumDigunakan || chip == kDigunakan) {
    // These two chips search by the rows' start or end, so the detail table must be free to lead
    // the join.
    headerFirst = false;
    where = std::string(chip == kBelumDigunakan ? "a.waktu_mulai" : "a.waktu_selesai") +
            " >= ? and a.status_transaksi = ? and d.status_transaksi in (" + shownHeadersList() + ")";
    // A start or end later than now is never below today's date as text: "2025-03-01 18:00" sorts
    // after "2025-03-01". The bound may let in too much, but never too little.
    v = {today, std::string(kSelesaiRental)};
    appendShownHeaders(v);
  } else {
    where = "d.status_transaksi = ?";
    // For the remaining chips the state is the header's own status, so the chip's text is compared
    // with it directly.
    v = {chip};
  }
  where += std::string(" and coalesce(b.nama, c.nama_teknisi) like ?") + db::kLikeEscape;
  v.emplace_back(db::likeContains(search));
  for (const auto& f : filters) {
    where += " and d.tgl between ? and ?";
    // Each filter adds its own condition, so several filters narrow the result together. Both end
    // days are included.
    v.insert(v.end(), {f.dari, f.sampai});
  }
  // The board's state: "Selesai" after the end unless on credit or held, then the paid row's
  // "Belum Digunakan" before its start and "Digunakan" before its end, else the header's status.
  where +=
      " and datetime(a.waktu_mulai) is not null and datetime(a.waktu_selesai) is not null"
      " and (case when datetime(a.waktu_selesai) < ? and d.status_transaksi not in (?, ?, ?) then ?"
      " when datetime(a.waktu_mulai) > ? and a.status_transaksi = ? then ?"
      " when datetime(a.waktu_selesai) > ? and a.status_transaksi = ? then ? else d.status_transaksi end) = ?";
  // Twelve values for the twelve placeholders of the case expression, in reading order: the time,
  // the three exempt statuses and the result, then time, row status and result for each of the two
  // later branches, and last the chip. A new branch needs its values in the same place here.
  v.insert(v.end(), {nowText, std::string(kKredit), std::string(kDeposit), std::string(kDraft),
                     std::string(kSelesaiRental), nowText, std::string(kSelesaiRental), std::string(kBelumDigunakan),
                     nowText, std::string(kSelesaiRental), std::string(kDigunakan), chip});
  v.emplace_back(int64_t{kBoardPage});
  // A negative offset is read as the first page. The page size and the offset come last because
  // limit and offset end the statement.
  v.emplace_back(int64_t{std::max(0, offset)});
  return {std::string("select ") + kBookingColumns + " from " + bookingFrom(ctx, headerFirst) + " where " + where +
              " order by d.tgl desc limit ? offset ?",
          v};
}

std::vector<Booking> loadBoardPage(Context& ctx, const std::string& chip, const std::string& search,
                                   const std::vector<DateFilter>& filters, int offset) {
  std::vector<Booking> out;
  if (!hasTable(ctx, detailTable(ctx))) return out;
  const BookingQuery q = boardQuery(ctx, chip, search, filters, offset);
  const auto rows = ctx.db().query(q.sql, q.values);
  for (const auto& row : rows) {
    Booking b = readRow(row);
    // The query has already compared the worked out state with the chip. Taking the chip itself
    // avoids a second reading of the clock that could disagree for a booking ending at this
    // moment.
    b.status = chip;
    out.push_back(std::move(b));
  }
  return out;
}

// Until hasDates is set there is no window to load: the rows stay as they are and the listeners
// are not told.
void ProvideControllerRental::setDataRental(Context& ctx) {
  if (!hasDates) return;
  rows = loadWindow(ctx, first, last);
  notifyListeners();
}

// When several rows carry the NIK, the one with the lowest local key is taken, without regard to
// server ids; cekNikRental chooses differently.
std::optional<Json> pelangganOf(Context& ctx, const std::string& nik) {
  const std::string p = pelangganTable(ctx);
  if (nik.empty() || !hasTable(ctx, p)) return std::nullopt;
  auto rows = ctx.db().query("select * from " + p + " where nik = ? order by " + sales::localKey(p) + " limit 1", {nik});
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

// The first sort term is 0 for numbered rows and 1 for the others. Ids 8, 5 and 0 are read in that
// order and the row with 0 fills the form; with only 8 and 5 it is 5. A held booking is looked for
// only once a customer is found.
CekNikResult cekNikRental(Context& ctx, const std::string& nik) {
  CekNikResult r;
  const std::string p = pelangganTable(ctx), d = detailTable(ctx);
  if (!hasTable(ctx, p)) return r;
  // Newest server id first, rows the server has not numbered yet last: the form shows the last one.
  auto customers = ctx.db().query("select * from " + p + " where nik = ? order by ifnull(id, 0) = 0, id desc, " +
                                      sales::localKey(p) + " desc",
                                  {nik});
  if (customers.empty()) return r;
  r.pelanggan = customers.back();
  if (hasTable(ctx, d)) {
    // Here the first row counts, not the last: the held booking with the highest server id wins,
    // and one without a number is taken only when no numbered one exists.
    auto held = ctx.db().query("select kode_transaksi from " + d +
                                   " where nik = ? and status_transaksi in (?, ?) order by ifnull(id, 0) = 0, id desc, " +
                                   sales::localKey(d) + " desc limit 1",
                               {nik, std::string(kDraft), std::string(kDeposit)});
    if (!held.empty()) r.heldKode = asText(held[0]["kode_transaksi"]);
  }
  return r;
}

void fillFormRental(Context& ctx, const std::optional<Json>& pelanggan) {
  auto& s = ctx.formSlots;
  // A known customer keeps the NIK the booking and the customer row are found by.
  s.setHiddenEdit(1, pelanggan.has_value());
  if (!pelanggan) {
    // The NIK was typed in slot 10 of the earlier check, so it is carried over to slot 1. The
    // gender goes back to its prompt, which identityRefusal rejects until a choice is made.
    s.setEdit(1)->setText(s.EditTextku(10));
    s.setSpinnertxt(3, kPilihJenisKelamin);
    return;
  }
  fillIdentitySlots(ctx, *pelanggan);
  // Slot 7 is the phone number in this form, whereas the clinic's form keeps a drop-down there.
  // Only slots 1 to 6 are shared.
  s.setEdit(7)->setText(asText(field(*pelanggan, "tlp")));
}

// The identity checks come first, so a missing phone number is reported only when everything
// before it passes.
std::optional<std::string> pelangganRefusal(const Context& ctx) {
  if (auto refusal = identityRefusal(ctx)) return refusal;
  if (ctx.formSlots.EditTextku(7).empty()) return "No Telepon / WhatsApp Belum Di Isi";
  return std::nullopt;
}

// Stores the customer, then opens a new booking when heldKode is empty or takes the held one back
// into the cart. A refused form is toasted before anything is written.
bool AddUpdateLayananRental(Context& ctx, const std::string& heldKode) {
  if (auto refusal = pelangganRefusal(ctx)) {
    ctx.ui().toast(*refusal);
    return false;
  }
  const auto& s = ctx.formSlots;
  const std::string nik = s.EditTextku(1), nama = s.EditTextku(2);
  const std::string p = pelangganTable(ctx);
  // The callback below changes this copy through its reference capture, so the code drawn for a
  // new booking is still known when intoCartState needs it.
  std::string kode = heldKode;
  sales::saveThenQueue(ctx, [&]() -> std::vector<std::string> {
    auto& db = ctx.db();
    // Whether to update or insert is decided by the stored rows and not by how the form was
    // filled, so a NIK that is already there does not get a second customer.
    const bool known = !db.query("select 1 from " + p + " where nik = ? limit 1", {nik}).empty();
    // The order serves both statements: the update adds the NIK after these values for its
    // condition, and the insert puts the shop and the NIK before them.
    db::SqlValues fields{nama, s.getSpinnertxt(3), s.EditTextku(4), s.getDateku(5), s.EditTextku(6), s.EditTextku(7)};
    if (known) {
      fields.emplace_back(nik);
      db::updateSqlite(db, p, "nama = ?, jenkel = ?, tempat_lahir = ?, tgl_lahir = ?, alamat = ?, tlp = ?", "nik = ?",
                       fields);
    } else {
      db::SqlValues values{sales::idTokoValue(ctx), nik};
      values.insert(values.end(), fields.begin(), fields.end());
      db::insertSqlite(db, p, "id_toko, nik, nama, jenkel, tempat_lahir, tgl_lahir, alamat, tlp", db::placeholders(8),
                       values);
    }
    const std::string operation = known ? "update" : "insert";
    // The record is made after the write because it looks the customer up by NIK. It is the only
    // record returned; the booking itself is not among them.
    std::vector<std::string> records{sales::changeRecord(
        p, operation,
        sales::getdatajson(ctx, p, sales::Condition().eq("nik", nik), operation, sales::kKeyTransaksiPelanggan))};
    // The booking: a new one is held locally until it is paid; a held one comes back into the cart.
    if (kode.empty()) {
      kode = sales::kodePenjualan(ctx);
      insertHeader(ctx, kode, nama, kDraft);
    } else {
      intoCart(ctx, kode);
    }
    return records;
  });
  // Reached only when the save has returned normally: if it throws, the booking named in ctx.pos
  // stays as it was.
  intoCartState(ctx, kode, nik);
  return true;
}

// Does not look at what the cart already holds, so another open order has to be parked first, as
// lihatDataRental does. The transaction keeps header, lines and detail rows from ending up with
// different statuses.
void bukaRental(Context& ctx, const std::string& kode, const std::string& nik) {
  ctx.db().transaction([&] { intoCart(ctx, kode); });
  intoCartState(ctx, kode, nik);
}

// Puts the cart away and answers how. Lines other than a deposit make it a draft, or a deposit
// booking when a deposit line is among them; without such lines the booking is deleted.
ParkedAs parkRental(Context& ctx) {
  auto& db = ctx.db();
  const std::string log = sales::shopTable(ctx, "_transaksi_log");
  const std::string header = sales::shopTable(ctx, "_transaksi");
  const std::string detail = detailTable(ctx);
  const bool withDetail = hasTable(ctx, detail);
  const db::SqlValues cart = sales::cart::cartValues(ctx);
  ParkedAs parked = ParkedAs::none;
  db.transaction([&] {
    // The lines are read before anything changes, because they leave the cart below while
    // recomputeItemsOf still needs to know which items they concerned.
    const auto lines = cartLines(ctx);
    std::optional<Json> deposit;
    bool others = false;
    for (const auto& l : lines) {
      // Product and menu lines (no id_jasa) count as booking lines too: nothing the cashier rang up is lost.
      if (!field(l, "id_jasa").is_null() && asInt(field(l, "id_jasa")) == sales::kIdDeposit) {
        // The first deposit line is the one kept apart; a further one is parked like the other
        // lines.
        if (!deposit) deposit = l;
      } else {
        others = true;
      }
    }
    if (others) {
      const std::string status = deposit ? kDeposit : kDraft;
      // A cart that was filled without a booking gets its code and header only now, named after
      // slot 2 of the form. An existing header just takes the new status.
      if (ctx.pos.draft_kode.empty()) {
        ctx.pos.draft_kode = sales::kodePenjualan(ctx);
        insertHeader(ctx, ctx.pos.draft_kode, ctx.formSlots.EditTextku(2), status);
      } else {
        db::updateSqlite(db, header, "status_transaksi = ?", "kode_transaksi = ?", {status, ctx.pos.draft_kode});
      }
      const std::string kode = ctx.pos.draft_kode;
      // This must come before the general update of the lines. The deposit line becomes kTersimpan
      // and so leaves the cart; the later update would otherwise give it the booking's status like
      // the rest.
      if (deposit)
        db::updateSqlite(db, log, "status_transaksi = ?, kode_transaksi = ?",
                         std::string(sales::cart::kCartWhere) + " and id_transaksi = ?",
                         {std::string(kTersimpan), kode, cart[0], cart[1], sales::toSqlValue(field(*deposit, "id_transaksi"))});
      // The detail rows are found by their cart status and not by code, so rows added before the
      // booking had a code receive it here.
      if (withDetail)
        db::updateSqlite(db, detail, "status_transaksi = ?, kode_transaksi = ?", "status_transaksi = ?",
                         {status, kode, std::string(kKeranjang)});
      db::updateSqlite(db, log, "status_transaksi = ?, kode_transaksi = ?", sales::cart::kCartWhere,
                       {status, kode, cart[0], cart[1]});
      parked = deposit ? ParkedAs::deposit : ParkedAs::draft;
    } else {
      // Nothing booked (an empty cart or a deposit alone): the booking goes, header and all.
      if (withDetail) db::deleteSqlite(db, detail, "where status_transaksi = ?", {std::string(kKeranjang)});
      db::deleteSqlite(db, log, std::string("where ") + sales::cart::kCartWhere, cart);
      // The cart condition alone would miss lines of this booking that are no longer in the cart,
      // so they are also deleted by code, and the header with them.
      if (!ctx.pos.draft_kode.empty()) {
        db::deleteSqlite(db, log, "where kode_transaksi = ?", {ctx.pos.draft_kode});
        db::deleteSqlite(db, header, "where kode_transaksi = ?", {ctx.pos.draft_kode});
      }
      parked = ParkedAs::deleted;
    }
    // Runs inside the transaction, after the lines were moved or deleted, so the items' totals are
    // saved or rolled back together with them.
    sales::recomputeItemsOf(ctx, lines);
  });
  afterPark(ctx);
  return parked;
}

// Parks only what would otherwise mix with the booking being opened: another booking, or loose
// lines without a code. With "A" loaded, opening "B" parks "A" first, while opening "A" again just
// loads it once more.
void lihatDataRental(Context& ctx, const std::string& kode, const std::string& nik) {
  if (ctx.pos.draft_kode != kode && (!ctx.pos.draft_kode.empty() || !cartLines(ctx).empty())) parkRental(ctx);
  bukaRental(ctx, kode, nik);
}

void kasirRental(Context& ctx) { ctx.pos.rental_open = true; }

TimelineRows timelineRows(Context& ctx) {
  TimelineRows r;
  auto rows = ctx.db().query(
      "select nama_fild, status from m_settingan_aplikasi where kategori = ? order by rowid", {std::string("Timeline")});
  for (const auto& row : rows) {
    r.names.push_back(asText(row["nama_fild"]));
    // The first row with status "1" wins and later ones are ignored; active stays empty when there
    // is none.
    if (r.active.empty() && asText(row["status"]) == "1") r.active = r.names.back();
  }
  return r;
}

// The old choice is cleared before the new one is set, and both happen in one transaction, so no
// reader finds the setting half changed. In the other order the clearing would remove the new
// choice as well.
void simpanTimeline(Context& ctx, const std::string& choice) {
  ctx.db().transaction([&] {
    db::updateSqlite(ctx.db(), "m_settingan_aplikasi", "status = 0", "status = 1 and kategori = ?",
                     {std::string("Timeline")});
    db::updateSqlite(ctx.db(), "m_settingan_aplikasi", "status = 1", "kategori = ? and nama_fild = ?",
                     {std::string("Timeline"), choice});
  });
  ctx.ui().toast("Data Berhasil Tersimpan");
  account::setGetNota(ctx);
}

// Takes the first active row by rowid, the same one timelineRows reports as active, and answers
// nothing when no row is active.
std::optional<std::string> setTampilanTimeline(Context& ctx) {
  auto rows = ctx.db().query(
      "select nama_fild from m_settingan_aplikasi where kategori = ? and status = 1 order by rowid limit 1",
      {std::string("Timeline")});
  if (rows.empty()) return std::nullopt;
  return asText(rows[0]["nama_fild"]);
}

}  // namespace lumora::counters
