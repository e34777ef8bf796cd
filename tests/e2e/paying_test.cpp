// A sale paid at the cashier screen of a demo shop against the devserver, "Online & Offline": three
// products, the keypad, the checkout, "Simpan" and "Selesai"; the sale in the local tables and on
// the server, and the screen ready for the next customer. Cash, QRIS and a monthly credit, by mouse,
// and one sale by keyboard alone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/cashier/pos_checkout.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/set_calculator.h"
#include "app/forms/set_edit_tex.h"
#include "app/net/threaded_transport.h"
#include "app/qris/generate_qris.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/printing_app.h"
#include "demo_shop.h"
#include "support/shop_steps.h"
#include "support/wedge_keys.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::chooseInCombo;
using lumora::testing::typeInto;

constexpr int64_t kRetail = 2;

struct PayingShop : DemoShop {
  SetPOSProvider* s = nullptr;
  TampilanKiri* kiri = nullptr;

  PayingShop() : DemoShop("retail") {
    auto& db = ctx->db();
    lumora::testing::setKoneksi(db, "Online & Offline");
    ctx->akun.nama_ppn = "PPN";
    ctx->akun.status_ppn = 11;
    ctx->akun.status_work = "ON";  // the cashier is reached only on an open shift; it sells nothing without one
    s = openCashier();
    kiri = s->tampilanKiri();
  }
  // Three products from the catalogue's grid.
  void threeProducts() {
    auto* grid = qobject_cast<POSGrid*>(s->tampilanKanan()->getDataKanan());
    for (int i : {0, 3, 5}) QTest::mouseClick(grid->tile(i), Qt::LeftButton);
    ASSERT_EQ(cart().size(), 3u);
  }
  SetCalculator* keypad() { return qobject_cast<SetCalculator*>(kiri->page()); }
  SetPOSCheckOut* checkout() { return qobject_cast<SetPOSCheckOut*>(kiri->page()); }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(root->windowHandle(), k, m); }
  void pay() {
    QTest::mouseClick(kiri->payButton(), Qt::LeftButton);
    QApplication::processEvents();
  }
  // "Bayar", 3,000,000 typed on the keypad, "Lanjut": the checkout's transaction code, empty when the
  // checkout did not open.
  std::string toCheckoutWithThreeMillion() {
    pay();
    for (Qt::Key k : {Qt::Key_3, Qt::Key_Tab, Qt::Key_Tab}) key(k);  // 3,000,000
    QTest::mouseClick(kiri->payButton(), Qt::LeftButton);           // "Lanjut"
    return checkout() ? checkout()->field("* Kode Transaksi")->text().toStdString() : std::string();
  }
  void choose(const char* slot, const QString& text) {
    ASSERT_TRUE(chooseInCombo(checkout()->choice(slot), text));
    QApplication::processEvents();
  }
  // Sales only: the demo shop also holds back-office transactions.
  // Today's sales: the demo's earlier sales aside.
  Json localHeaders() {
    return ctx->db().query("select * from t_retail_transaksi where id_jenis_transaksi = 7 and tgl = ?", {getDate(ctx->clock())});
  }
  Json localLines(const std::string& kode) {
    return ctx->db().query("select * from t_retail_transaksi_log where kode_transaksi = ? order by id_transaksi",
                           {kode});
  }
  // The sale as the server keeps it: its header and its lines.
  Json serverHeader(const std::string& kode) {
    for (const auto& h : server->tableRows(kRetail, "t_retail_transaksi"))
      if (h["kode_transaksi"] == kode) return h;
    return Json();
  }
  size_t serverLines(const std::string& kode) {
    size_t n = 0;
    for (const auto& l : server->tableRows(kRetail, "t_retail_transaksi_log")) n += l["kode_transaksi"] == kode;
    return n;
  }
  // "Selesai", and "Selesai" of the receipt dialog.
  void selesai() {
    QTest::mouseClick(kiri->payButton(), Qt::LeftButton);
    QWidget* dialog = root->dialogs()->topCard();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->objectName(), "ShowAlertNotaSimpan");
    QTest::mouseClick(dialog->findChild<QPushButton*>("notaSelesai"), Qt::LeftButton);
  }
  // The sale is over: the cart list again, empty, for the next customer.
  void expectReset() {
    EXPECT_EQ(ctx->pos.left_page, 0);
    EXPECT_EQ(kiri->payButton()->text(), "Bayar");
    EXPECT_EQ(kiri->totalLabel()->text(), "Total :  Rp0");
    EXPECT_TRUE(cart().empty());
    EXPECT_TRUE(ctx->pos.draft_kode.empty());
    EXPECT_EQ(ctx->formSlots.EditTextku(10), "");
    EXPECT_EQ(ctx->db().query("select count(*) n from m_resubmit")[0]["n"], 0) << "everything reached the server";
  }
};

