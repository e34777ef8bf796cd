// From "Simpan" to the screen ready for the next customer, in a real X window, for a cash sale of ten
// lines with VAT in a shop with 50,000 products and 1,000,000 sale lines ("Offline": the change
// records queued): the checkout's checks, the sale finished with its durable commit, the receipt
// preview painted, "Selesai" and the receipt dialog's "Selesai", the cart pane back on its (kept)
// cart list and the window painted; the catalogue stays as it was. Its time is the wall time from each
// click to the frame that shows its step (the durable commit waits for the disk), with the main
// thread's CPU beside it ("cpu_ms"). The goal: within
// one frame (16.7 ms) beyond the sale's own durable writes, offline (/0) as online (/1: "Online &
// Offline", the change records sent to a devserver over the program's own transport as they are
// saved; the server's answers are acted on when they come, in or after the timed steps). Beside it, from the same run, the raw
// SQLite cost of the sale's writes with one durable commit, and a plain Qt Widgets window doing the
// same two steps: a click that shows a page of twelve receipt lines, and a click back to the first page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <chrono>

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
#include "app/net/threaded_transport.h"
#include "db/db_helper.h"
#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "screen_bench.h"

namespace {

using namespace bench;

constexpr int kSaleLines = 10;

struct PayScreen {
  app::QtUi ui;
  std::unique_ptr<app::MyApp> root;
  app::SetPOSProvider* screen = nullptr;
  std::unique_ptr<FrameWatch> watch;
  int64_t sale = 0;

  PayScreen() {
    Context& ctx = *shop().ctx;
    ctx.setUi(ui);
    ctx.setTransport(std::make_shared<app::ThreadedTransport>(std::make_shared<net::CurlTransport>()));
    connection("Offline");
    ctx.akun.nama_ppn = "PPN";
    ctx.akun.status_ppn = 11;
    root = std::make_unique<app::MyApp>(ctx, ui);
    setSize(ctx.setting_size, 0, 1366, 768);
    screen = new app::SetPOSProvider(ctx, {});
    root->navigator()->push(screen);
    showActive(root.get());
    watch = std::make_unique<FrameWatch>(root.get());
  }
  ~PayScreen() {
    watch.reset();
    root.reset();
  }

  void connection(const std::string& mode) {
    auto& db = shop().ctx->db();
    db.run("DELETE FROM m_settingan_aplikasi where kategori = 'Koneksi'");
    db::insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                     {mode, std::string("Koneksi"), int64_t{1}});
  }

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
    // The checkout painted and the screen at rest, as the cashier sees it before "Simpan".
    settle();
    untilQuiet(*watch, 30);
  }
};

// Made on first use and let go before the application object is (a static would outlive it).
std::unique_ptr<PayScreen> thePayScreen;

PayScreen& payScreen() {
  if (!thePayScreen) thePayScreen = std::make_unique<PayScreen>();
  return *thePayScreen;
}

// Times two steps, each an input and the loop turned to its painted frame: the wall time from each
// input to its last frame painted as the iteration's; the main thread's CPU of both, each to its
// last frame, added to cpu.
template <class First, class Second>
void timeTwoSteps(benchmark::State& state, FrameWatch& watch, First&& first, Second&& second, double& cpu) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point painted1, painted2;
  const double start1 = threadSeconds();
  const Clock::time_point input1 = Clock::now();
  int frames = watch.frames();
  first();
  double inputDone = threadSeconds();
  int inputFrames = watch.frames();
  bool painted = untilPainted(watch, frames, &painted1);
  const double end1 = stepEnd(watch, inputFrames, inputDone);
  frames = watch.frames();
  const double start2 = threadSeconds();
  const Clock::time_point input2 = Clock::now();
  second();
  inputDone = threadSeconds();
  inputFrames = watch.frames();
  painted = untilPainted(watch, frames, &painted2) && painted;
  const double end2 = stepEnd(watch, inputFrames, inputDone);
  state.SetIterationTime(std::chrono::duration<double>((painted1 - input1) + (painted2 - input2)).count());
  cpu += (end1 - start1) + (end2 - start2);
  if (!painted) state.SkipWithError("no frame was painted");
}

