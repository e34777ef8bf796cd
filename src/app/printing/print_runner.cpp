/*
 * Runs a printout in stages that hand over by callback: pictures are gathered, the caller's build
 * turns them into bytes, and a worker thread sends the job. Context is touched on the interface
 * thread alone; workers get copies of what they need. The receiver is held in a QPointer and
 * tested before a callback goes on, so a closed screen drops the rest. Testing the selected
 * printer takes the same route to a worker and back.
 */
#include "app/printing/print_runner.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include "app/common/image_service.h"
#include "app/common/assets.h"
#include "app/common/images.h"
#include "app/common/guard.h"
#include "common/context.h"
#include "common/log.h"
#include "printing/printer_settings.h"

namespace lumora::app {
namespace {

// Runs work on the application's worker threads; then runs back on the interface thread while
// receiver lives. The work must touch no shared state.
template <typename R>
void offThread(QObject* receiver, std::function<R()> work, std::function<void(const R&)> then) {
  QPointer<QObject> guard(receiver);
  QThreadPool::globalInstance()->start([guard, work = std::move(work), then = std::move(then)] {
    R result = work();
    // Posted to the application object, which outlives the screens, instead of to receiver, which
    // may be deleted while work runs. The guard is tested after the hop, on the interface thread,
    // so receiver cannot vanish between test and call.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, then, result] {
          if (guard && then) then(result);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace

printing::GreyImage toGrey(const QImage& image) {
  printing::GreyImage out;
  // A null picture gives the default GreyImage, before a painter is opened on an image without
  // pixels.
  if (image.isNull()) return out;
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    // The inner block ends the painter before flat is read by the conversion.
    QPainter p(&flat);
    p.drawImage(0, 0, image);
  }
  const QImage grey = flat.convertToFormat(QImage::Format_Grayscale8);
  out.width = grey.width();
  out.height = grey.height();
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Copied row by row because QImage pads its lines to 4 bytes while pixels is packed: at width
    // 10 a line takes 12 bytes, yet row 2 starts at index 20.
    const uchar* line = grey.constScanLine(y);
    std::copy(line, line + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  return out;
}

void loadPrintPictures(Context& ctx, QObject* receiver, std::function<void(std::shared_ptr<PrintPictures>)> done) {
  auto pictures = std::make_shared<PrintPictures>();
  initAssets();
  QImage name(assetPath("assets/images/logonama.png"));
  if (!name.isNull()) pictures->nameLogo = toGrey(name);
  QPointer<QObject> guard(receiver);
  const bool wantLogo = ctx.akun.nota_logo && !ctx.akun.icon_toko.empty();
  if (!wantLogo) {
    // Answers through the event loop, so done does not run before this function has returned.
    QTimer::singleShot(0, receiver, [pictures, done] { done(pictures); });
    return;
  }
  // The first of the picture and the time limit decides; the other finds the work done.
  auto pending = std::make_shared<bool>(true);
  auto finish = [guard, pictures, done, pending](const QImage& logo) {
    // The flag is shared by both copies of finish, so done runs once. A logo arriving after the
    // time limit is dropped and does not alter pictures already handed out.
    if (!*pending || !guard) return;
    *pending = false;
    if (!logo.isNull()) pictures->logo = toGrey(logo);
    done(pictures);
  };
  const QUrl url(QString::fromStdString(ctx.options().imageHost + ctx.akun.icon_toko));
  ImageService::instance().fetch(url, receiver, finish);
  QTimer::singleShot(kLogoWaitMs, receiver, [finish] { finish(QImage()); });
}

void printEscPos(Context& ctx, QObject* receiver, printing::Bytes bytes, PrintDone done) {
  QPointer<QObject> guard(receiver);
  auto report = [&ctx, guard, done](const printing::PrintResult& r) {
    if (!guard) return;
    if (!r.ok) ctx.ui().toastWarning(r.message);
    if (done) done(r);
  };
  // The job is made here, on the interface thread, so the worker does not read ctx.printer while
  // the user changes it.
  std::optional<printing::PrintJob> job = printing::printJob(ctx.printer, std::move(bytes));
  if (!job) {
    QTimer::singleShot(0, receiver, [report] { report({false, printing::kPrinterBelumDipilih}); });
    return;
  }
  offThread<printing::PrintResult>(
      receiver, [job = std::move(*job)] { return printing::sendPrintJob(job); }, report);
}

void runPrintout(Context& ctx, QObject* receiver, BuildPrintout build, PrintDone done) {
  QPointer<QObject> guard(receiver);
  loadPrintPictures(ctx, receiver, [&ctx, guard, build = std::move(build), done](std::shared_ptr<PrintPictures> p) {
    if (!guard) return;
    std::optional<printing::Bytes> bytes;
    try {
      // view() holds bare pointers into p, which lives until this callback ends; build must put
      // what it needs into the bytes.
      bytes = build(p->view());
    } catch (const std::exception& e) {
      logLine(std::string("printout not built: ") + errorText(e));
      ctx.ui().toastWarning("Terjadi Kesalahan");
    }
    // Reached both when build threw, with the warning shown above, and when it gave nothing. The
    // empty message keeps done from having a second text to show.
    if (!bytes) {
      if (done) done({false, ""});
      return;
    }
    printEscPos(ctx, guard, std::move(*bytes), done);
  });
}

void connectPrinter(Context& ctx, QObject* receiver, std::function<void()> refresh) {
  // The printer counts as disconnected until the answer comes. With none selected the function
  // ends here and refresh does not run.
  ctx.printer.connected = false;
  if (!ctx.printer.selected) return;
  const printing::BluetoothPrinter printer = *ctx.printer.selected;
  const std::string port = ctx.printer.port;
  offThread<printing::PrintResult>(
      receiver, [printer, port] { return printing::probePrinter(printer, port); },
      [&ctx, printer, refresh](const printing::PrintResult& r) {
        // An answer about a printer no longer selected changes nothing.
        if (ctx.printer.selected == printer) {
          ctx.printer.connected = r.ok;
          if (!r.ok) ctx.ui().toastWarning(r.message);
          // A printer connected here is the one a restart prints on.
          guarded(ctx, "printer choice", [&] { printing::storePrinter(ctx); });
        }
        // Runs for an outdated answer too, so a caller waiting on it can end its busy state.
        if (refresh) refresh();
      });
}

}  // namespace lumora::app
