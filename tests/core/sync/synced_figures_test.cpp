// After the first "Sync Data" of each kind's demo shop with its 90 days of history, every dashboard tile
// and every report of a past month reads the figures the same statements give over the devserver's own
// rows, put into a store of the app's layout as the server holds them (a null stays NULL). A store
// written by an earlier version, which kept a server null as the text "null", reads the same once opened.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "account/login.h"
#include "common/base64.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "reports/laba_rugi.h"
#include "reports/laporan_item.h"
#include "reports/laporan_kasir.h"
#include "reports/laporan_keuangan.h"
#include "reports/laporan_pelanggan.h"
#include "reports/rekam_medis.h"
#include "reports/report_hub.h"
#include "reports/saldo_kas.h"
#include "reports/stok_bahan.h"
#include "shell/dashboard_totals.h"
#include "startup/startup.h"
#include "support/dev_server_context.h"
#include "support/stock_by_lines.h"
#include "sync/sync_download.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::TestContext;

// The reference clock for both logging in and syncing. Each till is set to it before its modules
// load, while figures() later moves the clock back to kMonthEnd.
constexpr LocalTime kToday{2024, 5, 15, 10, 0, 0};       // the devserver's demo days end here
constexpr LocalTime kMonthEnd{2024, 4, 30, 18, 0, 0};    // the past month the reports read
// The same instant as kMonthEnd in text form, passed to rentalHistory as its present moment.
// Change both together, or the rental histories are read at another time than the rest.
constexpr const char* kNow = "2024-04-30 18:00:00";

// The downloadable tables of the layout, with the kind of each column.
std::map<std::string, std::map<std::string, std::string>> downloadable(Context& ctx) {
  std::map<std::string, std::map<std::string, std::string>> out;
  // A table counts as downloadable when its layout row has a non-empty url_get. m_akun is left out
  // whatever its row holds, so it is neither overwritten by holdServerRows nor checked for nulls.
  for (const auto& d : db::selectSqlite(ctx.db(), "m_mobile_sqlite", "nama, isi_tabel",
                                        "where url_get is not null and url_get != '' and nama != 'm_akun'")) {
    auto& kinds = out[layout::textOf(d["nama"])];
    for (const auto& f : layout::decodeFieldTabel(layout::textOf(d["isi_tabel"]))) kinds[f.field] = f.tipe_data;
  }
  return out;
}

