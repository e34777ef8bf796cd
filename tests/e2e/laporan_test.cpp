// The finance ledger end to end against the devserver's retail shop: log in, "Sync Data", Start Work,
// a PIN lock on "Laporan Keuangan", the sales ledger of a month as a table and as a PDF that is
// printed and shared, read back with poppler.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/common/layouts.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/share_sheet.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/laporan_keuangan.h"
#include "app/reports/laporan_view.h"
#include "app/reports/set_data_table.h"
#include "app/shell/bio_metric.h"
#include "app/shell/home_page.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "app/shift/get_view_maps.h"
#include "app/startup/my_app.h"
#include "account/akun.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "shell/menu_lock.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/pdf_tools.h"
#include "support/recording_qt_ui.h"
#include "demo_shop.h"
#include "sync/sync_download.h"
#include "support/shop_steps.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using Rows = std::vector<std::vector<std::string>>;

// Checks the ledger by rebuilding its expected content from the same seeded sales and comparing it
// with what the screens and PDFs show. marchSales is the one source: LedgerDay puts it on the
// server and syncs it down, while expectedRows filters, sorts and totals it without the app's
// report code. The first test walks one shop from a refused tap through the shift and the PIN to
// the table, then has expectDocument read the printed and the shared PDF page by page. The second
// uses the demo history, which depends on today's date, so it checks only minimum row counts.
constexpr int64_t kRetail = 2;

struct Here : PositionSource {
  // Answers the same fix on every read, so the map step of startShift does not depend on the
  // machine's location service.
  std::optional<PositionFix> read() override { return PositionFix{-6.2, 106.816666, false}; }
};

// Takes the place of the print dialog: it turns the printer into a PDF writer and reports the
// choice as accepted. path has to be set before the print button is tapped, because choose() reads
// it then.
struct FilePrintGate : ReportPrintGate {
  QString path;
  bool available() override { return true; }
  bool choose(QPrinter& printer, QWidget*) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
  }
};

// Eighty sales of March 2024 on the server; every eighth one paid in cash, one held, one on credit.
Json marchSales() {
  Json rows = Json::array();
  for (int i = 1; i <= 80; ++i) {
    // Sale 17, for example, has jumlah 17 % 3 + 1 = 3 and harga 17000, so a total of 51000, on day
    // 1 + 17 % 28 = 18 at 15:17. The day stays within 1 to 28, so no sale leaves the month.
    const int64_t jumlah = i % 3 + 1, harga = 1000 * i;
    const std::string tgl = fmt::format("2024-03-{:02}", 1 + i % 28);
    // Hour and minute repeat for i and i + 60, but the day then differs, so no two sales share a
    // created_at. Sales 13 and 17 are not multiples of 8, so the held one and the credit one are
    // both NON TUNAI.
    rows.push_back({{"id", 900000 + i},
                    {"id_toko", kRetail},
                    {"id_transaksi", 7700000 + i},
                    {"kode_transaksi", fmt::format("PJ-LAP-{}", i)},
                    {"id_produk", 200000 + i},
                    {"nama_transaksi", fmt::format("Barang Maret {}", i)},
                    {"id_jenis_transaksi", 7},
                    {"jumlah", jumlah},
                    {"harga", harga},
                    {"total", jumlah * harga},
                    {"status", "MASUK"},
                    {"jenis_pembayaran", i % 8 == 0 ? "TUNAI" : "NON TUNAI"},
                    {"tgl", tgl},
                    {"status_transaksi", i == 13 ? "Draft" : i == 17 ? "Kredit" : i % 5 == 0 ? "Lunas" : "Tersimpan"},
                    {"created_at", fmt::format("{} {:02}:{:02}:00", tgl, 8 + i % 10, i % 60)}});
  }
  return rows;
}

