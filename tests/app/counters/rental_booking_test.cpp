// The rental counter's "Tambah Transaksi": the NIK dialog and the customer form, reached from the home
// screen, worked by keyboard and mouse, and looked at in both window sizes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/cashier/tampilan_kiri.h"
#include "app/counters/data_rental.h"
#include "app/counters/rental_booking_flow.h"
#include "app/counters/set_rental.h"
#include "app/counters/speed_dial.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "counter_fixture.h"
#include "counters/pasien.h"
#include "counters/rental.h"
#include "devserver/demo_rental.h"
#include "sales/transaksi_tables.h"

namespace lumora::app {
namespace {

using lumora::testing::CounterWindow;
using Json = nlohmann::ordered_json;

// Drives the counter through simulated keys and taps, then checks the outcome in the toasts, the
// form slots, the cashier state in ctx->pos and the shop's tables. RentalWindow opens the counter
// and carries the shared steps: tambahTransaksi brings up the NIK dialog, cekNik submits a number
// and leads to the customer form, and refusedWith tries a save that must fail. The order matters,
// because typed keys go to whichever widget holds the focus. The tests cover a new customer, a
// known one with and without a held booking, and the screens grabbed at two window sizes.
constexpr int64_t kRental = 8;

struct RentalWindow : CounterWindow {
  explicit RentalWindow(QSize size = {1366, 768}) : CounterWindow("10008", kRental, size) {
    tap(card("Menu POS"));
    QApplication::processEvents();  // the counter hands its page the focus after the tap
  }
  std::string table(const char* suffix) { return sales::shopTable(*ctx, suffix); }
  // The where argument is appended as it stands, so it must bring its own "where" keyword; values
  // in v fill its question marks. Left empty, it returns the whole table of this shop.
  Json rows(const char* suffix, const std::string& where = "", const db::SqlValues& v = {}) {
    return ctx->db().query("select * from " + table(suffix) + " " + where, v);
  }
  // Null when the left page is some other kind of page, which is why tambahTransaksi asserts it
  // before reaching for the speed dial.
  DataRental* page() const { return qobject_cast<DataRental*>(frame()->leftPage()); }
  // The floating action by keyboard: the main button, Enter, then Enter on "Tambah Transaksi".
  void tambahTransaksi() {
    ASSERT_TRUE(page());
    SpeedDial* dial = page()->speedDial();
    dial->mainButton()->setFocus();
    key(Qt::Key_Return);
    // The dial has to be opened by the Enter above before the walk to its action starts. An ASSERT
    // that fails in tabTo ends only tabTo, so the dialog is checked again below.
    tabTo(dial->action("tambahTransaksi"));
    key(Qt::Key_Return);
    ASSERT_TRUE(topDialog());
    ASSERT_EQ(topDialog()->objectName(), "AddRental");
  }
  // Types into whatever has the focus, so the NIK dialog must already be open with its field
  // ready, as tambahTransaksi leaves it.
  void cekNik(const QString& nik) {
    typeOnKeyboard(nik);
    pressEnter();
    QApplication::processEvents();
  }
  // Tab (or Shift+Tab) until target has the focus.
  void tabTo(QWidget* target, bool back = false) {
    ASSERT_TRUE(target);
    // Presses nothing if the target already has the focus. The limit of 20 presses keeps an
    // unreachable widget from looping forever; the assertion after it then fails with the widget's
    // name.
    for (int i = 0; i < 20 && root->focusWidget() != target; ++i) key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_EQ(root->focusWidget(), target) << target->objectName().toStdString();
  }
  // The inner line edit rather than the SetEditTex around it, since that is the widget the focus
  // lands on and tabTo compares against.
  QLineEdit* line(const char* name) { return inDialog<SetEditTex>(name)->lineEdit(); }
  QPushButton* simpan() { return inDialog<QPushButton>("simpanPelanggan"); }
  // Tab to the save button and press Enter: refused with that message, the form stays.
  void refusedWith(const char* message) {
    tabTo(simpan());
    pressEnter();
    EXPECT_TRUE(toasted(message)) << message;
    ASSERT_TRUE(topDialog());
    EXPECT_EQ(topDialog()->objectName(), "AddFormRental");
  }
  // A held booking of a demo customer: its header and one booking row, both "Draft".
  void held(const std::string& kode, const std::string& nik) {
    // The header carries no NIK; the customer is tied to the booking only through the detail row
    // below, which shares its kode_transaksi.
    testing::insertRow(ctx->db(), table("_transaksi"),
                       {{"kode_transaksi", kode}, {"nama_transaksi", "Layanan Rental X"}, {"id_jenis_transaksi", 7},
                        {"total", 0}, {"status", "MASUK"}, {"status_transaksi", "Draft"}, {"tgl", "2024-04-30"}});
    testing::insertRow(ctx->db(), table("_transaksi_detail"),
                       {{"nik", nik}, {"kode_transaksi", kode}, {"id_transaksi", 1}, {"id_service", 1},
                        {"id_teknisi", 0}, {"waktu_mulai", "2024-05-03 08:00:00"},
                        {"waktu_selesai", "2024-05-04 08:00:00"}, {"status_transaksi", "Draft"}});
  }
  // Entries come in the order they were queued, as table name and then status. The third string is
  // always left empty.
  std::vector<std::array<std::string, 3>> queued() {
    std::vector<std::array<std::string, 3>> out;
    for (const auto& r : ctx->db().query("select nama_tabel, status from m_resubmit order by id"))
      out.push_back({r["nama_tabel"].get<std::string>(), r["status"].get<std::string>(), ""});
    return out;
  }
  QString cashierTitle() {
    return cashier()->tampilanKiri()->findChild<QLabel*>("posTitle")->property("fullTitle").toString();
  }
};

TEST(RentalBooking, ANewCustomerFilledAndSavedByKeyboardOpensTheCashierScreenOnTheBooking) {
  RentalWindow w;
  auto& ctx = *w.ctx;
  w.tambahTransaksi();
  w.cekNik("3201999");
  EXPECT_TRUE(w.toasted(counters::kNikTidakDitemukan));
  ASSERT_EQ(w.topDialog()->objectName(), "AddFormRental");
  auto* nik = w.inDialog<SetEditTex>("pelangganNik");
  EXPECT_EQ(nik->text(), "3201999");
  EXPECT_FALSE(nik->isReadOnly()) << "a new NIK can still be mended";
  EXPECT_EQ(w.root->focusWidget(), nik->lineEdit());
  EXPECT_EQ(w.simpan()->text(), "Simpan");

  // A failed check shows its message and keeps the form with what was typed.
  w.tabTo(w.line("pelangganNama"));
  w.typeOnKeyboard("Dewi Lestari");
  // The NIK as first typed is no NIK: refused until it is mended to its 16 digits.
  w.refusedWith(counters::kNikHarus16Digit);
  // refusedWith last put the focus on the save button, so the walk to a field goes backwards with
  // Shift+Tab.
  w.tabTo(w.line("pelangganNik"), true);
  // Without the selection the new digits would be added to the 7 already there instead of
  // replacing them.
  w.line("pelangganNik")->selectAll();
  w.typeOnKeyboard("3201999912990009");
  w.refusedWith("Jenis Kelamin Belum Di Pilih");
  EXPECT_EQ(w.inDialog<SetEditTex>("pelangganNama")->text(), "Dewi Lestari");

  w.tabTo(w.inDialog<SpinnerStandar>("pelangganJenkel")->comboBox(), true);
  // The first Down reaches LAKI-LAKI and the second PEREMPUAN, so the list starts with no gender
  // chosen, as the refusal above requires.
  w.key(Qt::Key_Down);
  EXPECT_EQ(ctx.formSlots.getSpinnertxt(3), "LAKI-LAKI");
  w.key(Qt::Key_Down);
  EXPECT_EQ(ctx.formSlots.getSpinnertxt(3), "PEREMPUAN");
  w.tabTo(w.line("pelangganTempatLahir"));
  w.typeOnKeyboard("Denpasar");
  w.refusedWith("Tanggal Lahir Belum Di Isi");  // the birth date is empty until picked
  w.tabTo(w.inDialog<Datetime>("pelangganTanggalLahir")->findChild<InputDropdown*>(), true);
  w.key(Qt::Key_Return);
  ASSERT_EQ(w.topDialog()->objectName(), "datePicker");
  // Enter straight away accepts the day the picker opens on, 2024-05-01, with no day picked by
  // hand.
  w.key(Qt::Key_Return);
  EXPECT_EQ(ctx.formSlots.getDateku(5), "2024-05-01");
  w.tabTo(w.line("pelangganAlamat"));
  w.typeOnKeyboard("Jl. Kenari 2");
  w.refusedWith("No Telepon / WhatsApp Belum Di Isi");
  w.tabTo(w.line("pelangganTlp"), true);
  w.typeOnKeyboard("081234567890");
  // Looked up by the NIK as first typed: neither the check in the dialog nor the refused saves may
  // have stored a customer under it.
  EXPECT_TRUE(w.rows("_transaksi_pelanggan", "where nik = ?", {std::string("3201999")}).empty());
  w.tabTo(w.simpan());
  w.pressEnter();

  EXPECT_FALSE(w.topDialog());
  ASSERT_TRUE(w.cashier());
  ASSERT_FALSE(ctx.pos.draft_kode.empty());
  EXPECT_TRUE(ctx.pos.rental_open);
  EXPECT_EQ(ctx.pos.rental_nik, "3201999912990009");
  // The leading space makes the code match as a whole last word of the title.
  EXPECT_TRUE(w.cashierTitle().endsWith(QString::fromStdString(" " + ctx.pos.draft_kode))) << w.cashierTitle().toStdString();
  auto p = w.rows("_transaksi_pelanggan", "where nik = ?", {std::string("3201999912990009")});
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]["nama"], "Dewi Lestari");
  EXPECT_EQ(p[0]["jenkel"], "PEREMPUAN");
  EXPECT_EQ(p[0]["tgl_lahir"], "2024-05-01");
  EXPECT_EQ(p[0]["tlp"], "081234567890") << "stored as typed";
  auto h = w.rows("_transaksi", "where kode_transaksi = ?", {ctx.pos.draft_kode});
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["nama_transaksi"], "Layanan Rental Dewi Lestari");
  EXPECT_EQ(h[0]["status_transaksi"], "Draft");
  auto q = w.queued();
  ASSERT_EQ(q.size(), 1u) << "the customer, and not the held header";
  EXPECT_EQ(q[0][0], "t_rental_transaksi_pelanggan");
  EXPECT_EQ(q[0][1], "insert");
  EXPECT_TRUE(ctx.formSlots.EditTextku(1).empty()) << "the slots were cleared";
}

