// Services, rental units and hired workers in the cart.
#include <ctime>
#include <optional>

#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/provide_controller.h"
#include "sales/transaksi_tables.h"

namespace lumora::sales {

using Json = nlohmann::ordered_json;
using cart::idFromText;

namespace {

// Both values stay 0 when no salesperson is picked, so a main line still writes numbers into
// id_sales and persen_komisi instead of leaving them unset.
struct SalesChoice {
  db::SqlValue id = int64_t{0};
  db::SqlValue persen = int64_t{0};
};

SalesChoice salesChoice(Context& ctx, const LayananInput& in) {
  SalesChoice out;
  // An empty box and the untouched "Pilih Sales" prompt both mean no salesperson, and the
  // commission percent is then ignored too.
  if (in.sales.empty() || in.sales == "Pilih Sales") return out;
  const std::string table = shopTable(ctx, "_sales");
  auto rows = ctx.db().query("select id from " + table + " where nama_sales = ? order by " + localKey(table) +
                                 " limit 1",
                             {in.sales});
  // An unknown name leaves id at 0, but the percent below is still taken from the input. It is
  // kept as the entered text, not parsed to a number.
  if (!rows.empty()) out.id = toSqlValue(rows[0]["id"]);
  if (!in.persenKomisi.empty() && in.persenKomisi != "Pilih Persen Komisi Sales") out.persen = in.persenKomisi;
  return out;
}

int64_t countWorkers(Context& ctx, const db::SqlValue& idTransaksi) {
  auto rows = ctx.db().query("select count(*) n from " + shopTable(ctx, "_transaksi_teknisi") + " where id_transaksi = ?",
                             {idTransaksi});
  // count(*) without grouping gives one row even when nothing matches, so rows[0] exists and holds
  // 0 for a line without workers.
  return rows[0]["n"].get<int64_t>();
}

// Rewrites the commission of the workers on one line after its quantity changed. The share is
// worked out afresh from the new quantity and the number of worker rows stored, so it doesn't
// build on the old amount. With no worker rows the UPDATE matches nothing.
void setShares(Context& ctx, const db::SqlValue& idTransaksi, int64_t jumlah, const Json& komisi) {
  const auto n = static_cast<size_t>(countWorkers(ctx, idTransaksi));
  ctx.db().run("UPDATE " + shopTable(ctx, "_transaksi_teknisi") + " SET komisi_teknisi = ? where id_transaksi = ?",
               {cart::share(jumlah, komisi, n), idTransaksi});
}

// The column name goes straight into the SQL text, so it must be a literal from this code:
// "komisi_teknisi" for a share of a service's commission, "tunjangan_teknisi" for a hired worker's
// pay.
void insertWorker(Context& ctx, const db::SqlValue& idTransaksi, const db::SqlValue& idTeknisi, const char* column,
                  const db::SqlValue& amount) {
  db::insertSqlite(ctx.db(), shopTable(ctx, "_transaksi_teknisi"),
                   std::string("id_toko, id_transaksi, id_teknisi, ") + column, "?, ?, ?, ?",
                   {idTokoValue(ctx), idTransaksi, idTeknisi, amount});
}

// One row for the transaction log. A main line and its discount line share idTransaksi and are
// told apart by the sign of total, which later updates and deletes rely on.
struct Line {
  db::SqlValue idTransaksi;
  db::SqlValue idJasa;
  db::SqlValue idTeknisi;  // null: not written
  db::SqlValue idSales, persen;
  std::string nama;
  int64_t jumlah;
  db::SqlValue harga, total;
  std::string kode;
  // False for discount lines, which leaves id_sales and persen_komisi out of the INSERT; idSales
  // and persen are then not read.
  bool withSales;
};

// Builds the column list and the values side by side, because two groups of columns are optional.
// Each column added must have its value pushed at the same point, since the placeholders are
// counted from values and matched by position only.
void insertLine(Context& ctx, const Line& l) {
  std::string columns = "id_toko, id_transaksi, id_jasa";
  db::SqlValues values{idTokoValue(ctx), l.idTransaksi, l.idJasa};
  // Only null skips the column. A rental passes the number 0, which is written as 0.
  if (!std::holds_alternative<std::monostate>(l.idTeknisi)) {
    columns += ", id_teknisi";
    values.push_back(l.idTeknisi);
  }
  if (l.withSales) {
    columns += ", id_sales, persen_komisi";
    values.push_back(l.idSales);
    values.push_back(l.persen);
  }
  columns +=
      ", nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, kode_transaksi, "
      "status_transaksi";
  // These ten values follow the order of the ten column names just above; changing one list means
  // changing the other.
  for (db::SqlValue v : {db::SqlValue(l.nama), db::SqlValue(jenisTransaksi(ctx)), db::SqlValue(l.jumlah), l.harga,
                         l.total, db::SqlValue(std::string(kMasuk)), db::SqlValue(std::string("")),
                         db::SqlValue(getDate(ctx.clock())), db::SqlValue(l.kode),
                         db::SqlValue(std::string(kKeranjang))})
    values.push_back(std::move(v));
  db::insertSqlite(ctx.db(), shopTable(ctx, "_transaksi_log"), columns, db::placeholders(values.size()), values);
}

db::SqlValue negative(int64_t amount) { return -amount; }

LocalTime addUnits(const LocalTime& t, const std::string& jenis, int n) {
  LocalTime start = t;
  // Stored times are written with ":00" for the seconds, so the sum starts from a whole minute as
  // well.
  start.second = 0;
  if (jenis == "Tahun") return addCalendar(start, n, 0, 0, 0, 0, 0);
  if (jenis == "Bulan") return addCalendar(start, 0, n, 0, 0, 0, 0);
  if (jenis == "Hari") return addCalendar(start, 0, 0, n, 0, 0, 0);
  if (jenis == "Jam") return addCalendar(start, 0, 0, 0, n, 0, 0);
  if (jenis == "Menit") return addCalendar(start, 0, 0, 0, 0, n, 0);
  // An unknown unit adds nothing, so the period ends at the minute it starts.
  return addCalendar(start, 0, 0, 0, 0, 0, 0);
}

// start + amount units of jenis ("Tahun", "Bulan", "Hari", "Jam", "Menit"), carried as a calendar does;
// nothing when the end is no date the store can read (after the year 9999).
std::optional<LocalTime> addPeriod(const LocalTime& t, const std::string& jenis, int64_t amount) {
  // Past this many units of any kind the year is far beyond 9999; below it the sum stays an int.
  constexpr int64_t kMostUnits = 2'000'000'000;
  // This test must come before the cast below: the limit of 2,000,000,000 fits under the 32-bit
  // int maximum of 2,147,483,647, so the narrowing can't change the value.
  if (amount > kMostUnits || amount < -kMostUnits) return std::nullopt;
  const LocalTime end = addUnits(t, jenis, static_cast<int>(amount));
  if (end.year < 0 || end.year > 9999) return std::nullopt;
  return end;
}

// amount units of a period jumlah_waktu long; nothing when the product leaves int64.
std::optional<int64_t> periodUnits(int64_t amount, int64_t jumlahWaktu) {
  int64_t units = 0;
  // The builtin returns true on overflow and leaves a wrapped product in units, so units may be
  // used only when it returns false.
  if (__builtin_mul_overflow(amount, jumlahWaktu, &units)) return std::nullopt;
  return units;
}

// Used both when a rental is booked and when its quantity changes, so the two names agree. Name
// "Tenda", 6 and "Hari" give "Tenda - 6 Hari".
std::string rentalLineName(const std::string& nama, int64_t waktu, const std::string& jenis) {
  return nama + " - " + std::to_string(waktu) + " " + jenis;
}

}  // namespace

// Brings the booked period, its total and the line names in step with a new quantity. The end is
// counted again from the stored start: with jumlah_waktu 3, unit "Hari" and jumlah 2, the period
// becomes 6 days and the total 2 times the price. It changes nothing when there is no detail row,
// no service or worker row, an unreadable start or an end out of range.
void cart::followRentalQuantity(Context& ctx, const db::SqlValue& idTransaksi, int64_t jumlah) {
  const std::string detail = shopTable(ctx, "_transaksi_detail");
  auto periods = ctx.db().query("select * from " + detail + " where id_transaksi = ? order by " + localKey(detail) +
                                    " limit 1",
                                {idTransaksi});
  if (periods.empty()) return;
  const Json& period = periods[0];
  // addRentalProvider stores kIdPekerja as id_service for a hired worker, so this value decides
  // which table, price column and name column apply.
  const bool hire = asDouble(field(period, "id_service")) == kIdPekerja;
  const Json row = hire ? lookupById(ctx, shopTable(ctx, "_teknisi"), toSqlValue(field(period, "id_teknisi")))
                        : lookupById(ctx, shopTable(ctx, "_service"), toSqlValue(field(period, "id_service")));
  LocalTime start;
  if (row.empty() || !parseDateTimeMinutes(asText(field(period, "waktu_mulai")), start)) return;
  const std::string jenis = asText(field(row, "jenis_waktu"));
  const std::optional<int64_t> units = periodUnits(jumlah, asInt(field(row, "jumlah_waktu")));
  const std::optional<LocalTime> end = units ? addPeriod(start, jenis, *units) : std::nullopt;
  if (!end) return;
  const int64_t waktu = *units;
  const Json& harga = field(row, hire ? "tunjangan" : "harga");
  ctx.db().run("UPDATE " + detail + " SET waktu_selesai = ?, jumlah_waktu = ?, total = ? where id_transaksi = ?",
               {formatDateTime1(*end) + ":00", waktu, times(jumlah, harga), idTransaksi});
  const std::string nama = rentalLineName(asText(field(row, hire ? "nama_teknisi" : "nama")), waktu, jenis);
  const std::string log = shopTable(ctx, "_transaksi_log");
  // The sign of total picks the line: the main line gets the plain name, the discount line the
  // same name with the prefix it was created with.
  ctx.db().run("UPDATE " + log + " SET nama_transaksi = ? where id_transaksi = ? and total > 0", {nama, idTransaksi});
  ctx.db().run("UPDATE " + log + " SET nama_transaksi = ? where id_transaksi = ? and total < 0",
               {"Potongan Harga " + nama, idTransaksi});
}

// Adds a service to the cart. If the cart already has a line for it, the quantity goes up by one
// and the entered quantity, workers, sales and discount are ignored; otherwise a new line is built
// from the input.
void ProvideController::addServiceProvider(Context& ctx, const std::string& idService, const LayananInput& input) {
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    const db::SqlValue id = idFromText(idService);
    const Json service = cart::lookupById(ctx, shopTable(ctx, "_service"), id);
    // The cart values fill the placeholders of kCartWhere, so the service id has to be pushed last
    // to match the trailing id_jasa = ?.
    db::SqlValues where = cart::cartValues(ctx);
    where.push_back(id);
    auto lines = ctx.db().query("select * from " + log + " where " + cart::kCartWhere + " and id_jasa = ? order by " +
                                    localKey(log),
                                where);
    if (!lines.empty()) {
      // Only the first line found is looked at, for the promo test as well as for the quantity and
      // price below. A promo line is left as it is and the user is told.
      if (cart::isPromoLine(lines[0])) {
        ctx.ui().toast(cart::kSudahPromo);
      } else {
        const int64_t jumlah = asInt(lines[0]["jumlah"]) + 1;
        const db::SqlValue item = toSqlValue(lines[0]["id_transaksi"]);
        cart::cartEdit(ctx.db(), [&] {
          // The test total > 0 keeps the discount line, which carries the same id_transaksi, out
          // of the update. Two units at 10000 become three with total 30000, while a discount of
          // -5000 stays.
          ctx.db().run("UPDATE " + log + " SET jumlah = ?, total = ? where id_transaksi = ? and total > 0",
                       {jumlah, times(jumlah, lines[0]["harga"]), item});
          setShares(ctx, item, jumlah, field(service, "komisi"));
        });
      }
    } else if (!service.empty()) {
      auto jumlah = cart::parseJumlah(input.jumlah);
      if (!jumlah) {
        ctx.ui().toast(cart::kJumlahBelumDiMasukkan);
      } else {
        cart::cartEdit(ctx.db(), [&] {
          // This one id ties together the worker rows, the main line and the discount line, so it
          // must be fetched before any of them is written.
          const db::SqlValue item = newIdLayanan(ctx);
          const auto workers = cart::teknisiByNames(ctx, input.teknisi);
          // The share is divided over the workers found by name, the same number of rows setShares
          // counts later when the quantity changes.
          const db::SqlValue each = cart::share(*jumlah, field(service, "komisi"), workers.size());
          for (const auto& w : workers) insertWorker(ctx, item, toSqlValue(w["id"]), "komisi_teknisi", each);
          const auto sales = salesChoice(ctx, input);
          const std::string nama = asText(field(service, "nama"));
          insertLine(ctx, {item, toSqlValue(service["id"]), db::sqlNull(), sales.id, sales.persen, nama, *jumlah,
                           priceValue(field(service, "harga")), times(*jumlah, field(service, "harga")), "", true});
          // The discount is a line of its own with quantity 1 and a negative price and total: 5000
          // is stored as -5000. It applies once per line, not per unit.
          if (auto potongan = cart::parsePotongan(input.potongan))
            insertLine(ctx, {item, toSqlValue(service["id"]), db::sqlNull(), {}, {}, nama, 1, negative(*potongan),
                             negative(*potongan), "", false});
        });
      }
    }
  } catch (const IdTransaksiError&) {
    ctx.ui().toastWarning(kIdTransaksiTerlaluPanjang);
  } catch (const std::exception& e) {
    logLine(std::string("addServiceProvider: ") + errorText(e));
  }
  // Runs after success, after a refused input and after a caught error alike.
  afterCartChange(ctx);
}

