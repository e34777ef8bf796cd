// The print module: the system's printers and print dialog through QtPrintSupport, loaded the first
// time a report is printed.
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/reports/cetak_pdf.h"

namespace {
constexpr char kDocName[] = "Document";
}  // namespace

extern "C" Q_DECL_EXPORT bool lumora_printers_available() { return !QPrinterInfo::availablePrinters().isEmpty(); }

extern "C" Q_DECL_EXPORT bool lumora_print_dialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(kDocName);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  return dialog.exec() == QDialog::Accepted;
}

// The laid-out report to the printer gate chooses: 1 printed, 0 not chosen, -1 the printer would not start.
extern "C" Q_DECL_EXPORT int lumora_print_report(const lumora::reports::PdfTableLayout& layout,
                                                 lumora::app::ReportPrintGate& gate, QWidget* parent) {
  using lumora::app::reportPageLayout;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(kDocName);
  printer.setPageLayout(reportPageLayout(layout.page()));
  printer.setFullPage(true);
  if (!gate.choose(printer, parent)) return 0;
  // The pages are painted as the document's: A4 in its orientation, 1 unit = 1 point.
  printer.setResolution(72);
  printer.setFullPage(true);
  printer.setPageLayout(reportPageLayout(layout.page()));
  QPainter painter;
  if (!painter.begin(&printer)) return -1;
  lumora::app::paintReport(painter, printer, layout);
  painter.end();
  return 1;
}
