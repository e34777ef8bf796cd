// From "Simpan" to the screen ready for the next customer, for a cash sale of ten lines with VAT in a
// shop with 50,000 products and 1,000,000 sale lines ("Offline": the change records queued): the
// checkout's checks, the sale finished with its durable commit, the receipt preview drawn, "Selesai"
// and the receipt dialog's "Selesai", the cart pane back on its (kept) cart list and the window painted;
// the catalogue stays as it was. The goal is a median under 16 ms. Beside it, from the same run, the
// raw SQLite cost of the sale's writes with one durable commit.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include "../large_shop.h"
#include "../raw_sqlite.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/set_calculator.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/startup/my_app.h"
#include "common/shared_sizes.h"
#include "db/db_helper.h"

namespace {

using namespace bench;

constexpr int kSaleLines = 10;

struct PayScreen {
  app::QtUi ui;
  std::unique_ptr<app::MyApp> root;
  app::SetPOSProvider* screen = nullptr;
  int64_t sale = 0;

  PayScreen() {
    Context& ctx = *shop().ctx;
    ctx.setUi(ui);
    auto& db = ctx.db();
    db.run("DELETE FROM m_settingan_aplikasi where kategori = 'Koneksi'");
    db::insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                     {std::string("Offline"), std::string("Koneksi"), int64_t{1}});
    ctx.akun.nama_ppn = "PPN";
    ctx.akun.status_ppn = 11;
    root = std::make_unique<app::MyApp>(ctx, ui);
    root->resize(1366, 768);
    setSize(ctx.setting_size, 0, 1366, 768);
    screen = new app::SetPOSProvider(ctx, {});
    root->navigator()->push(screen);
    root->show();
    QApplication::processEvents();
  }
  ~PayScreen() { root.reset(); }

