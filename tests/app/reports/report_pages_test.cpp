// The report table page and the PDF page: the band, the row tints and hover, sideways scrolling, the
// PDF's pages read back with poppler, and the print and share actions.
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "app/common/modules.h"
#include "app/common/share_sheet.h"
#include "app/reports/cetak_pdf.h"
#include "app/reports/set_data_table.h"
#include "app/shell/shell_test_support.h"
#include "reports/laporan_kasir.h"
#include "reports/laporan_keuangan.h"
#include "support/pdf_tools.h"

namespace lumora::app {
namespace {

using lumora::testing::ShellWindow;
using reports::ReportTable;
using reports::Row;

// Builds a ledger of the given number of sales plus a total row, so ledgerTable(30) has 31 rows
// and ledgerTable(0) still has one. Tests that want an empty table must clear the rows themselves.
// Odd rows are paid in cash and even ones not. The amounts are plain text and are not added up.
ReportTable ledgerTable(int rows, const std::string& subtitle = "Dari Tanggal 01/03/2024 - 07/03/2024, Semua Status Transaksi, Semua Jenis Pembayaran") {
  ReportTable t{"Laporan Penjualan", subtitle, reports::ledgerHeaders(), {}, reports::ledgerWidths()};
  for (int i = 1; i <= rows; ++i)
    t.rows.push_back({std::to_string(i), "Penjualan Produk  Sabun Mandi " + std::to_string(i), i % 2 ? "TUNAI" : "NON TUNAI",
                      "2 x Rp12.500", "02/03/2024 10:15", "Rp25.000", "Tersimpan"});
  // For 30 rows the quantity cell reads "60 x Rp30.500".
  t.rows.push_back({"", "JUMLAH TOTAL KESELURUHAN", "", std::to_string(2 * rows) + " x Rp" + std::to_string(rows) + ".500", "",
                    "Rp1.000.000", ""});
  return t;
}

// Pushes the page and waits until its table view exists, as it is made some time after the push.
// The further 20 milliseconds let the layout settle, so that row positions and scroll ranges can
// be measured.
setDataTable* openTable(ShellWindow& w, const ReportTable& t) {
  auto* page = new setDataTable(w.context(), t);
  w.root->navigator()->push(page);
  w.root->show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return page->table()->table() != nullptr; }, 3000));
  QTest::qWait(20);
  return page;
}

TEST(ReportTablePage, TheBandTintedRowsHoverAndTheWayBack) {
  ShellWindow w;
  w.show(new QWidget);
  auto* page = openTable(w, ledgerTable(30));
  const double unit = w.context().setting_size.tinggi_bar;
  // The band grows with the subtitle: two bar units for each comma-separated part. The default
  // subtitle has three parts, which makes six units.
  EXPECT_EQ(page->band()->height(), static_cast<int>(2 * 3 * unit));
  // The subtitle is split at the comma alone, so the blank after it stays at the front of the next
  // part. The labels are numbered from 1.
  EXPECT_EQ(page->findChild<QLabel*>("reportSubtitle2")->text(), " Semua Status Transaksi");
  EXPECT_EQ(page->findChild<QLabel*>("reportSubtitle4"), nullptr);
  auto* model = page->table()->model();
  ASSERT_EQ(model->rowCount(), 31);
  EXPECT_EQ(model->cell(30, 1), "JUMLAH TOTAL KESELURUHAN");
  // Rows alternate from white, starting at row 0. The tint has an alpha of 25 out of 255, roughly
  // a tenth.
  EXPECT_EQ(model->background(0), QColor(Qt::white));
  EXPECT_EQ(model->background(1), ReportTableModel::tint());
  EXPECT_EQ(ReportTableModel::tint().alpha(), 25);
  // Hovering a tinted row turns it white until the pointer leaves.
  QTableView* view = page->table()->table();
  // Row 1 is a tinted one; on a white row the hover could not be told from the resting colour.
  const QRect second = view->visualRect(model->index(1, 2));
  QTest::mouseMove(view->viewport(), second.center());
  QApplication::processEvents();
  EXPECT_EQ(model->hovered(), 1);
  EXPECT_EQ(model->background(1), QColor(Qt::white));
  // The leave event is sent by hand, so the result does not depend on where the pointer goes next.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view->viewport(), &leave);
  EXPECT_EQ(model->background(1), ReportTableModel::tint());
  EXPECT_EQ(view->selectionMode(), QAbstractItemView::NoSelection);
  EXPECT_TRUE(w.grab("report_table_page.png"));
  // Escape (or the back arrow) closes the page.
  QTest::keyClick(page->findChild<QWidget*>("backButton"), Qt::Key_Escape);
  QApplication::processEvents();
  // The page may already be deleted here, so its address is compared and nothing is read from it.
  EXPECT_NE(w.root->navigator()->top(), page);
}

