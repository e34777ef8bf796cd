#include "app/common/image_service.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTimer>

#include "app/common/assets.h"

namespace lumora::app {

ImageService& ImageService::instance() {
  QObject* app = QCoreApplication::instance();
  auto* found = app->findChild<ImageService*>("imageService", Qt::FindDirectChildrenOnly);
  return found ? *found : *new ImageService(app);
}

ImageService::ImageService(QObject* parent) : QObject(parent), nam_(new QNetworkAccessManager(this)) {
  setObjectName("imageService");
  disk_ = new QNetworkDiskCache(this);
  disk_->setMaximumCacheSize(200LL * 1024 * 1024);
  setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/images");
  nam_->setCache(disk_);
  memory_.setMaxCost(64 * 1024);  // in KiB of decoded pixels
}

void ImageService::setCacheDirectory(const QString& dir) {
  QDir().mkpath(dir);
  disk_->setCacheDirectory(dir);
}

QString ImageService::cacheDirectory() const { return disk_->cacheDirectory(); }

QImage ImageService::cached(const QUrl& url) const {
  const QImage* img = memory_.object(url);
  return img ? *img : QImage();
}

QImage ImageService::resource(const QString& path) {
  auto it = resources_.constFind(path);
  if (it != resources_.constEnd()) return *it;
  initAssets();
  QImage img(path);
  resources_.insert(path, img);
  return img;
}

void ImageService::fetch(const QUrl& url, QObject* receiver, std::function<void(const QImage&)> done) {
  QPointer<QObject> guard(receiver);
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
  bool running = waiters_.contains(url);
  waiters_[url].push_back({guard, [later](const QImage& img) { later(img); }});
  if (running) return;

  QNetworkRequest req(url);
  // A picture kept on disk is shown without asking again; new addresses are fetched.
  req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
  req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
  QNetworkReply* reply = nam_->get(req);
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMaxBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finished(reply, url); });
}

void ImageService::finished(QNetworkReply* reply, const QUrl& url) {
  reply->deleteLater();
  QImage img;
  int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool answered = status >= 200 && status < 500;
  if (reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300)))
  {
    // Upright as the picture's stored orientation says (camera pictures are often stored turned).
    QBuffer buffer;
    buffer.setData(reply->readAll());
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    img = reader.read();
  }
  if (!img.isNull()) {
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
  const QList<Waiter> waiting = waiters_.take(url);
  for (const Waiter& w : waiting)
    if (w.receiver) w.done(image);
}

}  // namespace lumora::app