// The ledger's rows of those sales for a payment word ("" for all), worked out apart from the app.
Rows expectedRows(const std::string& bayar) {
  std::vector<Json> lines;
  // The draft is dropped whatever the payment. With "" 79 of the 80 sales remain; with NON TUNAI
  // the ten cash sales go as well and 69 remain.
  for (const auto& l : marchSales())
    if (l["status_transaksi"] != "Draft" && (bayar.empty() || l["jenis_pembayaran"] == bayar)) lines.push_back(l);
  // Newest first, the higher id ahead on equal times. created_at has a fixed width with the year
  // in front, so comparing the texts compares the times. Sale 27, on the 28th at 15:27, comes out
  // on top, ahead of sale 55 at 13:55.
  std::stable_sort(lines.begin(), lines.end(), [](const Json& a, const Json& b) {
    return a["created_at"].get<std::string>() != b["created_at"].get<std::string>()
               ? a["created_at"].get<std::string>() > b["created_at"].get<std::string>()
               : a["id"].get<int64_t>() > b["id"].get<int64_t>();
  });
  Rows out;
  int64_t jumlah = 0, harga = 0, total = 0;
  for (const auto& l : lines) {
    // A credit sale counts against the ledger: sale 17 shows minus 17000 and minus 51000. Only the
    // money changes sign; its quantity of 3 is still added to the sum of quantities.
    const int sign = l["status_transaksi"] == "Kredit" ? -1 : 1;
    const std::string created = l["created_at"];
    // The number is taken before the row is added, so it starts at 1. The two spaces after
    // "Produk" count, because table cells are compared as exact strings. From "2024-03-18
    // 15:17:00" offset 8 gives the day and offset 11 the time; the month is fixed text, so the
    // seeded sales have to stay in March 2024.
    out.push_back({std::to_string(out.size() + 1), "Penjualan Produk  " + l["nama_transaksi"].get<std::string>(),
                   l["jenis_pembayaran"], std::to_string(l["jumlah"].get<int64_t>()) + " x " + rupiah(sign * l["harga"].get<double>()),
                   created.substr(8, 2) + "/03/2024 " + created.substr(11, 5), rupiah(sign * l["total"].get<double>()),
                   l["status_transaksi"]});
    jumlah += l["jumlah"].get<int64_t>();
    harga += sign * l["harga"].get<int64_t>();
    total += sign * l["total"].get<int64_t>();
  }
  // The closing row adds up the unit prices once per line, not multiplied by quantity. It makes
  // the result one longer than the sales kept: 80 rows for "" and 70 for NON TUNAI.
  out.push_back({"", "JUMLAH TOTAL KESELURUHAN", "", std::to_string(jumlah) + " x " + rupiah(static_cast<double>(harga)), "",
                 rupiah(static_cast<double>(total)), ""});
  return out;
}

// The retail demo shop with the March sales on the server, synced again, on its home screen.
struct LedgerDay : DemoShop {
  LedgerDay() : DemoShop("retail") {
    // The rows have to be on the server before the sync copies them down, and the position source
    // has to be in place before startShift opens the map.
    server->seedRows(kRetail, "t_retail_transaksi_log", marchSales());
    sync::simpandatasinkornisasi(*ctx);  // "Sync Data"
    ctx->setPosition(std::make_shared<Here>());
    setMapTilePattern("");
    root->navigator()->replaceTop(new HomePage(*ctx));
    QApplication::processEvents();
  }
  // Null while another screen is on top. menu() passes that null on, whereas paneScreen() needs
  // the home screen to be there.
  HomePage* home() { return qobject_cast<HomePage*>(root->navigator()->top()); }
  PageMenu* menu() { return home() ? home()->findChild<PageMenu*>() : nullptr; }
  void tap(QWidget* w) { lumora::testing::tapWidget(w); }
  void press(QWidget* in, const QString& text) { lumora::testing::pressButton(in, text); }
  // Goes through the map screen, whose button leads to the confirming dialog, and ends with
  // status_work at ON in the context. It returns void because gtest's ASSERT macros need that.
  void startShift() {
    tap(lumora::app::shownChild(home(), "menuAtas_Start Work"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() && top()->findChild<GetViewMaps*>(); }, 5000));
    tap(top()->findChild<GetViewMaps*>()->findChild<QWidget*>("prosesData"));
    ASSERT_TRUE(top());
    ASSERT_EQ(top()->objectName(), "startWorkDialog");
    press(top(), "Start Work");
    ASSERT_EQ(ctx->akun.status_work, "ON");
  }
  QWidget* paneScreen() { return menu()->content()->screen(); }
  // setCurrentIndex alone does not send activated, which Qt keeps for picks by the user, so the
  // signal is sent by hand. A text that is not in the list gives -1 and fails before the selection
  // changes.
  void choose(QWidget* spinner, const QString& text) {
    auto* combo = spinner->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    const int at = combo->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    combo->setCurrentIndex(at);
    emit combo->activated(at);  // as a pick from the list
    QApplication::processEvents();
  }
};