// The devserver the online sales go to, as the minimarket shop of its demo.
std::unique_ptr<devserver::DevServer> theServer;

void BM_SimpanToNextSale_10Lines(benchmark::State& state) {
  PayScreen& p = payScreen();
  Context& ctx = *shop().ctx;
  const bool online = state.range(0) == 1;
  p.connection(online ? "Online & Offline" : "Offline");
  ctx.akun.token = online ? theServer->issueToken(1) : "";
  double cpu = 0;
  for (auto _ : state) {
    p.toCheckout();
    if (ctx.pos.left_page != 4) state.SkipWithError("the checkout did not open");
    QPushButton* pay = p.screen->findChild<QPushButton*>("posBayar");
    timeTwoSteps(
        state, *p.watch,
        [&] { clickOn(pay); },  // "Simpan": checks, the sale saved, the receipt preview
        [&] {
          clickOn(pay);  // "Selesai": the receipt dialog
          QWidget* dialog = p.root->dialogs()->topCard();
          if (auto* selesai = dialog ? dialog->findChild<QPushButton*>("notaSelesai") : nullptr) clickOn(selesai);
        },
        cpu);
    if (ctx.pos.left_page != 0 || ctx.pos.pay_label != "Bayar") state.SkipWithError("the screen was not reset");
    // Pages and dialogs let go, untimed.
    settle();
  }
  // Online: the sales' answers and the sends they free, until none is left on its way (at most 10 s),
  // so no repetition after this one (they may be interleaved) meets its sends; then what stays queued
  // (nothing when the server took all).
  if (online) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do untilQuiet(*p.watch, 50);
    while (ctx.resubmit.soonInFlight && std::chrono::steady_clock::now() < until);
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
  state.counters["queued"] =
      static_cast<double>(ctx.db().query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>());
  ctx.db().run("DELETE FROM m_resubmit");
}
BENCHMARK(BM_SimpanToNextSale_10Lines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The plain window: a click shows a page of twelve lines, a click on it goes back to the first page.
struct PlainPay {
  QWidget window;
  QStackedWidget* stack = new QStackedWidget;
  QPushButton* simpan = new QPushButton("Simpan");
  QWidget* receipt = new QWidget;
  QPushButton* selesai = new QPushButton("Selesai");
  std::vector<QLabel*> lines;
  std::unique_ptr<FrameWatch> watch;
  int sales = 0;

  PlainPay() {
    (new QVBoxLayout(&window))->addWidget(stack);
    stack->addWidget(simpan);
    auto* col = new QVBoxLayout(receipt);
    for (int i = 0; i < 12; ++i) col->addWidget(lines.emplace_back(new QLabel));
    col->addWidget(selesai);
    stack->addWidget(receipt);
    QObject::connect(simpan, &QPushButton::clicked, [this] {
      ++sales;
      for (size_t i = 0; i < lines.size(); ++i)
        lines[i]->setText("2 x Rp10.000 = Rp20.000  BRG" + QString::number(sales * 100 + static_cast<int>(i)));
      stack->setCurrentWidget(receipt);
    });
    QObject::connect(selesai, &QPushButton::clicked, [this] { stack->setCurrentIndex(0); });
    showActive(&window);
    watch = std::make_unique<FrameWatch>(&window);
  }
};

void BM_PlainPageAndBack(benchmark::State& state) {
  PlainPay p;
  double cpu = 0;
  for (auto _ : state) {
    timeTwoSteps(state, *p.watch, [&] { clickOn(p.simpan); }, [&] { clickOn(p.selesai); }, cpu);
    settle();
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlainPageAndBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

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
  devserver::DevServerOptions options;
  options.defaultToken = "x";
  theServer = std::make_unique<devserver::DevServer>(options);
  theServer->start();
  shopApiBase() = theServer->apiBase();
  const int done = runOnX(argc, argv, [] { thePayScreen.reset(); });
  theServer->stop();
  return done;
}