// The VAT of the cart at 11 %, halves away from zero.
int64_t ppnOf(int64_t total) { return (total * 11 + 50) / 100; }

TEST(PayingEndToEnd, CashWithTheKeypadTypedAndTapped) {
  PayingShop shop;
  shop.threeProducts();
  const int64_t goods = shop.ctx->pos.total, grand = goods + ppnOf(goods);
  shop.pay();
  SetCalculator* k = shop.keypad();
  ASSERT_TRUE(k);
  shop.key(Qt::Key_2);  // typed: 2, Tab
  shop.key(Qt::Key_Tab);
  QTest::mouseClick(k->key("000"), Qt::LeftButton);  // tapped: 000
  const int64_t paid = 2000000;
  EXPECT_EQ(k->paidLine()->text(), rupiahText(paid));
  EXPECT_EQ(k->remainingLine()->text(), rupiahText(static_cast<double>(grand - paid))) << "the change, negative";
  QTest::mouseClick(shop.kiri->payButton(), Qt::LeftButton);  // "Lanjut"
  SetPOSCheckOut* c = shop.checkout();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->field("* Total Kembalian")->text(), rupiahText(static_cast<double>(grand - paid)));
  EXPECT_EQ(c->field("* Total Keseluruhan")->text(), rupiahText(static_cast<double>(grand)));
  const std::string kode = c->field("* Kode Transaksi")->text().toStdString();
  QTest::mouseClick(shop.kiri->payButton(), Qt::LeftButton);  // "Simpan"
  EXPECT_EQ(shop.kiri->payButton()->text(), "Selesai");
  shop.selesai();
  shop.expectReset();

  const Json headers = shop.localHeaders();
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["kode_transaksi"], kode);
  EXPECT_EQ(headers[0]["status_transaksi"], "Tersimpan");
  EXPECT_EQ(headers[0]["jenis_pembayaran"], "TUNAI");
  EXPECT_EQ(headers[0]["total"], grand);
  EXPECT_EQ(headers[0]["total_uang"], paid);
  EXPECT_EQ(headers[0]["total_kembalian"], grand - paid);
  EXPECT_EQ(shop.localLines(kode).size(), 4u) << "three products and the VAT";
  const Json server = shop.serverHeader(kode);
  ASSERT_TRUE(server.is_object()) << "the sale reached the server";
  EXPECT_EQ(server["total"], grand);
  EXPECT_EQ(server["total_kembalian"], grand - paid);
  EXPECT_EQ(shop.serverLines(kode), 4u);
  // What the till holds as NULL the server holds as null, never the text "null".
  for (const auto& l : shop.localLines(kode))
    for (const auto& s : shop.server->tableRows(kRetail, "t_retail_transaksi_log"))
      if (s["id"] == l["id"])
        for (const char* c : {"id_menu", "id_jasa", "id_teknisi", "id_sales", "id_pengiriman", "persen_komisi"})
          if (l[c].is_null()) {
            EXPECT_TRUE(s[c].is_null()) << l["nama_transaksi"] << " " << c << " " << s[c];
          }
}