TEST(ReportTablePage, SubtitleLinesAnEmptyTableAndAWideOne) {
  ShellWindow w("10002", {1024, 600});
  w.show(new QWidget);
  ReportTable empty = ledgerTable(0, "a, ,c,d,e");
  // ledgerTable(0) still holds the total row, which has to go before the table counts as empty.
  empty.rows.clear();
  auto* page = openTable(w, empty);
  // Five parts make ten bar units: the blank second part counts towards the height too.
  EXPECT_EQ(page->band()->height(), static_cast<int>(2 * 5 * w.context().setting_size.tinggi_bar));
  EXPECT_EQ(page->findChild<QLabel*>("reportSubtitle2")->text(), " ");
  EXPECT_NE(page->findChild<QLabel*>("reportSubtitle4"), nullptr);
  // The labels stop at four even though the subtitle has five parts and the band leaves room for
  // them.
  EXPECT_EQ(page->findChild<QLabel*>("reportSubtitle5"), nullptr);
  ASSERT_NE(page->table()->emptyNotice(), nullptr);
  EXPECT_EQ(page->table()->emptyNotice()->text(), "Data Laporan Belum Ada");
  // The column titles stay in view when the notice takes the place of the rows.
  EXPECT_TRUE(page->table()->table()->horizontalHeader()->isVisible());
  EXPECT_TRUE(w.grab("report_table_empty_1024.png"));
  w.root->navigator()->pop();

  // Fourteen wide columns: the table scrolls sideways; short rows are padded, extra cells dropped.
  ReportTable wide{"Lebar", "x, y", std::vector<std::string>(14, "Kolom Yang Panjang Sekali"), {}, {"L"}};
  // Twenty cells for fourteen columns: the last six have no column to go to.
  wide.rows.push_back(Row(20, "isi sel yang cukup panjang"));
  wide.rows.push_back({"pendek"});
  auto* widePage = openTable(w, wide);
  QTableView* view = widePage->table()->table();
  EXPECT_EQ(widePage->table()->model()->columnCount(), 14);
  // The short row has one cell, so its last column must read as empty text instead of reaching
  // past the end of the row.
  EXPECT_EQ(widePage->table()->model()->cell(1, 13), "");
  // A maximum above zero means the columns are wider than the view and are not squeezed into it.
  EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
  // A long subtitle line ends in an ellipsis.
  ReportTable longTitle = ledgerTable(3, std::string(300, 'x') + ", b");
  auto* third = openTable(w, longTitle);
  EXPECT_TRUE(third->findChild<QLabel*>("reportSubtitle1")->text().endsWith(QChar(0x2026)));
  EXPECT_TRUE(w.grab("report_table_1024.png"));
}