TEST(RentalBooking, AKnownNikWithAHeldBookingOffersLihatKeranjangAndReopensIt) {
  struct Case {
    const char* name;
    bool held;
    const char* button;
  };
  const Case cases[] = {{"known, nothing held", false, "Simpan"}, {"known, a booking held", true, "Lihat Keranjang"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a window of its own, because the queue must hold exactly one entry after each
    // save.
    RentalWindow w;
    auto& ctx = *w.ctx;
    const std::string nikDemo = devserver::kDemoRentalNik[1];
    if (c.held) w.held("PJ-HELD-1", nikDemo);
    // Counted after the held booking is inserted, so reopening it must leave the number unchanged,
    // while a customer with nothing held adds exactly one.
    const size_t headers = w.rows("_transaksi").size();
    w.tambahTransaksi();
    w.cekNik(QString::fromStdString(nikDemo));
    EXPECT_FALSE(w.toasted(counters::kNikTidakDitemukan));
    ASSERT_EQ(w.topDialog()->objectName(), "AddFormRental");
    auto* nik = w.inDialog<SetEditTex>("pelangganNik");
    EXPECT_EQ(nik->text().toStdString(), nikDemo);
    EXPECT_TRUE(nik->isReadOnly());
    EXPECT_EQ(w.root->focusWidget(), w.line("pelangganNama")) << "the read-only NIK hands the focus on";
    const auto customer = w.rows("_transaksi_pelanggan", "where nik = ?", {nikDemo}).at(0);
    EXPECT_EQ(w.inDialog<SetEditTex>("pelangganNama")->text().toStdString(), customer["nama"].get<std::string>());
    EXPECT_EQ(w.inDialog<SetEditTex>("pelangganTlp")->text().toStdString(), customer["tlp"].get<std::string>());
    EXPECT_FALSE(ctx.formSlots.getDateku(5).empty());
    ASSERT_EQ(w.simpan()->text(), c.button);
    w.tap(w.simpan());
    EXPECT_FALSE(w.topDialog());
    ASSERT_TRUE(w.cashier());
    auto q = w.queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0][1], "update") << "an unchanged known customer is queued all the same";
    if (c.held) {
      EXPECT_EQ(ctx.pos.draft_kode, "PJ-HELD-1");
      EXPECT_EQ(w.rows("_transaksi").size(), headers) << "no new header";
      // Reopening moves both the header and its detail row from "Draft" to "Keranjang"; checking
      // one alone would miss a booking left half changed.
      EXPECT_EQ(w.rows("_transaksi", "where kode_transaksi = 'PJ-HELD-1'").at(0)["status_transaksi"], "Keranjang");
      EXPECT_EQ(w.rows("_transaksi_detail", "where kode_transaksi = 'PJ-HELD-1'").at(0)["status_transaksi"],
                "Keranjang");
    } else {
      EXPECT_EQ(w.rows("_transaksi").size(), headers + 1);
    }
    EXPECT_TRUE(w.cashierTitle().endsWith(QString::fromStdString(" " + ctx.pos.draft_kode)));
  }
}