// The sale finished by the pay button and printed: "Cetak & Selesai" of the receipt dialog sends the
// saved sale to the network printer, then the screen is ready for the next customer.
TEST(PayingEndToEnd, CetakSelesaiPrintsTheSalePaidAtTheScreen) {
  PayingShop shop;
  lumora::testing::EscPosSink sink;
  shop.ctx->printer.usbDir = shop.dir.path() / "usb";
  lumora::testing::connectPrinter(*shop.ctx, sink.port());
  shop.threeProducts();
  std::vector<std::string> names;
  for (const auto& l : shop.cart()) {
    const std::string n = l["nama_transaksi"];
    names.push_back(n.substr(n.find(" / ") + 3));
  }
  const int64_t goods = shop.ctx->pos.total, grand = goods + ppnOf(goods), paid = 3000000;
  const std::string kode = shop.toCheckoutWithThreeMillion();
  ASSERT_FALSE(kode.empty());
  QTest::mouseClick(shop.kiri->payButton(), Qt::LeftButton);  // "Simpan"
  QTest::mouseClick(shop.kiri->payButton(), Qt::LeftButton);  // "Selesai"
  QWidget* dialog = shop.root->dialogs()->topCard();
  ASSERT_TRUE(dialog);
  ASSERT_EQ(dialog->objectName(), "ShowAlertNotaSimpan");
  QTest::mouseClick(dialog->findChild<QPushButton*>("notaCetakSelesai"), Qt::LeftButton);

  const auto jobs = lumora::testing::printouts(sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  QTRY_COMPARE(shop.ctx->pos.left_page, 0);
  shop.expectReset();
  EXPECT_EQ(shop.root->dialogs()->openCount(), 0);

  const auto lines = lumora::testing::escPosLines(jobs[0]);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "<drawer>") << "a cash sale opens the drawer";
  EXPECT_EQ(lines.back(), "<cut>");
  // left, then right against the end of a 58 mm line.
  auto lr = [](const std::string& l, const std::string& r) { return l + std::string(32 - l.size() - r.size(), ' ') + r; };
  std::vector<std::string> want = names;
  for (const auto& w : {lr("Total", rupiah(goods)), lr("PPN ", rupiah(ppnOf(goods))), lr("Total Biaya", rupiah(grand)),
                        lr("Total Pembayaran", rupiah(paid)), lr("Total Kembalian", rupiah(paid - grand))})
    want.push_back(w);
  for (const auto& w : want) EXPECT_NE(std::find(lines.begin(), lines.end(), w), lines.end()) << w;
  EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(kode); }),
            lines.end());
  EXPECT_EQ(shop.serverHeader(kode)["total"], grand);
}

// Over the program's own transport, "Simpan" goes on to the receipt while the sale's changes travel:
// they stay queued until the server's answer is acted on, from the event loop, and each reaches the
// server once.
TEST(PayingEndToEnd, SimpanGoesOnWhileTheSaleTravels) {
  PayingShop shop;
  shop.ctx->setTransport(std::make_shared<ThreadedTransport>(std::make_shared<net::CurlTransport>()));
  shop.threeProducts();
  const std::string kode = shop.toCheckoutWithThreeMillion();
  ASSERT_FALSE(kode.empty());
  QTest::mouseClick(shop.kiri->payButton(), Qt::LeftButton);  // "Simpan"
  EXPECT_EQ(shop.kiri->payButton()->text(), "Selesai");
  EXPECT_EQ(shop.ctx->connection.requests_in_flight, 1) << "the screen did not wait for the server";
  auto queued = [&] { return shop.ctx->db().query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>(); };
  EXPECT_GT(queued(), 0) << "queued until the server answers";
  ASSERT_TRUE(QTest::qWaitFor([&] { return queued() == 0; }, 10000));
  int headers = 0;
  for (const auto& h : shop.server->tableRows(kRetail, "t_retail_transaksi")) headers += h["kode_transaksi"] == kode;
  EXPECT_EQ(headers, 1) << "each change reached the server once";
  EXPECT_EQ(shop.serverLines(kode), 4u);
  shop.selesai();
  shop.expectReset();
}

TEST(PayingEndToEnd, QrisForTheGrandTotal) {
  PayingShop shop;
  shop.threeProducts();
  const int64_t goods = shop.ctx->pos.total, grand = goods + ppnOf(goods);
  shop.pay();
  shop.key(Qt::Key_A, Qt::ControlModifier);
  shop.key(Qt::Key_Return, Qt::ShiftModifier);  // NON TUNAI, Tersimpan
  ASSERT_TRUE(shop.checkout());
  QTest::mouseClick(shop.checkout()->qrisButton(), Qt::LeftButton);
  QApplication::processEvents();
  // The merchant codes came down with "Sync Data".
  auto entries = shop.root->dialogs()->topCard()->findChildren<QPushButton*>("qrisEntry");
  ASSERT_EQ(entries.size(), 2);
  QTest::mouseClick(entries[1], Qt::LeftButton);
  auto* card = shop.root->dialogs()->topCard()->findChild<GenerateQris*>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->amount(), grand);
  const std::string code = card->record()["qrcode_lengkap"];
  const std::string amount = std::to_string(grand);
  EXPECT_NE(code.find("54" + std::string(amount.size() < 10 ? "0" : "") + std::to_string(amount.size()) + amount),
            std::string::npos);
  EXPECT_EQ(card->record()["bank"], "DOMPET");
  // Paid: the sheets close and the sale is saved as non-cash.
  shop.root->dialogs()->popDialog();
  shop.root->dialogs()->popDialog();
  QApplication::processEvents();
  const std::string kode = shop.checkout()->field("* Kode Transaksi")->text().toStdString();
  QTest::mouseClick(shop.kiri->payButton(), Qt::LeftButton);
  shop.selesai();
  shop.expectReset();
  EXPECT_EQ(shop.localHeaders()[0]["jenis_pembayaran"], "NON TUNAI");
  EXPECT_EQ(shop.serverHeader(kode)["jenis_pembayaran"], "NON TUNAI");
  EXPECT_EQ(shop.serverHeader(kode)["total"], grand);
}