// Words pdftotext finds on each page, in drawing order.
QStringList expectedWords(const ReportTable& t, const std::vector<int>& rows, bool titles) {
  // The report's title and subtitle are expected on each page, so they open the list whatever rows
  // follow. The column titles come next when the page carries them, then the cells row by row.
  QStringList words = lumora::testing::wordsOf(QString::fromStdString(t.title));
  for (const auto& part : reports::subtitleParts(t.subtitle)) words << lumora::testing::wordsOf(QString::fromStdString(part));
  if (titles)
    for (const auto& h : t.headers) words << lumora::testing::wordsOf(QString::fromStdString(h));
  for (int r : rows)
    for (const auto& cell : t.rows[static_cast<size_t>(r)]) words << lumora::testing::wordsOf(QString::fromStdString(cell));
  return words;
}

// Reads the PDF back and compares it page by page with the layout that produced it. Comparing the
// full word lists in order catches a cell that is missing, doubled, cut or on the wrong page. A
// wrong page count leaves this helper alone; the calling test goes on.
void expectPages(const QString& path, const ReportTable& t, const reports::PdfTableLayout& layout) {
  const QStringList pages = lumora::testing::pdfPages(path);
  ASSERT_EQ(pages.size(), static_cast<int>(layout.pages().size()));
  for (int p = 0; p < pages.size(); ++p) {
    std::vector<int> rows;
    bool titles = false;
    for (const auto& placed : layout.pages()[static_cast<size_t>(p)]) {
      // A negative row number stands for the line of column titles, not for a row of the table.
      if (placed.row < 0) titles = true;
      else rows.push_back(placed.row);
    }
    EXPECT_EQ(lumora::testing::wordsOf(pages[p]), expectedWords(t, rows, titles)) << "page " << p + 1;
  }
}

TEST(ReportPdf, BothOrientationsPrintEveryCellWholeUnderTheHeaderOfEachPage) {
  lumora::testing::AppFixture app;
  const ReportTable ledger = ledgerTable(90);
  for (const char* orientation : {"Portait", "Landscape"}) {
    SCOPED_TRACE(orientation);
    ReportPdf pdf = generateReportPdf(ledger, orientation);
    // The poppler tools read from a path, so the bytes are first put into a file.
    lumora::testing::PdfFile file(pdf.bytes);
    const bool portrait = std::string(orientation) == "Portait";
    EXPECT_EQ(lumora::testing::pdfInfo(file.path(), "Page size"),
              portrait ? "595 x 842 pts (A4)" : "842 x 595 pts (A4)");
    // Ninety rows have to run over several pages, or the repeated headers would go untested.
    EXPECT_GT(pdf.layout->pages().size(), 1u);
    // Landscape has room for larger type: 12 against 8 in portrait.
    EXPECT_EQ(pdf.layout->fontSize(), portrait ? 8 : 12);
    expectPages(file.path(), ledger, *pdf.layout);
    const QString png = lumora::testing::testOutput(QString("report_pdf_") + orientation);
    // Draws the first page at 60 dots per inch, for looking at by eye; the test does not compare
    // the picture.
    lumora::testing::runTool("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", file.path(), png});
  }
  // The material report's eleven columns: no number is broken, both ways.
  ReportTable bahan{"Laporan Transaksi Stok Bahan", "Dari Tanggal 01/03/2024 - 07/03/2024, Semua Jenis Pembayaran",
                    {"No", "Nama Bahan", "Dalam Satuan", "Stok", "Stok Satuan", "Stok Masuk", "Stok Masuk Satuan",
                     "Stok Keluar", "Stok Keluar Satuan", "Sisa Stok", "Sisa Stok Satuan"},
                    {},
                    {"S", "L", "L", "M", "L", "M", "L", "M", "L", "M", "L"}};
  for (int i = 1; i <= 25; ++i)
    bahan.rows.push_back({std::to_string(i), "Tepung Terigu Protein Tinggi", "1 Bks Isi 1,000 Gram", "1,253 Bks",
                          "1,252,500 Gram", "3 Bks", "3,000 Gram", "-2 Bks", "-1,500 Gram", "1,254 Bks", "1,254,000 Gram"});
  for (const char* orientation : {"Portait", "Landscape"}) {
    SCOPED_TRACE(orientation);
    ReportPdf pdf = generateReportPdf(bahan, orientation);
    // No word was wider than its column, so none had to be split. The page comparison below
    // depends on this, as a split number would read back as two words.
    EXPECT_FALSE(pdf.layout->wordsBreak());
    lumora::testing::PdfFile file(pdf.bytes);
    expectPages(file.path(), bahan, *pdf.layout);
    const QString png = lumora::testing::testOutput(QString("report_pdf_bahan_") + orientation);
    lumora::testing::runTool("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", file.path(), png});
  }
  // An empty table prints its column titles alone.
  ReportTable empty = ledgerTable(0);
  empty.rows.clear();
  ReportPdf pdf = generateReportPdf(empty, "Portait");
  lumora::testing::PdfFile file(pdf.bytes);
  expectPages(file.path(), empty, *pdf.layout);
}

