/*
 * Supplies pictures from the network and from the program's resources. A network request is
 * answered from memory, from the set of known-missing addresses or by the fetcher, and in each
 * case the callback is posted to run later. Requests for an address already being fetched join its
 * list of waiters, so one download serves them all. Downloaded bytes are decoded on a pool thread
 * and come back to this object's thread before the shared tables are touched.
 */
#include "app/common/image_service.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QDir>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QStandardPaths>
#include <QTimer>

#include "app/common/assets.h"
#include "app/common/modules.h"

namespace lumora::app {

// Found again by the object name the constructor sets, so that name must not change. The
// application object must exist before the first call.
ImageService& ImageService::instance() {
  QObject* app = QCoreApplication::instance();
  auto* found = app->findChild<ImageService*>("imageService", Qt::FindDirectChildrenOnly);
  return found ? *found : *new ImageService(app);
}

ImageService::ImageService(QObject* parent) : QObject(parent) {
  setObjectName("imageService");
  setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/images");
  // The limit is 65536 KiB, that is 64 MiB; costs passed to insert must be in the same unit.
  memory_.setMaxCost(64 * 1024);  // in KiB of decoded pixels
}

void ImageService::setCacheDirectory(const QString& dir) {
  QDir().mkpath(dir);
  cacheDir_ = dir;
  // Before the fetcher exists the path is just remembered, and fetcher() hands it over on
  // creation.
  if (fetcher_) fetcher_->setCacheDirectory(dir);
}

QString ImageService::cacheDirectory() const {
  QString dir = QDir(cacheDir_).absolutePath();
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

PictureFetcher* ImageService::fetcher() {
  // The flag also remembers a failed attempt, so a null fetcher is not asked for again.
  if (!fetcherTried_) {
    fetcherTried_ = true;
    fetcher_ = modules::pictureFetcher(this);
    if (fetcher_) fetcher_->setCacheDirectory(cacheDir_);
  }
  return fetcher_;
}

void ImageService::dropConnections() {
  if (fetcher_) fetcher_->dropConnections();
}

QImage ImageService::cached(const QUrl& url) const {
  const QImage* img = memory_.object(url);
  // A copy that shares the pixels, so it stays valid after the cache drops its entry.
  return img ? *img : QImage();
}

QImage ImageService::resource(const QString& path) {
  auto it = resources_.constFind(path);
  if (it != resources_.constEnd()) return *it;
  initAssets();
  QImage img(path);
  // A picture that failed to load is stored as a null image too, and is not tried again.
  resources_.insert(path, img);
  return img;
}

void ImageService::fetch(const QUrl& url, QObject* receiver, std::function<void(const QImage&)> done) {
  QPointer<QObject> guard(receiver);
  // Even an immediate answer is delayed by a zero timer, so done never runs inside fetch and the
  // caller can finish setting up. The receiver is checked when the timer fires; a null receiver
  // gets no call.
  auto later = [this, guard, done = std::move(done)](const QImage& img) {
    QTimer::singleShot(0, this, [guard, done, img] {
      if (guard) done(img);
    });
  };
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
    later(QImage());
    return;
  }
  if (const QImage* img = memory_.object(url)) {
    later(*img);
    return;
  }
  if (missing_.contains(url)) {
    later(QImage());
    return;
  }
  PictureFetcher* from = fetcher();
  if (!from) {
    later(QImage());
    return;
  }
  // Must be read before the next line, which creates the entry. The waiter is added before get, so
  // an early answer finds it.
  bool running = waiters_.contains(url);
  waiters_[url].push_back({guard, [later](const QImage& img) { later(img); }});
  if (running) return;
  from->get(url, kMaxBytes,
            [this, url](const PictureFetcher::Answer& a) { finished(url, a.ok, a.answered, a.bytes); });
}

namespace {

// Upright as the picture's stored orientation says (camera pictures are often stored turned).
QImage decoded(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  return reader.read();
}

}  // namespace

void ImageService::finished(const QUrl& url, bool ok, bool answered, const QByteArray& bytes) {
  if (!ok) return decodedAs(url, answered, QImage());
  // Decoded on a pool thread: a page of new pictures would otherwise hold the window up.
  auto* watcher = new QFutureWatcher<QImage>(this);
  // Connected before setFuture so that the end of a very quick decode is not missed.
  connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, url, answered] {
    watcher->deleteLater();
    decodedAs(url, answered, watcher->result());
  });
  watcher->setFuture(QtConcurrent::run(decoded, bytes));
}

void ImageService::decodedAs(const QUrl& url, bool answered, const QImage& img) {
  if (!img.isNull()) {
    // Cost in KiB, at least 1: 1000 x 1000 pixels at 4 bytes give 3906. A picture above the whole
    // limit is delivered but not kept.
    qsizetype kib = std::max<qsizetype>(1, img.sizeInBytes() / 1024);
    if (kib <= memory_.maxCost()) memory_.insert(url, new QImage(img), kib);
  } else if (answered) {
    // The host has no picture there: not asked again on every redraw. A host that did not answer
    // (no network) is asked again next time.
    missing_.insert(url);
  }
  deliver(url, img);
}

void ImageService::deliver(const QUrl& url, const QImage& image) {
  // The list is removed before the callbacks run, so a later request for the same address starts
  // afresh.
  const QList<Waiter> waiting = waiters_.take(url);
  for (const Waiter& w : waiting)
    if (w.receiver) w.done(image);
}

}  // namespace lumora::app