// Puts the cells row by row into one word list, a form that can be compared with text taken from a
// PDF without regard to columns or line breaks.
QStringList wordsOfRows(const Rows& rows) {
  QStringList words;
  for (const auto& r : rows)
    for (const auto& c : r) words << lumora::testing::wordsOf(QString::fromStdString(c));
  return words;
}

// Every page opens with the header block, the column titles stand on page 1 only, and the rows follow
// in order across the pages.
void expectDocument(const QString& path, int pages, const QStringList& header, const QStringList& titles,
                    const Rows& rows) {
  const QStringList texts = lumora::testing::pdfPages(path);
  ASSERT_EQ(texts.size(), pages);
  // The words left on each page are joined before the comparison, so a page break may fall
  // anywhere in the rows. A wrong header stops the check at once, since cutting off the wrong
  // words would spoil everything after it.
  QStringList body;
  for (int p = 0; p < texts.size(); ++p) {
    QStringList words = lumora::testing::wordsOf(texts[p]);
    ASSERT_EQ(words.mid(0, header.size()), header) << "page " << p + 1;
    words = words.mid(header.size());
    if (p == 0) {
      ASSERT_EQ(words.mid(0, titles.size()), titles);
      words = words.mid(titles.size());
    } else {
      EXPECT_NE(words.mid(0, titles.size()), titles) << "page " << p + 1;
    }
    body << words;
  }
  EXPECT_EQ(body, wordsOfRows(rows));
}