// Prints to a PDF file instead of a printer, or answers that none is installed.
struct FilePrintGate : ReportPrintGate {
  QString path;
  bool installed = true;
  // Counts the times the print dialog was asked for, so a test can tell a refused print from one
  // that went through.
  int asked = 0;
  bool available() override { return installed; }
  // Stands in for the user's choice: the printer is turned to a PDF file at path, and true means
  // go ahead. The path has to be set before the print button is clicked.
  bool choose(QPrinter& printer, QWidget*) override {
    ++asked;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
  }
};

TEST(ReportPdf, ThePreviewPrintsAndSharesTheSamePages) {
  ShellWindow w;
  w.show(new QWidget);
  lumora::testing::TempDir dir;
  FilePrintGate gate;
  gate.path = QString::fromStdString((dir.path() / "cetak.pdf").string());
  // The page reaches the gate through this pointer to a local object, so it is set back to null at
  // the end of the test, before the gate goes out of scope. The same holds for the share sheet.
  setReportPrintGate(&gate);
  RecordingShareSheet sheet;
  setShareSheet(&sheet);
  const ReportTable ledger = ledgerTable(60);
  auto* page = new CetakPDF(w.context(), ledger, "Landscape");
  w.root->navigator()->push(page);
  QSignalSpy loaded(page, &CetakPDF::loaded);
  // The spy is made straight after the push, with no check of ready(), so loading has to end in
  // the event loop and not within the push.
  ASSERT_TRUE(loaded.wait(20000));
  EXPECT_GT(page->pageCount(), 1);
  EXPECT_TRUE(page->findChild<QWidget*>("printButton")->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return lumora::testing::showsInk(page->view()); }, 10000));
  EXPECT_TRUE(w.grab("report_pdf_preview.png"));

  gate.installed = false;
  QTest::mouseClick(page->findChild<QPushButton*>("printButton"), Qt::LeftButton);
  EXPECT_EQ(w.lastToast(), "Printer Tidak Ditemukan");
  // With no printer installed the dialog must not come up at all; the toast is the whole answer.
  EXPECT_EQ(gate.asked, 0);
  gate.installed = true;
  QTest::mouseClick(page->findChild<QPushButton*>("printButton"), Qt::LeftButton);
  EXPECT_EQ(gate.asked, 1);
  EXPECT_EQ(lumora::testing::pdfInfo(gate.path, "Title"), "Document");
  EXPECT_EQ(lumora::testing::pdfInfo(gate.path, "Page size"), "842 x 595 pts (A4)");
  lumora::testing::PdfFile shown(page->bytes());
  // The text is compared and not the bytes, since two PDF files with the same pages can differ in
  // their inner data.
  EXPECT_EQ(lumora::testing::pdfText(gate.path), lumora::testing::pdfText(shown.path()));

  QTest::mouseClick(page->findChild<QPushButton*>("shareButton"), Qt::LeftButton);
  ASSERT_EQ(sheet.requests.size(), 1u);
  ASSERT_EQ(sheet.requests[0].files.size(), 1);
  EXPECT_TRUE(sheet.requests[0].files[0].endsWith("/document.pdf"));
  // Read from the contents the sheet recorded during the call, because the file itself is gone by
  // now.
  lumora::testing::PdfFile sharedFile(sheet.requests[0].contents.value(0));
  EXPECT_EQ(lumora::testing::pdfText(sharedFile.path()), lumora::testing::pdfText(shown.path()));
  EXPECT_FALSE(QFileInfo::exists(sheet.requests[0].files[0]));  // removed once the sheet was done
  setShareSheet(nullptr);
  setReportPrintGate(nullptr);
}