// Takes one unit off a line, or removes the line with all that hangs on it when the last unit
// goes.
void ProvideController::deleteItemServiceProvider(Context& ctx, const std::string& idTransaksi) {
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    const db::SqlValue id = idFromText(idTransaksi);
    auto lines = ctx.db().query("select * from " + log + " where id_transaksi = ? order by " + localKey(log), {id});
    Json main;
    for (const auto& l : lines)
      if (asDouble(field(l, "total")) > 0) {
        main = l;
        break;
      }
    if (!main.is_null()) {
      cart::cartEdit(ctx.db(), [&] {
        const int64_t jumlah = asInt(main["jumlah"]);
        if (jumlah <= 1) {
          // Deleting by id_transaksi alone removes the discount line together with the main line,
          // so no discount is left without its service.
          db::deleteSqlite(ctx.db(), log, "where id_transaksi = ?", {id});
          db::deleteSqlite(ctx.db(), shopTable(ctx, "_transaksi_teknisi"), "where id_transaksi = ?", {id});
          if (setStatusCode(ctx.pos.tabel_kode) == 5)
            db::deleteSqlite(ctx.db(), shopTable(ctx, "_transaksi_detail"), "where id_transaksi = ?", {id});
        } else {
          // Uses the price stored on the line, not the current one in the service table. The
          // discount line is untouched.
          ctx.db().run("UPDATE " + log + " SET jumlah = ?, total = ? where id_transaksi = ? and total > 0",
                       {jumlah - 1, times(jumlah - 1, main["harga"]), id});
          const Json service = cart::lookupById(ctx, shopTable(ctx, "_service"), toSqlValue(field(main, "id_jasa")));
          setShares(ctx, id, jumlah - 1, field(service, "komisi"));
          if (setStatusCode(ctx.pos.tabel_kode) == 5) cart::followRentalQuantity(ctx, id, jumlah - 1);
        }
        // lines was read before the edit, so it still names the items of rows that have just been
        // deleted.
        recomputeItems(ctx, lines);
      });
    }
  } catch (const std::exception& e) {
    logLine(std::string("deleteItemServiceProvider: ") + errorText(e));
  }
  afterCartChange(ctx);
}