TEST(LaporanEndToEnd, TheSalesLedgerAsTableAndAsAPrintedAndSharedPdf) {
  LedgerDay day;
  ASSERT_TRUE(day.home());
  PageMenu* menu = day.menu();
  ASSERT_NE(menu, nullptr);
  MenuDarkTile* tile = menu->findChild<MenuDarkTile*>("menuTile_Laporan Keuangan");
  ASSERT_NE(tile, nullptr);

  // Without a shift nothing opens.
  day.ui.toasts.clear();
  day.tap(tile);
  // Compared as a whole list, emptied just before the tap, so an extra message fails the test as
  // well as a missing one.
  EXPECT_EQ(day.ui.toasts, std::vector<std::string>{"Silahkan Lakukan Start Work"});
  EXPECT_EQ(qobject_cast<LaporanView*>(day.paneScreen()), nullptr);

  day.startShift();
  // The lock is set only after the refused tap above, so that refusal is owed to the missing shift
  // alone.
  ASSERT_TRUE(shell::SImpanKunciMenu(*day.ctx, true, false, "Laporan Keuangan", "2468"));
  tile = menu->findChild<MenuDarkTile*>("menuTile_Laporan Keuangan");
  day.tap(tile);
  auto* pin = qobject_cast<SetPin*>(day.top());
  ASSERT_NE(pin, nullptr);
  // No Enter is sent: the error is expected as soon as the four digits stand in the field.
  QTest::keyClicks(pin->field(), "1111");
  EXPECT_EQ(pin->errorLabel()->text(), "Kode PIN Salah");
  // Leaving the dialog without the right PIN must keep the report page closed, and the next tap
  // has to ask for the PIN again.
  QTest::keyClick(pin, Qt::Key_Escape);
  QTest::qWait(20);
  EXPECT_EQ(day.top(), nullptr);
  EXPECT_EQ(qobject_cast<LaporanView*>(day.paneScreen()), nullptr);
  day.tap(menu->findChild<MenuDarkTile*>("menuTile_Laporan Keuangan"));
  pin = qobject_cast<SetPin*>(day.top());
  ASSERT_NE(pin, nullptr);
  QTest::keyClicks(pin->field(), "2468");
  ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<LaporanView*>(day.paneScreen()) != nullptr; }, 3000));
  auto* chooser = qobject_cast<LaporanView*>(day.paneScreen());

  // "Penjualan", March 2024, every payment kind.
  day.tap(chooser->tiles()[0]);
  auto* filter = day.top() ? day.top()->findChild<LaporanKeuangan*>() : nullptr;
  ASSERT_NE(filter, nullptr);
  // Each date goes through the field's own picker, and the events are run after confirm() before
  // the next picker opens. The dates land in form slots "1" and "2", checked right after the loop.
  for (auto [name, date] : {std::pair{"tanggalMulai", QDate(2024, 3, 1)}, std::pair{"tanggalBerakhir", QDate(2024, 3, 31)}}) {
    auto* field = filter->findChild<Datetime*>(name);
    ASSERT_NE(field, nullptr);
    DatePickerDialog* picker = field->openPicker();
    ASSERT_NE(picker, nullptr);
    picker->calendar()->setSelectedDate(date);
    picker->confirm();
    QApplication::processEvents();
  }
  EXPECT_EQ(day.ctx->formSlots.getDateku("1"), "2024-03-01");
  EXPECT_EQ(day.ctx->formSlots.getDateku("2"), "2024-03-31");
  day.press(filter, "Lihat Data");
  auto* table = qobject_cast<setDataTable*>(day.top());
  ASSERT_NE(table, nullptr);
  // A null model means the rows are not loaded yet, so no cell may be read before this wait is
  // over.
  ASSERT_TRUE(QTest::qWaitFor([&] { return table->table()->model() != nullptr; }, 3000));
  const Rows all = expectedRows("");
  // 80 rows: 79 sales and the closing total. The count is settled first so that the loop does not
  // ask for cells past the end.
  ASSERT_EQ(table->table()->model()->rowCount(), static_cast<int>(all.size()));
  for (int r = 0; r < static_cast<int>(all.size()); ++r)
    for (int c = 0; c < 7; ++c)
      ASSERT_EQ(table->table()->model()->cell(r, c).toStdString(), all[static_cast<size_t>(r)][static_cast<size_t>(c)])
          << "row " << r << " column " << c;
  QTest::qWait(50);
  lumora::testing::saveGrab(day.root.get(), "e2e_laporan_table.png");
  day.tap(table->findChild<QWidget*>("backButton"));
  // The very same filter dialog is uncovered, not a new one, so the picked dates still apply to
  // the PDF that follows.
  ASSERT_EQ(day.top()->findChild<LaporanKeuangan*>(), filter);
  EXPECT_EQ(filter->findChild<Datetime*>("tanggalMulai")->shownDate(), QDate(2024, 3, 1));

  // "NON TUNAI", "Landscape", "Cetak Data".
  day.choose(filter->findChild<QWidget*>("jenisPembayaran"), "NON TUNAI");
  day.choose(filter->findChild<QWidget*>("ukuran"), "Landscape");
  EXPECT_EQ(day.ctx->formSlots.getSpinnertxt("5"), "NON TUNAI");
  day.press(filter, "Cetak Data");
  auto* pdf = qobject_cast<CetakPDF*>(day.top());
  ASSERT_NE(pdf, nullptr);
  // The document may be finished before the spy is attached; ready() covers that case, and the
  // wait is entered only when it is false.
  QSignalSpy loaded(pdf, &CetakPDF::loaded);
  ASSERT_TRUE(pdf->ready() || loaded.wait(20000));
  // The view's page count is kept as the count that both the printed and the shared file must
  // have.
  const int pages = pdf->pageCount();
  EXPECT_GT(pages, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return lumora::testing::showsInk(pdf->view()); }, 10000));
  lumora::testing::saveGrab(day.root.get(), "e2e_laporan_pdf.png");

  const Rows nonCash = expectedRows("NON TUNAI");
  const QStringList header = lumora::testing::wordsOf(
      "Laporan Penjualan Dari Tanggal 01/03/2024 - 31/03/2024 Semua Status Transaksi NON TUNAI");
  const QStringList titles = lumora::testing::wordsOf("No Nama Transaksi Status keterangan Tanggal Total Status Transaksi");

  lumora::testing::TempDir out;
  FilePrintGate gate;
  gate.path = QString::fromStdString((out.path() / "cetak.pdf").string());
  setReportPrintGate(&gate);
  RecordingShareSheet sheet;
  setShareSheet(&sheet);
  day.tap(pdf->findChild<QWidget*>("printButton"));
  EXPECT_EQ(lumora::testing::pdfInfo(gate.path, "Title"), "Document");
  // Upright A4 is 595 x 842 points; the larger number in front shows that the "Landscape" choice
  // reached the printed file.
  EXPECT_EQ(lumora::testing::pdfInfo(gate.path, "Page size"), "842 x 595 pts (A4)");
  expectDocument(gate.path, pages, header, titles, nonCash);
  day.tap(pdf->findChild<QWidget*>("shareButton"));
  ASSERT_EQ(sheet.requests.size(), 1u);
  EXPECT_TRUE(sheet.requests[0].files.value(0).endsWith("/document.pdf"));
  // The PDF helpers read from a path, so the shared bytes go through a file of their own and then
  // have to pass the same check as the printed one.
  lumora::testing::PdfFile shared(sheet.requests[0].contents.value(0));
  expectDocument(shared.path(), pages, header, titles, nonCash);
  setShareSheet(nullptr);
  setReportPrintGate(nullptr);
}

}  // namespace
}  // namespace lumora::app