TEST(RentalBooking, TheDialogAndTheFormAtBothSizes) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    const QString s = QString::number(size.width());
    RentalWindow w(size);
    EXPECT_TRUE(w.grab("rental_counter_" + s + ".png"));
    w.tambahTransaksi();
    // Typed without Enter, unlike cekNik, so that the dialog can be grabbed with the number still
    // in it.
    w.typeOnKeyboard(devserver::kDemoRentalNik[0]);
    EXPECT_TRUE(w.grab("rental_cek_nik_" + s + ".png"));
    w.pressEnter();
    ASSERT_EQ(w.topDialog()->objectName(), "AddFormRental");
    EXPECT_TRUE(w.grab("rental_form_known_" + s + ".png"));
    // The sheet scrolls down to the telephone and its button.
    auto* bar = w.inDialog<QScrollArea>("pelangganFormScroll")->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_TRUE(w.grab("rental_form_known_end_" + s + ".png"));
    w.key(Qt::Key_Escape);  // the sheet closes, nothing saved
    EXPECT_FALSE(w.topDialog());
    EXPECT_TRUE(w.ctx->pos.draft_kode.empty());
    // The same window is used again after Escape, which also shows that a cancelled form does not
    // block the next booking. The short NIK is unknown, so the empty form for a new customer comes
    // up.
    w.tambahTransaksi();
    w.cekNik("3201999");
    EXPECT_TRUE(w.grab("rental_form_new_" + s + ".png"));
  }
}

}  // namespace
}  // namespace lumora::app