// Books a rental unit, or hires a worker for any kind other than "rental". The checks run first
// and each leaves early with nothing written; then the worker, log and detail rows are written
// under one new id.
void ProvideController::addRentalProvider(Context& ctx, const std::string& id, const std::string& kind,
                                          const LayananInput& input) {
  try {
    const bool rental = kind == "rental";
    const db::SqlValue idValue = idFromText(id);
    const Json row = cart::lookupById(ctx, shopTable(ctx, rental ? "_service" : "_teknisi"), idValue);
    LocalTime start;
    if (row.empty() || !parseDateTimeMinutes(input.waktuMulai, start)) {
      // Each early return has to call afterCartChange itself, because it skips the call at the
      // end.
      afterCartChange(ctx);
      return;
    }
    auto jumlah = cart::parseJumlah(input.jumlah);
    if (!jumlah) {
      ctx.ui().toast(cart::kJumlahBelumDiMasukkan);
      afterCartChange(ctx);
      return;
    }
    const std::string nama = asText(field(row, rental ? "nama" : "nama_teknisi"));
    const Json& harga = field(row, rental ? "harga" : "tunjangan");
    const std::string jenis = asText(field(row, "jenis_waktu"));
    // The booked period covers every unit sold, as the line's name and total do; it must end on a
    // date the store can read.
    const std::optional<int64_t> units = periodUnits(*jumlah, asInt(field(row, "jumlah_waktu")));
    // addPeriod runs only if the multiplication fitted; either failure ends in the same message.
    const std::optional<LocalTime> end = units ? addPeriod(start, jenis, *units) : std::nullopt;
    if (!end) {
      ctx.ui().toast(cart::kLamaRentalTerlaluPanjang);
      afterCartChange(ctx);
      return;
    }
    const int64_t waktu = *units;
    const std::string mulai = formatDateTime1(start) + ":00";
    const std::string selesai = formatDateTime1(*end) + ":00";

    const std::string detail = shopTable(ctx, "_transaksi_detail");
    // Each fragment ends inside its where clause with one placeholder for the name, which is why
    // the query goes on with "and". Bookings are matched by name, so rows with the same name block
    // one another.
    const std::string join = rental ? shopTable(ctx, "_service") + " x on x.id = d.id_service where x.nama = ?"
                                    : shopTable(ctx, "_teknisi") + " x on x.id = d.id_teknisi where x.nama_teknisi = ?";
    // Looks for a booking that overlaps the new period: its start or end lies in the new period,
    // or the new start or end lies in it. "between" includes both ends, so a booking from 10:00 to
    // 12:00 blocks one starting at 12:00. There is no filter on status, so bookings still in a
    // cart count too.
    auto taken = ctx.db().query(
        "select d.waktu_mulai, d.waktu_selesai from " + detail + " d join " + join +
            " and (datetime(d.waktu_mulai) between datetime(?) and datetime(?)"
            " or datetime(d.waktu_selesai) between datetime(?) and datetime(?)"
            " or datetime(?) between datetime(d.waktu_mulai) and datetime(d.waktu_selesai)"
            " or datetime(?) between datetime(d.waktu_mulai) and datetime(d.waktu_selesai))"
            " order by d." +
            localKey(detail) + " limit 1",
        {nama, mulai, selesai, mulai, selesai, mulai, selesai});
    if (!taken.empty()) {
      ctx.ui().toast("Layanan Rental Untuk " + nama + " Sudah Terpakai Pada Tanggal " +
                     UbahDateTime3(asText(taken[0]["waktu_mulai"])) + " Sampai " +
                     UbahDateTime3(asText(taken[0]["waktu_selesai"])));
      afterCartChange(ctx);
      return;
    }

    cart::cartEdit(ctx.db(), [&] {
      const db::SqlValue item = newIdLayanan(ctx);
      // A hired worker has no service of their own: kIdPekerja takes the service id's place and
      // the worker's id goes to id_teknisi. A rental keeps its service id and gets 0 as
      // id_teknisi. followRentalQuantity reads these values back.
      const db::SqlValue unitId = rental ? toSqlValue(row["id"]) : db::SqlValue(int64_t{kIdPekerja});
      const db::SqlValue teknisiId = rental ? db::SqlValue(int64_t{0}) : toSqlValue(row["id"]);
      const db::SqlValue total = times(*jumlah, harga);
      if (rental) {
        const auto workers = cart::teknisiByNames(ctx, input.teknisi);
        const db::SqlValue each = cart::share(*jumlah, field(row, "komisi"), workers.size());
        for (const auto& w : workers) insertWorker(ctx, item, toSqlValue(w["id"]), "komisi_teknisi", each);
      } else {
        // The hired worker is credited with the full total, not a commission share.
        insertWorker(ctx, item, teknisiId, "tunjangan_teknisi", total);
      }
      const auto sales = salesChoice(ctx, input);
      const std::string namaLine = rentalLineName(nama, waktu, jenis);
      insertLine(ctx, {item, unitId, teknisiId, sales.id, sales.persen, namaLine, *jumlah, priceValue(harga), total,
                       ctx.pos.draft_kode, true});
      // Shares the id and carries the "Potongan Harga " prefix that followRentalQuantity writes
      // again when the period changes.
      if (auto potongan = cart::parsePotongan(input.potongan))
        insertLine(ctx, {item, unitId, teknisiId, {}, {}, "Potongan Harga " + namaLine, 1, negative(*potongan),
                         negative(*potongan), ctx.pos.draft_kode, false});
      // This row is what later overlap checks and followRentalQuantity read. Its total is quantity
      // times price without the discount, and jumlah_waktu holds the whole period, not the length
      // of one unit.
      db::insertSqlite(ctx.db(), detail,
                       "id_toko, nik, kode_transaksi, id_transaksi, id_service, id_teknisi, waktu_mulai, "
                       "waktu_selesai, jenis_waktu, jumlah_waktu, total, status_transaksi",
                       db::placeholders(12),
                       {idTokoValue(ctx), ctx.pos.rental_nik, ctx.pos.draft_kode, item, unitId, teknisiId, mulai,
                        selesai, jenis, waktu, total, std::string(kKeranjang)});
    });
  } catch (const IdTransaksiError&) {
    ctx.ui().toastWarning(kIdTransaksiTerlaluPanjang);
  } catch (const std::exception& e) {
    logLine(std::string("addRentalProvider: ") + errorText(e));
  }
  afterCartChange(ctx);
}

}  // namespace lumora::sales