namespace lumora::app {
namespace {

// A new user of the retail and the restaurant demo shops finds this month's ledger filled from the
// demo history.
TEST(LaporanEndToEnd, TheDemoShopsShowThisMonthsLedger) {
  for (const char* word : {"retail", "resto"}) {
    SCOPED_TRACE(word);
    DemoShop shop(word, true);
    Context& ctx = *shop.ctx;
    // The real clock goes in before the shift is written, because the shift's start time and date
    // are read from ctx.clock().
    ctx.setClock(std::make_shared<SystemClock>());
    // A shift open since now, after the history's closed ones.
    db::insertSqlite(ctx.db(), "t_checking", "id, id_toko, waktu_start, waktu_stop, tgl, status", "?, ?, ?, '', ?, 'ON'",
                     {int64_t{90'000'000}, ctx.akun.id_toko, getDateTime(ctx.clock()), getDate(ctx.clock())});
    // Brings the account state up to date with the shift just inserted. Without status_work at ON
    // the tile would answer with the Start Work message instead of opening.
    account::setToken(ctx);
    ASSERT_EQ(ctx.akun.status_work, "ON");
    auto* menu = new PageMenu(*shop.ctx);
    shop.root->navigator()->replaceTop(menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->content()->screen()->objectName() == "Dashboard"; }, 5000));
    QTest::mouseClick(menu->findChild<MenuDarkTile*>("menuTile_Laporan Keuangan"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<LaporanView*>(menu->content()->screen()) != nullptr; }, 3000))
        << menu->content()->screen()->objectName().toStdString();
    auto* chooser = qobject_cast<LaporanView*>(menu->content()->screen());
    for (int tile : {0, 2}) {  // sales every day; purchases weekly, so none yet early in a month
      QTest::mouseClick(chooser->tiles()[tile], Qt::LeftButton);
      QApplication::processEvents();
      QWidget* card = shop.root->dialogs()->topCard();
      ASSERT_NE(card, nullptr);
      QTest::mouseClick(card->findChild<QWidget*>("lihatData")->findChild<QPushButton*>(), Qt::LeftButton);
      // The table's card lies over the filter's card, so topCard() now gives the table.
      auto* table = qobject_cast<setDataTable*>(shop.root->dialogs()->topCard());
      ASSERT_NE(table, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([&] { return table->table()->model() != nullptr; }, 3000));
      // The total row is counted too: 2 means at least one sale, while 1 lets the purchases pass
      // with the total row alone.
      EXPECT_GE(table->table()->model()->rowCount(), tile == 0 ? 2 : 1);
      QTest::qWait(50);
      lumora::testing::saveGrab(shop.root.get(), QString("e2e_laporan_%1_%2.png").arg(word).arg(tile));
      // Two pops, the table and then the filter below it, so the next tile starts from the bare
      // page and topCard() gives that tile's own filter.
      shop.root->dialogs()->popDialog();
      shop.root->dialogs()->popDialog();
    }
  }
}

}  // namespace
}  // namespace lumora::app
