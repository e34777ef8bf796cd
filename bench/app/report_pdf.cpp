// A report PDF of 10,000 rows of 9 cells, landscape: the layout and the writing the PDF page does off the
// interface thread, beside a plain drawText pass of the same cells on the same kind of writer (the
// goal: within 2x of it). BM_ReportPdfWindow runs the page's worker while the interface thread keeps a
// 10 ms timer: the longest wait between its ticks shows the window still painting. It runs on the X
// display as the other screen benchmarks do (the PDF's fonts are the desktop's).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "app/reports/cetak_pdf.h"
#include "screen_bench.h"

namespace {

using namespace lumora;

const reports::ReportTable& table() {
  static const reports::ReportTable t = [] {
    reports::ReportTable t{"Laporan Penjualan", "Dari Tanggal 01/05/2026 - 31/05/2026, Semua Status Transaksi, Semua Jenis Pembayaran",
                           {"No", "Nama Transaksi", "Status", "keterangan", "Tanggal", "Total", "Status Transaksi", "Nama Kasir", "Shift"},
                           {},
                           {"S", "L", "K", "M", "M", "M", "M", "M", "M"}};
    for (int i = 1; i <= 10'000; ++i)
      t.rows.push_back({std::to_string(i), "Penjualan Produk  BRG" + std::to_string(i) + " / Barang " + std::to_string(i),
                        i % 3 ? "TUNAI" : "NON TUNAI", std::to_string(1 + i % 4) + " x Rp" + std::to_string(1 + i % 50) + ".000",
                        "12/05/2026 10:" + std::to_string(10 + i % 50), "Rp" + std::to_string(1 + i % 200) + ".000", "Tersimpan",
                        i % 2 ? "Dewi Lestari" : "Agus Santoso", i % 2 ? "Shift Pagi" : "Shift Sore"});
    return t;
  }();
  return t;
}

void BM_ReportPdf(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    auto pdf = app::generateReportPdf(table(), "Landscape");
    bytes = static_cast<size_t>(pdf.bytes.size());
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["pages"] = static_cast<double>(app::generateReportPdf(table(), "Landscape").layout->pages().size());
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The same cells in the same font and size on the same writer, one drawText each. It does less than the
// report: 40 rows a page give 250 pages where the report's wrapped two-line rows give 1,001, each with
// its five-line header, and it measures nothing, draws no cell lines and breaks no text into lines.
void BM_PlainDrawText(benchmark::State& state) {
  for (auto _ : state) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter p(&writer);
    p.setFont(app::reportFont(12, false));
    int row = 0;
    for (const auto& r : table().rows) {
      if (row == 40) {
        writer.newPage();
        row = 0;
      }
      double x = 56;
      for (const auto& cell : r) {
        p.drawText(QPointF(x, 80 + 12 * row), QString::fromStdString(cell));
        x += 80;
      }
      ++row;
    }
    p.end();
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_PlainDrawText)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ReportPdfWindow(benchmark::State& state) {
  double worst = 0;
  for (auto _ : state) {
    QFutureWatcher<app::ReportPdf> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<app::ReportPdf>::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QElapsedTimer since;
    since.start();
    QObject::connect(&tick, &QTimer::timeout, [&] {
      worst = std::max(worst, static_cast<double>(since.restart()));
    });
    tick.start(10);
    watcher.setFuture(QtConcurrent::run([] { return app::generateReportPdf(table(), "Landscape"); }));
    loop.exec();
    tick.stop();
  }
  state.counters["max_ui_gap_ms"] = worst;
}
BENCHMARK(BM_ReportPdfWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runOnX(argc, argv); }