TEST(PayingEndToEnd, MonthlyCredit) {
  PayingShop shop;
  shop.threeProducts();
  const int64_t goods = shop.ctx->pos.total;
  shop.pay();
  shop.key(Qt::Key_A, Qt::ControlModifier);
  shop.key(Qt::Key_K, Qt::ControlModifier);  // TUNAI, Kredit
  ASSERT_TRUE(shop.checkout());
  shop.choose("14", "Perbulan");
  typeInto(shop.checkout()->field("* Jumlah Bulan")->lineEdit(), "6");
  typeInto(shop.checkout()->field("* Bunga Kredit Perbulan")->lineEdit(), "2500");
  const std::string kode = shop.checkout()->field("* Kode Transaksi")->text().toStdString();
  QTest::mouseClick(shop.kiri->payButton(), Qt::LeftButton);
  ASSERT_EQ(shop.kiri->payButton()->text(), "Selesai");
  shop.selesai();
  shop.expectReset();
  const Json h = shop.localHeaders()[0];
  EXPECT_EQ(h["status_transaksi"], "Kredit");
  EXPECT_EQ(h["tenor_kredit"], 6);
  EXPECT_EQ(h["total_kredit"], sales::cart::roundedDiv(goods + 15000, 6));  // goods and interest, six months
  EXPECT_EQ(h["total"], goods + ppnOf(goods) + 15000);
  EXPECT_EQ(h["total_uang"], 0);
  EXPECT_EQ(shop.serverHeader(kode)["status_transaksi"], "Kredit");
  EXPECT_EQ(shop.serverLines(kode), 5u) << "three products, the VAT and the interest";
}

TEST(PayingEndToEnd, KeyboardOnlyFromTheFirstProductToSelesai) {
  PayingShop shop;
  QApplication::processEvents();
  auto scan = [&](const char* code) {
    lumora::testing::typeAsScanner(shop.root.get(), code);
    QApplication::processEvents();
  };
  scan("BRG-0002-0010");
  scan("BRG-0002-0020");
  ASSERT_EQ(shop.cart().size(), 2u);
  shop.key(Qt::Key_Return, Qt::ControlModifier);  // "Bayar"
  QApplication::processEvents();
  ASSERT_TRUE(shop.keypad());
  shop.key(Qt::Key_1);
  shop.key(Qt::Key_Tab);
  shop.key(Qt::Key_Tab);  // 1,000,000
  shop.key(Qt::Key_Return);  // "Lanjut"
  QApplication::processEvents();
  ASSERT_TRUE(shop.checkout());
  shop.key(Qt::Key_Return);  // "Simpan"
  ASSERT_EQ(shop.kiri->payButton()->text(), "Selesai");
  // The receipt preview takes the keyboard: Enter opens the receipt dialog, whose "Selesai" is
  // reached with Tab and pressed with Space.
  QApplication::processEvents();
  shop.key(Qt::Key_Return);
  QWidget* dialog = shop.root->dialogs()->topCard();
  ASSERT_TRUE(dialog);
  ASSERT_EQ(dialog->objectName(), "ShowAlertNotaSimpan");
  auto* selesai = dialog->findChild<QPushButton*>("notaSelesai");
  for (int i = 0; i < 10 && !selesai->hasFocus(); ++i) shop.key(Qt::Key_Tab);
  ASSERT_TRUE(selesai->hasFocus());
  shop.key(Qt::Key_Space);
  shop.expectReset();
  const Json h = shop.localHeaders();
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["total_uang"], 1000000);
  EXPECT_TRUE(shop.serverHeader(h[0]["kode_transaksi"]).is_object());
}

}  // namespace
}  // namespace lumora::app