// A sheet that keeps the files until the test says it is done with them.
struct HeldShareSheet final : ShareSheet {
  QStringList files;
  // Kept so that the test decides when sharing ends; the shared file has to stay until this is
  // called.
  std::function<void()> done;
  void share(QWidget*, const QStringList& f, const QString&, const QString&, std::function<void()> d) override {
    files = f;
    done = std::move(d);
  }
};

CetakPDF* openPdf(ShellWindow& w, const ReportTable& t, const std::string& orientation) {
  // As a report filter pushes it: a page over the filter's dialog.
  auto* filter = new QWidget;
  filter->setObjectName("filterCard");
  filter->setFixedSize(400, 300);
  w.root->dialogs()->open(filter, true);
  auto* page = new CetakPDF(w.context(), t, orientation);
  pushReportPage(filter, page);
  QSignalSpy loaded(page, &CetakPDF::loaded);
  EXPECT_TRUE(page->ready() || loaded.wait(20000));
  return page;
}

// Print without a printer says so over the PDF page, while the page stays open; the shared file lies
// in a folder of the user's alone and is gone once the sheet is done with it.
TEST(ReportPdf, PrintWithoutAPrinterIsToldOverThePageAndTheSharedFileStaysPrivate) {
  ShellWindow w("10002", {1024, 600});
  w.show(new QWidget);
  FilePrintGate gate;
  gate.installed = false;
  setReportPrintGate(&gate);
  CetakPDF* page = openPdf(w, ledgerTable(3), "Portait");
  ASSERT_EQ(w.dialog(), page);
  QTest::mouseClick(page->findChild<QPushButton*>("printButton"), Qt::LeftButton);
  // Gives the toast a moment to be placed before its position is measured.
  QTest::qWait(30);
  auto* toast = w.root->findChild<QFrame*>("toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->isVisible());
  EXPECT_EQ(toast->findChild<QLabel*>("toastText")->text(), "Printer Tidak Ditemukan");
  // Both rectangles are brought into the window's coordinates, as the toast and the page may have
  // different parents. The toast must lie wholly within the page, where the user is looking.
  EXPECT_TRUE(QRect(page->mapTo(w.root.get(), QPoint()), page->size())
                  .contains(QRect(toast->mapTo(w.root.get(), QPoint()), toast->size())));
  EXPECT_TRUE(w.grab("report_pdf_no_printer.png"));
  setReportPrintGate(nullptr);

  HeldShareSheet sheet;
  setShareSheet(&sheet);
  QTest::mouseClick(page->findChild<QPushButton*>("shareButton"), Qt::LeftButton);
  ASSERT_EQ(sheet.files.size(), 1);
  const QFileInfo file(sheet.files[0]);
  EXPECT_TRUE(file.exists());
  EXPECT_EQ(file.fileName(), "document.pdf");
  const QFileInfo folder(file.absolutePath());
  // Masks out the owner's bits and requires the remaining ones, for group and others, to be zero.
  EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
  ASSERT_TRUE(sheet.done);
  // Ends the sharing as a real sheet would; the file and its folder must both be removed by this
  // call.
  sheet.done();
  sheet.done = nullptr;
  // Asks the disk anew by path, because the QFileInfo objects above may still hold what they read
  // before the removal.
  EXPECT_FALSE(QFileInfo::exists(file.absoluteFilePath()));
  EXPECT_FALSE(QFileInfo::exists(folder.absoluteFilePath()));
  setShareSheet(nullptr);
}

// The text layer holds the words as typed: no ligature stands for "fi" or "ff".
TEST(ReportPdf, TheTextReadsAsTyped) {
  // The sample words hold "fi" and "ff", the pairs a font would join. A joined glyph could read
  // back as one character, and the word would not be found.
  ReportTable t{"Laporan Profit Produk", "Dari Tanggal 01/03/2024 - 07/03/2024, Semua", {"No", "Nama", "Total Profit"}, {}, {"S", "L", "M"}};
  t.rows.push_back({"1", "Kopi affogato fiskal", "Rp5.000"});
  for (const char* orientation : {"Portait", "Landscape"}) {
    lumora::testing::PdfFile file(generateReportPdf(t, orientation).bytes);
    const QStringList words = lumora::testing::wordsOf(lumora::testing::pdfText(file.path()));
    for (const char* word : {"Profit", "affogato", "fiskal"}) EXPECT_TRUE(words.contains(word)) << word << " " << orientation;
  }
}

// One name of 10,000 characters (from the server or another till) in the cashier ledger: read back,
// every row's total stands whole on one line, in both orientations, with or without blanks in the name.
TEST(ReportPdf, ALongNameLeavesEveryTotalWholeOnOneLine) {
  std::string spaced;
  while (spaced.size() < 10000) spaced += "Kopi ";
  // "Kopi " has five characters, so 2,000 of them make exactly 10,000; the resize holds that
  // length should the word be changed.
  spaced.resize(10000);
  for (const std::string& name : {std::string(10000, 'N'), spaced})
    for (const char* orientation : {"Portait", "Landscape"}) {
      SCOPED_TRACE(orientation);
      ReportTable t{"Semua Status Transaksi", "Dari Tanggal 01/03/2024 - 07/03/2024, Semua Jenis Pembayaran",
                    reports::kasirLedgerHeaders(), {}, reports::kasirLedgerWidths()};
      QStringList totals;
      // The second row alone gets the long name, so there are ordinary rows before and after it
      // that it could push out of place.
      for (int i = 1; i <= 6; ++i) {
        const std::string total = "Rp" + std::to_string(1000 + i) + ".500";
        totals << QString::fromStdString(total);
        t.rows.push_back({std::to_string(i), "Penjualan Produk  " + (i == 2 ? name : "Sabun " + std::to_string(i)),
                          "TUNAI", "1 x " + total, "02/03/2024 10:15", total, "Tersimpan", "Budi", "Pagi"});
      }
      totals << "Rp6.021.000";
      t.rows.push_back({"", "JUMLAH TOTAL KESELURUHAN", "", "6 x Rp6.021.000", "", "Rp6.021.000", "", "", ""});
      lumora::testing::PdfFile file(generateReportPdf(t, orientation).bytes);
      // The pattern wants the amount between blanks or line ends and takes its dots literally, so
      // a fragment or a longer number does not count as a match.
      const QStringList lines = lumora::testing::pdfText(file.path()).split('\n');
      for (const QString& total : totals)
        EXPECT_FALSE(lines.filter(QRegularExpression("(^|\\s)" + QRegularExpression::escape(total) + "($|\\s)")).isEmpty())
            << total.toStdString();
    }
}

// The desktop's printers and dialog come from the print module, built with the program: each of its
// functions is found (a missing one would leave the program with no printer at all).
TEST(ReportPdf, ThePrintModuleIsFound) {
  // The functions are looked up by name at run time, so a renamed one would still compile and show
  // up as null here.
  for (const char* name : {"lumora_printers_available", "lumora_print_dialog", "lumora_print_report"})
    EXPECT_NE(modules::function("print", name), nullptr) << name;
}

}  // namespace
}  // namespace lumora::app
