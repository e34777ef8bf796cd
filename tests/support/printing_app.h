#pragma once
// A shop window for the printing screens: a fresh Context on a temporary folder with a fixed clock,
// the shop's tables, the receipt flags and texts, the root window shown offscreen, a recording share
// sheet, and helpers for a saved sale and a printer on a loopback sink.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <memory>

#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/share_sheet.h"
#include "app/printing/nota_text.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "common/shared_sizes.h"
#include "sales/provide_controller.h"
#include "sales/simpan_data.h"
#include "sales/transaksi_tables.h"
#include "support/recording_qt_ui.h"
#include "support/escpos_sink.h"
#include "support/sale_rows.h"
#include "support/shop_tables.h"
#include "support/test_context.h"
#include "support/shop_steps.h"

namespace lumora::testing {

struct PrintingApp {
  TempDir dir;
  RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<app::MyApp> root;
  app::RecordingShareSheet share;

  explicit PrintingApp(const std::string& kodeJenisUsaha = "10002", QSize size = {1200, 800},
                       const std::string& imageHost = "http://127.0.0.1:1/img/") {
    ctx = std::make_unique<Context>(
        ContextOptions{dir.path() / "Documents", "http://127.0.0.1:1/api/", imageHost, "DEVLUMOx"}, ui);
    ctx->setClock(std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 9, 5, 3}));
    ctx->setRandom(std::make_shared<SeededRandom>(7));
    openShop(*ctx, kodeJenisUsaha);
    ctx->printer.usbDir = dir.path() / "usb";  // no USB printers unless a test makes some
    auto& a = ctx->akun;
    a.nama_jenis_usaha = "TOKO MAJU";
    a.alamat = "Jl. Merdeka 1";
    a.tlp = "0812345";
    a.nota_nama_unit_usaha = a.nota_alamat = a.nota_tlp = a.nota_kode_transaksi = a.nota_nama_transaksi = true;
    root = std::make_unique<app::MyApp>(*ctx, ui);
    root->resize(size);
    lumora::setSize(ctx->setting_size, ctx->setting.ukuran_tulisan, size.width(), size.height());
    root->show();
    app::setShareSheet(&share);
  }
  ~PrintingApp() {
    app::setShareSheet(nullptr);
    root.reset();
  }
  Context& context() { return *ctx; }
  app::DialogHost* dialogs() { return root->dialogs(); }
  QWidget* topDialog() { return root->dialogs()->topCard(); }
  std::string table(const std::string& suffix) { return sales::shopTable(*ctx, suffix); }

  // A cash sale saved the way the pay steps save it: two products in the cart, paid 60000.
  std::string saveSale(const std::string& kode = "PJ-122403070905037", int64_t paid = 60000) {
    insertRow(ctx->db(), table("_produk"), produkRow(1, "Sabun Mandi", 12500, 50));
    insertRow(ctx->db(), table("_produk"), produkRow(2, "Teh Botol", 5000, 50));
    insertRow(ctx->db(), table("_transaksi_log"),
              saleLine(501, "PRD1 / Sabun Mandi", 2, 12500, "Keranjang", {{"id_produk", 1}}));
    insertRow(ctx->db(), table("_transaksi_log"),
              saleLine(502, "PRD2 / Teh Botol", 3, 5000, "Keranjang", {{"id_produk", 2}}));
    sales::setJumlahData(*ctx);
    auto& form = ctx->formSlots;
    form.setEdit(10)->setText(kode);
    form.setEdit(11)->setText("Bu Ani");
    form.setSpinnertxt(12, "TUNAI");
    form.setSpinnertxt(13, "Tersimpan");
    ctx->pos.paid = paid;
    ctx->pos.remaining = ctx->pos.total - paid;
    EXPECT_TRUE(sales::setSimpanData(*ctx));
    return kode;
  }

  // A connected network printer at the loopback port.
  void printerAt(int port) {
    lumora::testing::connectPrinter(*ctx, port);
  }

  // Lets pending layouts finish, so a grab shows the settled screen.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
  }

  bool toasted(const std::string& text) const {
    return std::find(ui.toasts.begin(), ui.toasts.end(), text) != ui.toasts.end();
  }
};

// The printouts the sink got once n have come (or the time is up), the event loop turning
// meanwhile; connection tests, which send nothing, are left out.
inline std::vector<std::string> printouts(EscPosSink& sink, size_t n, int timeoutMs = 10000) {
  std::vector<std::string> out;
  (void)QTest::qWaitFor(
      [&] {
        out.clear();
        for (auto& j : sink.waitJobs(0, std::chrono::milliseconds(0)))
          if (!j.empty()) out.push_back(std::move(j));
        return out.size() >= n;
      },
      timeoutMs);
  return out;
}

// A loopback port that nothing listens on: connections are refused at once.
inline int deadPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// The texts of the labels of w and under it, in the order they were made; a receipt's painted rows
// count as the labels they draw.
inline void addShownTexts(const QObject* o, QStringList& out) {
  if (auto* l = qobject_cast<const QLabel*>(o); l && !l->text().isEmpty()) out << l->text();
  if (auto* rows = qobject_cast<const app::NotaText*>(o)) out << rows->texts();
}

inline QStringList labelTexts(const QWidget* w) {
  QStringList out;
  addShownTexts(w, out);
  // findChildren lists a child before the children under it, as the receipt's rows were made.
  for (const QWidget* c : w->findChildren<QWidget*>()) addShownTexts(c, out);
  return out;
}

}  // namespace lumora::testing