  // The cart of the next sale, taken through "Bayar" and "Lanjut" to the filled checkout.
  void toCheckout() {
    Context& ctx = *shop().ctx;
    auto& db = ctx.db();
    ++sale;
    db.transaction([&] {
      for (int k = 0; k < kSaleLines; ++k) {
        const int64_t produk = 1 + (sale * kSaleLines + k) * 7919 % kProducts;
        db.run("INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
               "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
               "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
               {int64_t{12}, int64_t{1'400'000'000'000'000} + sale * 100 + k, std::string(""), produk,
                "BRG" + std::to_string(produk) + " / Barang " + std::to_string(produk), int64_t{7}, int64_t{2},
                int64_t{10000}, int64_t{20000}, std::string("MASUK"), std::string(""), std::string("2024-03-07"),
                std::string("Keranjang")});
      }
    });
    screen->cart().setDataKeranjang(ctx);
    screen->payStep();  // "Bayar"
    auto* keypad = qobject_cast<app::SetCalculator*>(screen->tampilanKiri()->page());
    if (keypad) keypad->state().payRemaining();
    screen->payStep();  // "Lanjut"
    QApplication::processEvents();
  }
};

// Made on first use and let go before the application object is (a static would outlive it).
std::unique_ptr<PayScreen> thePayScreen;

PayScreen& payScreen() {
  if (!thePayScreen) thePayScreen = std::make_unique<PayScreen>();
  return *thePayScreen;
}

// The window painted once the step's queued calls ran: a page added to a layout is shown by one,
// so without them the receipt preview would not be drawn at all.
void present(QWidget* w) {
  QApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  benchmark::DoNotOptimize(w->window()->grab());
}

void BM_SimpanToNextSale_10Lines(benchmark::State& state) {
  PayScreen& p = payScreen();
  Context& ctx = *shop().ctx;
  for (auto _ : state) {
    state.PauseTiming();
    p.toCheckout();
    if (ctx.pos.left_page != 4) state.SkipWithError("the checkout did not open");
    state.ResumeTiming();

    p.screen->payStep();  // "Simpan": checks, the sale saved, the receipt preview
    present(p.screen);
    p.screen->payStep();  // "Selesai": the receipt dialog
    QWidget* dialog = p.root->dialogs()->topCard();
    if (auto* selesai = dialog ? dialog->findChild<QPushButton*>("notaSelesai") : nullptr) selesai->click();
    present(p.screen);

    state.PauseTiming();
    if (ctx.pos.left_page != 0 || ctx.pos.pay_label != "Bayar") state.SkipWithError("the screen was not reset");
    QApplication::processEvents();
    // Pages and dialogs let go: without an event loop running, their deferred deletes wait here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["queued"] =
      static_cast<double>(ctx.db().query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>());
}
BENCHMARK(BM_SimpanToNextSale_10Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

// The same sale's writes straight through SQLite on a second connection: the VAT line, the header,
// the ten lines moved under the code, twelve change records queued, ten products' running totals,
// one durable commit.
void BM_RawSaleWrites_10Lines(benchmark::State& state) {
  payScreen();
  Context& ctx = *shop().ctx;
  RawSqlite raw(ctx.db().path());
  sqlite3_stmt *line = nullptr, *header = nullptr, *move = nullptr, *queue = nullptr, *totals = nullptr;
  const std::string body(900, 'x');  // a change record's Base64 body of a line
  int64_t sale = 1'000'000;
  for (auto _ : state) {
    state.PauseTiming();
    ++sale;
    raw.exec("BEGIN");
    for (int k = 0; k < kSaleLines; ++k)
      raw.run(line,
              "INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
              "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
              "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {int64_t{12}, int64_t{1'500'000'000'000'000} + sale * 100 + k, std::string(""),
               int64_t{1 + (sale * kSaleLines + k) * 7919 % kProducts}, std::string("BRG / Barang"), int64_t{7},
               int64_t{2}, int64_t{10000}, int64_t{20000}, std::string("MASUK"), std::string(""),
               std::string("2024-03-07"), std::string("Keranjang")});
    raw.exec("COMMIT");
    const std::string kode = "PJ-RAW-" + std::to_string(sale);
    state.ResumeTiming();

    raw.exec("BEGIN");
    raw.run(line,
            "INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
            "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
            "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {int64_t{12}, int64_t{1'600'000'000'000'000} + sale, kode, int64_t{-10}, "PPN - " + kode, int64_t{7},
             int64_t{1}, int64_t{22000}, int64_t{22000}, std::string("MASUK"), std::string(""),
             std::string("2024-03-07"), std::string("Keranjang")});
    raw.run(header,
            "INSERT INTO t_minimarket_transaksi (id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, "
            "total, status, jenis_pembayaran, status_transaksi, tgl, tenor_kredit, total_kredit, total_uang, "
            "total_kembalian) VALUES (0,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {int64_t{12}, kode, "Transaksi Penjualan " + kode, int64_t{7}, int64_t{222000}, std::string("MASUK"),
             std::string("TUNAI"), std::string("Tersimpan"), std::string("2024-03-07"), int64_t{0}, int64_t{0},
             int64_t{222000}, int64_t{0}});
    raw.run(move,
            "UPDATE t_minimarket_transaksi_log SET jenis_pembayaran = ?, status_transaksi = ?, kode_transaksi = ? "
            "WHERE id_jenis_transaksi = ? AND status_transaksi = ?",
            {std::string("TUNAI"), std::string("Tersimpan"), kode, int64_t{7}, std::string("Keranjang")});
    for (int r = 0; r < kSaleLines + 2; ++r)
      raw.run(queue, "INSERT INTO m_resubmit (nama_tabel, status, isi_data, id_toko) VALUES (?,?,?,?)",
              {std::string("t_minimarket_transaksi_log"), std::string("insert"), body, std::string("12")});
    for (int k = 0; k < kSaleLines; ++k)
      raw.run(totals,
              "UPDATE t_minimarket_produk SET total_keluar = total_keluar + ?, "
              "total_harga_keluar = total_harga_keluar + ? WHERE id = ?",
              {int64_t{2}, int64_t{20000}, int64_t{1 + (sale * kSaleLines + k) * 7919 % kProducts}});
    raw.exec("COMMIT");
  }
}
BENCHMARK(BM_RawSaleWrites_10Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  thePayScreen.reset();
  return 0;
}
