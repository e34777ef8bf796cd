#pragma once
// CetakPDF: a report's table as an A4 PDF, shown in the preview with its two actions, print and
// share. The document is laid out and written off the interface thread; the preview waits for it.
#include <QByteArray>
#include <QPageLayout>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "reports/pdf_layout.h"
#include "reports/report_table.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace lumora {
class Context;
}

namespace lumora::app {

// The document's font at a size in points.
QFont reportFont(double size, bool bold);
// The measures of reportFont on a paint device of 72 dots per inch (1 unit = 1 point).
reports::TextMeasure reportMeasure(QPaintDevice* device);

// The page of a report's document and of its printout: A4 in the page's orientation, no margins.
QPageLayout reportPageLayout(const reports::PdfPage& page);

// Paints the laid-out report on device, one page after the other (device at 72 dots per inch).
void paintReport(QPainter& painter, QPagedPaintDevice& device, const reports::PdfTableLayout& layout);

// The written document and the layout it was painted from.
struct ReportPdf {
  QByteArray bytes;
  std::shared_ptr<reports::PdfTableLayout> layout;
};
// _generatePdf: lays the table out on A4 by the orientation word and writes the PDF; safe off the
// interface thread.
ReportPdf generateReportPdf(const reports::ReportTable& table, const std::string& orientation);

// The way to a printer: whether one is installed, and the system dialog that chooses it (the print
// module's; without it, no printer). Tests install one that prints to a file.
class ReportPrintGate {
 public:
  virtual ~ReportPrintGate() = default;
  virtual bool available() = 0;
  // Shows the print dialog for printer; true when the user chose to print.
  virtual bool choose(QPrinter& printer, QWidget* parent) = 0;
};
class DesktopPrintGate final : public ReportPrintGate {
 public:
  bool available() override;
  bool choose(QPrinter& printer, QWidget* parent) override;
};
ReportPrintGate& reportPrintGate();
void setReportPrintGate(ReportPrintGate* gate);

class CetakPDF : public QWidget {
  Q_OBJECT
 public:
  CetakPDF(Context& ctx, const reports::ReportTable& table, const std::string& orientation, QWidget* parent = nullptr);
  ~CetakPDF() override;

  bool ready() const { return loaded_; }
  QByteArray bytes() const { return pdf_.bytes; }
  // The preview (a view of the PDF module), once the document is written.
  QWidget* view() const { return view_; }
  // The pages the preview shows.
  int pageCount() const { return pages_; }
  // The print action: "Printer Tidak Ditemukan" without a printer; else the dialog, then the pages.
  void print();
  // The share action: the document as "document.pdf" to the share sheet.
  void share();

 signals:
  // The preview shows the document.
  void loaded();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void showDocument(ReportPdf pdf);
  Context& ctx_;
  std::string orientation_;
  ReportPdf pdf_;
  QWidget* body_ = nullptr;
  QWidget* progress_ = nullptr;
  QWidget* view_ = nullptr;
  int pages_ = 0;
  bool loaded_ = false;
};

}  // namespace lumora::app