// Turns a JSON value into what SQLite binds. The integer test comes before the general number
// test, because is_number() is also true for integers and 5 would otherwise be bound as 5.0.
// Booleans, arrays and objects reach the last line and become their JSON text, such as "true".
db::SqlValue raw(const Json& v) {
  if (v.is_null()) return db::sqlNull();
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

// Rows without this store's own keys.
Json withoutLocalKeys(Json rows) {
  // The rows are a copy, so the caller's list keeps its keys. The inner loop has no increment of
  // its own: erase already returns the next position, and advancing again would skip the key after
  // a removed one. rfind with position 0 matches at the start of the key only.
  for (auto& r : rows)
    for (auto it = r.begin(); it != r.end();)
      it = it.key().rfind("id_t_", 0) == 0 ? r.erase(it) : std::next(it);
  return rows;
}

Json tiles(const std::vector<shell::DashboardTile>& ts) {
  Json out = Json::array();
  for (const auto& t : ts) out.push_back({t.judul, t.total});
  return out;
}

// Every figure the dashboard and the reports show for April 2024, by where it is shown.
std::map<std::string, Json> figures(Context& ctx) {
  // The clock stays at the month end after this function returns, so anything that needs kToday
  // must run before it or set the clock again.
  ctx.setClock(std::make_shared<FixedClock>(kMonthEnd));
  // Each figure needs its own key, since a later write to the same key replaces the earlier figure
  // and the comparison would lose it.
  std::map<std::string, Json> out;
  // The form slots are shared by the dashboard and the reports, and numbers such as "7" and "8"
  // are used by more than one. Each section therefore runs its init function first and sets its
  // own slots after it.
  auto& slots = ctx.formSlots;
  out["dashboard"] = tiles(shell::getdataDashboard(ctx));
  shell::initDashboardFilters(ctx);
  // The dates are written again on each pass, and the payment choice goes into slot 3 for the
  // totals and slot 5 for the chart.
  for (const char* bayar : {shell::kSemuaPembayaran, "TUNAI", "NON TUNAI"}) {
    slots.setDate("1", "2024-04-01");
    slots.setDate("2", "2024-04-30");
    slots.setSpinnertxt("3", bayar);
    out[std::string("dashboard money ") + bayar] = tiles(shell::getdataDashboardTotal(ctx));
    slots.setSpinnertxt("5", bayar);
    Json chart = Json::array();
    for (const auto& b : shell::getDashboardBarr(ctx)) chart.push_back({b.bulan, b.total_pemasukan, b.total_pengeluaran});
    out[std::string("chart ") + bayar] = chart;
  }
  Json hub = Json::array();
  for (const auto& t : reports::reportTiles(ctx)) hub.push_back({t.label, t.value});
  out["report tiles"] = hub;

  for (const auto& w : db::selectSqlite(ctx.db(), "m_mobile_widget", "nama, isi_widget", "", "order by id")) {
    const std::string nama = layout::textOf(w["nama"]);
    const Json isi = Json::parse(base64decode(layout::textOf(w["isi_widget"])));
    // A widget without "isi" gives a null here, and looping over a JSON null runs zero times, so
    // such a widget adds no entry figures.
    const Json entries = isi.contains("isi") ? isi["isi"] : Json();
    auto items = [&](reports::ItemKind kind) {
      for (const auto& entry : entries) {
        const std::string label = reports::entryText(entry, "label");
        reports::initItemFilters(ctx);
        const std::string options = reports::sortOptions(kind, label);
        // The options are joined by "_!_" and the second one is chosen. For "A_!_B_!_C" first is
        // 1, the next separator is at 5, and substr(4, 1) gives "B". With only "A_!_B" the second
        // find returns npos, the length stays huge and substr stops at the end, again giving "B".
        // An entry with a single option is skipped in both stores.
        const auto first = options.find("_!_");
        if (first == std::string::npos) continue;
        slots.setSpinnertxt("8", options.substr(first + 3, options.find("_!_", first + 3) - first - 3));
        slots.setSpinnertxt("7", "Tertinggi");
        Json rows = reports::itemRows(ctx, kind, reports::kindFilter(entry), entry);
        out[nama + " " + label] = rows;
      }
    };
    if (nama.rfind("laporan_keuangan", 0) == 0) {
      for (const auto& entry : entries) {
        // Filters are set up anew for every entry, so what one ledger leaves in the slots does not
        // carry into the next.
        reports::initLedgerFilters(ctx);
        out[nama + " " + reports::entryText(entry, "label")] = reports::setgetData(ctx, reports::kindFilter(entry), entry);
      }
    } else if (nama.rfind("laba_rugi", 0) == 0) {
      reports::initLabaRugiFilters(ctx);
      auto data = reports::labaRugiData(ctx, entries);
      out[nama] = data.rows;
      out[nama + " tiles"] = {data.tilePendapatan, data.tileBeban, data.tileBersih};
    } else if (nama == "laporan_pajak") {
      reports::initPajakFilters(ctx);
      out[nama] = reports::pajakRows(ctx, entries);
    } else if (nama == "saldo_kas") {
      reports::initSaldoKasFilters(ctx);
      out[nama] = reports::saldoKasRows(ctx);
    } else if (nama == "transaksi_produk") {
      items(reports::ItemKind::produk);
    } else if (nama == "transaksi_menu") {
      items(reports::ItemKind::menu);
    } else if (nama.rfind("layanan_", 0) == 0) {
      items(reports::ItemKind::jasa);
    } else if (nama == "laporan_kasir") {
      reports::initKasirLedgerFilters(ctx);
      out["kasir ledger"] = reports::kasirLedgerRows(ctx);
      reports::initShiftFilters(ctx);
      auto& shifts = reports::laporanKasirList(ctx);
      // restart loads the list for the filters just set; rows is read only after it.
      shifts.restart(ctx);
      out["kasir shifts"] = withoutLocalKeys(shifts.rows);
    } else if (nama == "laporan_stok_bahan") {
      Json menu = Json::array(), bahan = Json::array();
      // Of each menu's ingredients only the number is compared here; their quantities are covered
      // by the figures that follow.
      for (const auto& m : reports::stokTakaranMenu(ctx)) menu.push_back({m.nama, m.porsi, m.bahan.size()});
      for (const auto& b : reports::stokBahan(ctx)) bahan.push_back({b.nama, b.awal, b.masuk, b.keluar});
      out["stok takaran"] = menu;
      out["stok bahan"] = bahan;
      reports::initStokBahanFilters(ctx);
      slots.setSpinnertxt("8", "Sisa Stok");
      slots.setSpinnertxt("7", "Tertinggi");
      out["stok bahan transaksi"] = reports::stokBahanRecords(ctx);
    } else if (nama == "laporan_pelanggan") {
      auto& list = reports::laporanPelangganList(ctx);
      list.restart(ctx);
      out["pelanggan"] = withoutLocalKeys(list.rows);
      for (const auto& p : list.rows)
        out["riwayat " + layout::textOf(p["nik"])] =
            withoutLocalKeys(reports::rentalHistory(ctx, layout::textOf(p["nik"]), kNow));
    } else if (nama == "rekam_medis") {
      auto& list = reports::rekamMedisList(ctx);
      list.restart(ctx);
      out["pasien"] = withoutLocalKeys(list.rows);
      for (const auto& p : list.rows) {
        const std::string rm = layout::textOf(p["no_rekam_medis"]);
        const Json visits = reports::medicalHistory(ctx, rm);
        out["rekam medis " + rm] = withoutLocalKeys(visits);
        for (const auto& v : visits) {
          const std::string kode = layout::textOf(v["kode_transaksi"]);
          out["dokter " + kode] = withoutLocalKeys(reports::visitDoctors(ctx, kode));
          out["obat " + kode] = withoutLocalKeys(reports::visitProducts(ctx, kode));
        }
      }
    }
  }
  // The stock every product shows.
  Json stock = Json::array();
  // Each part counts as 0 when null, because one NULL would make the whole sum NULL: 10 at start,
  // 5 in, 3 out and a null expiry show 12. The order by id matters, as the arrays are compared
  // position by position.
  for (const auto& p : ctx.db().query("select nama, ifnull(stok_awal, 0) + ifnull(total_masuk, 0) - "
                                      "ifnull(total_keluar, 0) - ifnull(total_expired, 0) s from t_" +
                                      ctx.pos.tabel_kode + "_produk order by id"))
    stock.push_back({p["nama"], p["s"]});
  out["stok produk"] = stock;
  return out;
}

// One server serves all kinds and every till in the test, so it must outlive the tills that talk
// to it.
struct DemoServer {
  std::unique_ptr<devserver::DevServer> server;
  explicit DemoServer() {
    devserver::DevServerOptions options;
    options.demoRows = true;
    options.demoHistory = true;
    options.today = kToday;
    server = lumora::testing::startDevServer(options);
  }
};

// A till of the shop, logged in on the devserver with its layout and account loaded.
struct Till {
  TestContext t;
  explicit Till(devserver::DevServer& server, const std::string& word) : t(server.apiBase()) {
    // Requests go over real HTTP to the devserver, so transport and clock are in place before the
    // login makes its first call.
    t->setTransport(std::make_shared<net::CurlTransport>());
    t.clock->set(kToday);
    // EXPECT rather than ASSERT, because googletest's fatal assertions cannot be used in a
    // constructor. A failed login is recorded and the test goes on.
    EXPECT_TRUE(account::setLogin(*t, word + "@lumora.test", "demo12345"));
    EXPECT_TRUE(startup::ModulLoading(*t).has_value());
  }
  Context& ctx() { return *t; }
  // The program closed and started again on its store.
  void restart() {
    // There is no second login here: loading the modules has to succeed with what the store kept.
    t.restart();
    t->setTransport(std::make_shared<net::CurlTransport>());
    t.clock->set(kToday);
    EXPECT_TRUE(startup::ModulLoading(*t).has_value());
  }
};

// The devserver's rows of every downloadable table, as it holds them, in place of the till's.
void holdServerRows(Context& ctx, devserver::DevServer& server, int64_t shop) {
  auto& db = ctx.db();
  for (const auto& [table, kinds] : downloadable(ctx)) {
    const auto columns = db::tableColumnNames(db, table);
    // Deleting and refilling a table happen in one transaction, table by table.
    db.transaction([&] {
      db::deleteSqlite(db, table);
      for (const auto& row : server.tableRows(shop, table)) {
        std::string names;
        db::SqlValues values;
        for (const auto& [column, value] : row.items()) {
          // Columns the local table lacks would make the insert fail, and the table's own id_ key
          // is left for the store to number.
          if (!columns.count(column) || column == "id_" + table) continue;
          names += (names.empty() ? "" : ", ") + column;
          auto kind = kinds.find(column);
          // Json columns are held as base64: a string is encoded as it is, anything else by its
          // JSON text. A null in such a column thus becomes the encoded text null, not NULL. All
          // other columns, also those the layout does not describe, go through raw. Name and value
          // are added in the same pass so that they line up with the placeholders.
          values.push_back(kind != kinds.end() && kind->second == "json" ? db::SqlValue(base64encode(
                                                                               value.is_string() ? value.get<std::string>()
                                                                                                 : value.dump()))
                                                                         : raw(value));
        }
        db::insertSqlite(db, table, names, db::placeholders(values.size()), values);
      }
    });
  }
}

// Every product of the shop shows the stock its lines give.
void expectStockOfItsLines(Context& ctx) {
  const std::string word = ctx.pos.tabel_kode;
  // A shop whose product table has no total_keluar column keeps no such stock, and there is
  // nothing to check.
  if (!db::tableColumnNames(ctx.db(), "t_" + word + "_produk").count("total_keluar")) return;
  for (const auto& p : ctx.db().query(lumora::testing::stockByLinesSql(word)))
    EXPECT_EQ(p["shown"], p["by_lines"]) << p["nama"];
}

void expectSameFigures(const std::map<std::string, Json>& got, const std::map<std::string, Json>& want) {
  // The loop below walks only the wanted figures, so this size check is what catches an extra one.
  EXPECT_EQ(got.size(), want.size());
  for (const auto& [where, figure] : want) {
    auto it = got.find(where);
    // Stops before a missing entry is dereferenced. It leaves only this function; the calling test
    // carries on.
    ASSERT_NE(it, got.end()) << where;
    EXPECT_EQ(it->second, figure) << where;
  }
}

struct Kind {
  const char* word;
  int64_t shop;
};
// The word picks the login and the number picks the server's rows. They must name the same shop,
// or the reference holds another shop's data.
constexpr Kind kKinds[] = {{"minimarket", 1}, {"retail", 2}, {"resto", 3}, {"elektronik", 4},
                           {"otomotif", 5},   {"jasa", 6},   {"klinik", 7}, {"rental", 8}};

// For each kind, a reference till gets the server's rows written straight into its tables and
// gives the wanted figures. A second till gets them through the sync, and is then compared twice:
// right after it, and after its store is aged and reopened.
TEST(SyncedFigures, EveryKindReadsTheServersFiguresAfterItsFirstSyncData) {
  DemoServer demo;
  for (const auto& kind : kKinds) {
    SCOPED_TRACE(kind.word);
    Till reference(*demo.server, kind.word);
    holdServerRows(reference.ctx(), *demo.server, kind.shop);
    expectStockOfItsLines(reference.ctx());  // the devserver's items agree with its lines
    const auto want = figures(reference.ctx());
    // Guards against two nearly empty results comparing equal. The dashboard, report tiles and
    // product stock give at most nine figures, so more than ten needs at least two from the report
    // widgets.
    ASSERT_GT(want.size(), 10u);

    Till till(*demo.server, kind.word);
    simpandatasinkornisasi(till.ctx());
    // A null the server holds is NULL here, never the text "null".
    for (const auto& [table, kinds] : downloadable(till.ctx()))
      for (const auto& [column, tipe] : kinds) {
        if (tipe == "json" || !db::tableColumnNames(till.ctx().db(), table).count(column)) continue;
        int64_t serverNulls = 0;
        // A key missing from the server's row counts as a null too. contains must be asked first,
        // since reading an absent key of a const JSON object is undefined.
        for (const auto& r : demo.server->tableRows(kind.shop, table)) serverNulls += !r.contains(column) || r[column].is_null();
        // One query counts both forms. If the server holds 3 nulls, a store that kept them as text
        // would show 3 texts and 0 nulls, failing both checks.
        const auto local = till.ctx().db().query("select count(*) filter (where " + column + " is null) nulls, count(*) "
                                                 "filter (where " + column + " = 'null') texts from " + table);
        EXPECT_EQ(local[0]["texts"], 0) << table << "." << column;
        EXPECT_EQ(local[0]["nulls"], serverNulls) << table << "." << column;
      }
    expectStockOfItsLines(till.ctx());
    expectSameFigures(figures(till.ctx()), want);

    // The same store as an earlier version left it: every server null of a column kept as text.
    auto& db = till.ctx().db();
    for (const auto& [table, kinds] : downloadable(till.ctx()))
      for (const auto& [column, tipe] : kinds)
        if (tipe != "number" && tipe != "spinner" && tipe != "bool" && tipe != "json" &&
            db::tableColumnNames(db, table).count(column))
          db.run("UPDATE " + table + " SET " + column + " = 'null' where " + column + " is null");
    // user_version is SQLite's integer for the application's own use, kept in the database file.
    // It is lowered before the restart so that the next opening meets a store marked as older.
    db.exec("PRAGMA user_version = 1");
    till.restart();
    // The context is asked for again after the restart; the db reference above was taken before it
    // and is not used any more.
    expectSameFigures(figures(till.ctx()), want);
  }
}

}  // namespace
}  // namespace lumora::sync
