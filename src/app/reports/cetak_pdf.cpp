/*
 * Lays out a report table as an A4 PDF in memory and shows it on a page with print and share
 * buttons. The page's constructor starts generateReportPdf on a worker thread; when that ends,
 * showDocument keeps the bytes and the layout and opens the preview. Sharing writes the kept bytes
 * to a temporary file, while printing hands the kept layout to the print module. Measuring and
 * drawing both take their fonts from reportFont, so the lines broken by the layout have the widths
 * that paintReport draws.
 */
#include "app/reports/cetak_pdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <array>
#include <map>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/installed.h"
#include "app/common/modules.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/share_sheet.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "common/log.h"

namespace lumora::app {
namespace {

using GateHolder = Installed<ReportPrintGate, DesktopPrintGate>;
GateHolder& gateHolder() { return GateHolder::of("reportPrintGate"); }

constexpr char kDocName[] = "Document";

}  // namespace

// The sheet is A4 whatever the numbers in page are; they only choose the orientation, and equal
// sides give portrait. The margins are zero because paintReport places everything from the sheet's
// edge and applies page.margin itself.
QPageLayout reportPageLayout(const reports::PdfPage& page) {
  return QPageLayout(QPageSize(QPageSize::A4),
                     page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

QFont reportFont(double size, bool bold) {
  QFont f("DejaVu Sans");
  f.setPointSizeF(size);
  f.setBold(bold);
  // Without hinting the glyph widths are not rounded to a pixel grid, so they stay in proportion
  // to the size.
  f.setHintingPreference(QFont::PreferNoHinting);
  // ReportMetrics adds up the widths of single characters, which kerning between neighbours would
  // falsify.
  f.setKerning(false);
  // No ligatures: the text layer then holds the words as typed ("Profit" is found by a search).
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

namespace {

// The measures of one size and weight. Shaping a text for its width costs as much as drawing it, and
// a report measures every cell and every line it tries. With kerning off, a text of plain ASCII is as
// wide as the sum of its characters' shaped widths (exact multiples of 1/64 point), unless the font
// joins some of them into a ligature (this font joins "fi", "ff", "ffl" and the like): each pair of
// neighbours is checked once, and a text with a pair that does not add up is shaped whole.
class ReportMetrics {
 public:
  // Both tables are filled before the probes run, since the probes already read and write them
  // through pairsAdd and plainSum. A width is never negative, so -1 can mark a character not
  // measured yet.
  ReportMetrics(const QFont& font, QPaintDevice* device) : metrics_(font, device) {
    advance_.fill(-1);
    for (auto& row : pair_) row.fill(kUnknown);
    // A ligature of three whose pairs add up would escape the pair check: then nothing is summed.
    for (const char* probe : {"...", "---", "www", "->>", "<<-", "<!--", "ffi", "ffl", "fft"})
      if (pairsAdd(probe) && shaped(probe) != plainSum(probe)) additive_ = false;
  }
  const QFontMetricsF& metrics() const { return metrics_; }
  // Text with a byte outside 0x20 to 0x7e is shaped whole; the same test keeps the indices into
  // the 128-entry tables in range. An empty text has no pairs and sums to 0.
  double width(std::string_view text) {
    bool plain = additive_;
    for (size_t i = 0; plain && i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      plain = c >= 0x20 && c <= 0x7e;
    }
    return plain && pairsAdd(text) ? plainSum(text) : shaped(text);
  }

 private:
  enum : unsigned char { kUnknown, kAdds, kJoins };

  double shaped(std::string_view text) const {
    return metrics_.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  // Plain ASCII only.
  double plainSum(std::string_view text) {
    double sum = 0;
    for (unsigned char c : text) {
      if (advance_[c] < 0) advance_[c] = shaped(std::string_view(reinterpret_cast<const char*>(&c), 1));
      sum += advance_[c];
    }
    return sum;
  }
  // Takes plain ASCII only, as the bytes index the table directly. For "Profit" it looks at P-r,
  // r-o, o-f, f-i and i-t; if f-i is known to join, it answers false and width shapes the whole
  // word. Each verdict is kept, so a pair seen again costs one lookup.
  bool pairsAdd(std::string_view text) {
    for (size_t i = 1; i < text.size(); ++i) {
      unsigned char& known = pair_[static_cast<unsigned char>(text[i - 1])][static_cast<unsigned char>(text[i])];
      if (known == kUnknown) {
        const std::string_view two = text.substr(i - 1, 2);
        known = shaped(two) == plainSum(two) ? kAdds : kJoins;
      }
      if (known == kJoins) return false;
    }
    return true;
  }

  QFontMetricsF metrics_;
  std::array<double, 128> advance_;
  std::array<std::array<unsigned char, 128>, 128> pair_;
  // Decided once in the constructor; when false, width shapes every text whole.
  bool additive_ = true;
};

}  // namespace

// The callbacks share ownership of the cache, but the cache holds only a bare pointer to the
// device, which must still exist whenever a callback runs. A lookup may add to the map without a
// lock, so the callbacks are not for use from several threads at once.
reports::TextMeasure reportMeasure(QPaintDevice* device) {
  // One metrics object per size and weight, shared by the two callbacks.
  struct Cache {
    QPaintDevice* device;
    std::map<std::pair<double, bool>, ReportMetrics> metrics;
    // The metrics are built in place on the first request for a size and weight. The reference
    // stays valid while others are added, because a std::map does not move its elements.
    ReportMetrics& of(double size, bool bold) {
      auto key = std::make_pair(size, bold);
      auto it = metrics.find(key);
      if (it == metrics.end())
        it = metrics.emplace(std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(reportFont(size, bold), device))
                 .first;
      return it->second;
    }
  };
  auto cache = std::make_shared<Cache>(Cache{device, {}});
  reports::TextMeasure m;
  m.width = [cache](std::string_view text, double size, bool bold) { return cache->of(size, bold).width(text); };
  // The line height comes from the regular weight, and bold lines are spaced by it too.
  m.lineHeight = [cache](double size) { return cache->of(size, false).metrics().lineSpacing(); };
  return m;
}

// The painter must already be active on device. The positions come from the layout unscaled, so
// the device's unit has to be the one the layout was measured in.
void paintReport(QPainter& p, QPagedPaintDevice& device, const reports::PdfTableLayout& layout) {
  const auto& page = layout.page();
  const QFont title = reportFont(layout.titleSize(), false), normal = reportFont(layout.fontSize(), false),
              bold = reportFont(layout.fontSize(), true);
  const QFontMetricsF titleMetrics(title, &device), normalMetrics(normal, &device), boldMetrics(bold, &device);
  const double line = layout.lineHeight();
  const auto& widths = layout.columnWidths();
  p.setPen(QPen(Qt::black, 0.6));
  // The header block: the title, then four subtitle lines (empty ones keep their place), centred; the
  // same on every page, so elided and placed once.
  std::vector<std::pair<QString, QPointF>> headerAt;
  {
    double y = page.margin;
    const auto& header = layout.headerLines();
    for (size_t i = 0; i < header.size(); ++i) {
      const QFontMetricsF& m = i == 0 ? titleMetrics : normalMetrics;
      const QString text = m.elidedText(QString::fromStdString(header[i]), Qt::ElideRight, page.width - 2 * page.margin);
      headerAt.emplace_back(text, QPointF((page.width - m.horizontalAdvance(text)) / 2, y + m.ascent()));
      y += i == 0 ? m.lineSpacing() : line;
    }
  }
  const auto& pages = layout.pages();
  for (size_t n = 0; n < pages.size(); ++n) {
    // A paged device begins with its first page open, so a new one is started only between pages;
    // doing it for the first as well would leave a blank sheet in front.
    if (n > 0) device.newPage();
    for (size_t i = 0; i < headerAt.size(); ++i) {
      p.setFont(i == 0 ? title : normal);
      p.drawText(headerAt[i].second, headerAt[i].first);
    }
    const double top = layout.tableTop();
    for (const auto& placed : pages[n]) {
      // A negative row stands for the column titles, drawn bold and centred; other rows are
      // regular and start at the cell's left padding.
      const bool titles = placed.row < 0;
      const QFontMetricsF& m = titles ? boldMetrics : normalMetrics;
      p.setFont(titles ? bold : normal);
      double x = layout.tableLeft();
      for (size_t c = 0; c < widths.size(); ++c) {
        p.drawRect(QRectF(x, top + placed.y, widths[c], placed.height));
        const auto& lines = layout.cellLines(placed.row, c);
        const int last = std::min<int>(static_cast<int>(lines.size()), placed.firstLine + placed.lineCount);
        for (int l = placed.firstLine; l < last; ++l) {
          const QString text = QString::fromStdString(lines[static_cast<size_t>(l)]);
          // Counting from firstLine puts the first line shown at the top of the box, even when it
          // is not the first line of the cell.
          const double base = top + placed.y + reports::kCellPadding + m.ascent() + (l - placed.firstLine) * line;
          const double left = titles ? x + (widths[c] - m.horizontalAdvance(text)) / 2 : x + reports::kCellPadding;
          p.drawText(QPointF(left, base), text);
        }
        x += widths[c];
      }
    }
  }
}

// Runs on a worker thread, so it touches no widgets. The writer's resolution and page layout are
// set before the text is measured, because the measuring uses the writer as its device.
ReportPdf generateReportPdf(const reports::ReportTable& table, const std::string& orientation) {
  ReportPdf out;
  QBuffer buffer(&out.bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  // At 72 dots per inch one device unit is one point, so sizes in points can be drawn as they are.
  writer.setResolution(72);
  writer.setTitle(kDocName);
  writer.setCreator("Lumora");
  reports::PdfPage page = reports::pdfPageFor(orientation);
  writer.setPageLayout(reportPageLayout(page));
  // The page as the writer makes it (whole points).
  const QRectF full = writer.pageLayout().fullRectPoints();
  // The layout must use the size the writer really has, such as 595 by 842 for portrait A4, or
  // centring would be slightly off. The margin from pdfPageFor is kept.
  page.width = full.width();
  page.height = full.height();
  reports::ReportTable fitted = table;
  // Works on a copy, as the caller's table is const. Each row is fitted to the number of headers.
  for (auto& r : fitted.rows) r = reports::fittedRow(r, fitted.headers.size());
  out.layout = std::make_shared<reports::PdfTableLayout>(fitted, reports::pdfFontSize(orientation), page,
                                                         reportMeasure(&writer));
  QPainter painter(&writer);
  paintReport(painter, writer, *out.layout);
  // Ending the painter completes the PDF, so it has to come before the buffer is closed and the
  // bytes are used.
  painter.end();
  buffer.close();
  return out;
}

// The printers, the print dialog and the printing itself are the print module's: a start never prints.
bool DesktopPrintGate::available() {
  using Available = bool (*)();
  // The cast is unchecked: the alias must match the module function's real signature. A null
  // pointer counts as no printer.
  auto available = reinterpret_cast<Available>(modules::function("print", "lumora_printers_available"));
  return available && available();
}

bool DesktopPrintGate::choose(QPrinter& printer, QWidget* parent) {
  using Choose = bool (*)(QPrinter&, QWidget*);
  auto choose = reinterpret_cast<Choose>(modules::function("print", "lumora_print_dialog"));
  return choose && choose(printer, parent);
}

ReportPrintGate& reportPrintGate() { return gateHolder().get(); }
void setReportPrintGate(ReportPrintGate* gate) { gateHolder().installed = gate; }

// Builds the page with both buttons disabled and a progress indicator in the body, then starts the
// PDF. The worker gets its own copies of table and orientation, so the caller's may go away
// meanwhile.
CetakPDF::CetakPDF(Context& ctx, const reports::ReportTable& table, const std::string& orientation, QWidget* parent)
    : QWidget(parent), ctx_(ctx), orientation_(orientation) {
  setObjectName("CetakPDF");
  // A plain QWidget subclass needs this attribute to paint its style sheet background.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#CetakPDF { background: #f1f7fb; }");
  // Lets the page take the keyboard focus, which keyPressEvent needs to see Escape.
  setFocusPolicy(Qt::StrongFocus);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ColorBarr(ctx, QString::fromStdString(table.title)));
  // The action bar: print, then share.
  auto* actions = new QHBoxLayout;
  actions->setContentsMargins(20, 8, 20, 0);
  actions->addStretch(1);
  auto action = [&](const char* name, const char* icon, const QString& tip) {
    auto* b = new QPushButton;
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(44, 44);
    b->setEnabled(false);
    b->setStyleSheet("QPushButton { background: white; border: 1px solid #cfd6df; border-radius: 22px; }"
                     "QPushButton:focus { border: 2px solid #2196f3; } QPushButton:disabled { background: #eceff1; }");
    auto* l = new QHBoxLayout(b);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(shellIcon(icon, 24, QColor(0x33, 0x33, 0x33)), 0, Qt::AlignCenter);
    actions->addWidget(b);
    return b;
  };
  QPushButton* printButton = action("printButton", "print", "Print");
  QPushButton* shareButton = action("shareButton", "share", "Share");
  connect(printButton, &QPushButton::clicked, this, [this] { guarded(ctx_, "CetakPDF print", [&] { print(); }); });
  connect(shareButton, &QPushButton::clicked, this, [this] { guarded(ctx_, "CetakPDF share", [&] { share(); }); });
  col->addLayout(actions);
  body_ = new QWidget;
  body_->setObjectName("pdfBody");
  body_->setAttribute(Qt::WA_StyledBackground);
  body_->setStyleSheet("#pdfBody { background: #9e9e9e; }");
  auto* inner = new QVBoxLayout(body_);
  inner->setContentsMargins(0, 30, 0, 30);
  progress_ = new CircularProgress;
  inner->addWidget(progress_, 1, Qt::AlignCenter);
  auto* holder = new QVBoxLayout;
  holder->setContentsMargins(0, 8, 0, 0);
  holder->addWidget(body_, 1);
  col->addLayout(holder, 1);

  auto* watcher = new QFutureWatcher<ReportPdf>(this);
  // Connected before setFuture, so a job that ends quickly is not missed. The watcher belongs to
  // the page; if the page goes first, this handler does not run. An exception from the worker
  // comes out of result(), hence the call inside guarded. With no document kept, print and share
  // return at once.
  connect(watcher, &QFutureWatcher<ReportPdf>::finished, this, [this, watcher, printButton, shareButton] {
    watcher->deleteLater();
    guarded(ctx_, "CetakPDF", [&] { showDocument(watcher->result()); });
    printButton->setEnabled(true);
    shareButton->setEnabled(true);
  });
  watcher->setFuture(QtConcurrent::run([table, orientation] { return generateReportPdf(table, orientation); }));
}

CetakPDF::~CetakPDF() = default;

// The callback may come after the page is gone, so it holds a QPointer. It may also come before
// pdfPreview returns: view_ is then still null inside it, and loaded_ keeps the view from being
// hidden afterwards.
void CetakPDF::showDocument(ReportPdf pdf) {
  pdf_ = std::move(pdf);
  QPointer<CetakPDF> self(this);
  view_ = modules::pdfPreview(pdf_.bytes, [self](int pages) {
    // Once a page count has been accepted, further calls are ignored. A negative count means the
    // preview could not read the PDF.
    if (!self || self->loaded_) return;
    if (pages < 0) {
      logLine("report PDF not shown: the preview could not read it");
      self->ctx_.ui().toastWarning("Terjadi Kesalahan");
      return;
    }
    self->loaded_ = true;
    self->pages_ = pages;
    if (self->progress_) {
      self->progress_->hide();
      self->progress_->deleteLater();
      self->progress_ = nullptr;
    }
    if (self->view_) self->view_->show();
    emit self->loaded();
  }, body_);
  view_->setObjectName("pdfPreview");
  // Shown once the document is read; it waits under the progress indicator until then.
  if (!loaded_) view_->hide();
  static_cast<QVBoxLayout*>(body_->layout())->addWidget(view_, 1);
}

// Does nothing until a document is there. The print module gets the layout rather than the PDF
// bytes; a missing module function or a negative result shows the same warning as having no
// printer.
void CetakPDF::print() {
  if (!pdf_.layout) return;
  ReportPrintGate& gate = reportPrintGate();
  if (!gate.available()) {
    ctx_.ui().toastWarning(reports::kPrinterTidakDitemukan);
    return;
  }
  using PrintReport = int (*)(const reports::PdfTableLayout&, ReportPrintGate&, QWidget*);
  auto printReport = reinterpret_cast<PrintReport>(modules::function("print", "lumora_print_report"));
  if (!printReport || printReport(*pdf_.layout, gate, this) < 0) ctx_.ui().toastWarning(reports::kPrinterTidakDitemukan);
}

void CetakPDF::share() {
  if (pdf_.bytes.isEmpty()) return;
  // A folder of the user's alone (made 0700), removed with the file once the sheet is done with it.
  auto folder = std::make_shared<QTemporaryDir>(QDir::temp().filePath("lumora-laporan-XXXXXX"));
  const QString path = folder->isValid() ? folder->filePath("document.pdf") : QString();
  QSaveFile file(path);
  // An empty path is tested first, so no write is tried without a folder. A short write counts as
  // failure, and QSaveFile puts document.pdf in place only on commit, so no half-written file is
  // shared.
  if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf_.bytes) != pdf_.bytes.size() ||
      !file.commit()) {
    logLine("report PDF not written for sharing");
    ctx_.ui().toastWarning("Terjadi Kesalahan");
    return;
  }
  // The callback holds the folder, so the file outlives this method; resetting it removes both. On
  // the failure path above, the local pointer is the last owner and removes the folder on return.
  shareSheet().share(this, {path}, "document.pdf", "", [folder]() mutable { folder.reset(); });
}

// Escape closes the page; other keys go to the base class, which leaves them for the parent
// widget.
void CetakPDF::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    Finish(this);
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
