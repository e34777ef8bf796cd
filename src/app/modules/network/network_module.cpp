// The network module: pictures over HTTP with their disk cache, and the desktop's network state, through
// QtNetwork. Loaded the first time a network picture or the network state is wanted: the first screens
// (splash, login) need neither.
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkInformation>
#include <QNetworkReply>

#include "app/common/modules.h"
#include "common/network.h"

namespace {

using lumora::app::PictureFetcher;

class NetworkPictureFetcher final : public PictureFetcher {
 public:
  explicit NetworkPictureFetcher(QObject* parent) : PictureFetcher(parent), nam_(new QNetworkAccessManager(this)) {
    disk_ = new QNetworkDiskCache(this);
    disk_->setMaximumCacheSize(200LL * 1024 * 1024);
    nam_->setCache(disk_);
  }

  void setCacheDirectory(const QString& dir) override { disk_->setCacheDirectory(dir); }

  void get(const QUrl& url, qint64 maxBytes, std::function<void(const Answer&)> done) override {
    QNetworkRequest req(url);
    // A picture kept on disk is shown without asking again; new addresses are fetched.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    QNetworkReply* reply = nam_->get(req);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
      if (received > maxBytes) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, maxBytes, done = std::move(done)] {
      reply->deleteLater();
      Answer a;
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      a.answered = status >= 200 && status < 500;
      a.ok = reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300));
      if (a.ok) a.bytes = reply->readAll();
      // The whole answer may have come in before its progress was seen.
      if (a.bytes.size() > maxBytes) {
        a.ok = false;
        a.bytes.clear();
      }
      done(a);
    });
  }

  void dropConnections() override { nam_->clearConnectionCache(); }

 private:
  QNetworkAccessManager* nam_;
  QNetworkDiskCache* disk_;
};

QNetworkInformation* networkInformation() {
  if (!QNetworkInformation::instance())
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
  return QNetworkInformation::instance();
}

std::optional<lumora::ConnectionKind> connectionOf(QNetworkInformation* info) {
  using lumora::ConnectionKind;
  if (!info) return std::nullopt;
  switch (info->reachability()) {
    case QNetworkInformation::Reachability::Unknown:
      return std::nullopt;
    case QNetworkInformation::Reachability::Disconnected:
      return ConnectionKind::none;
    default:
      break;
  }
  if (!info->supports(QNetworkInformation::Feature::TransportMedium)) return ConnectionKind::other;
  switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
      return ConnectionKind::ethernet;
    case QNetworkInformation::TransportMedium::WiFi:
      return ConnectionKind::wifi;
    case QNetworkInformation::TransportMedium::Cellular:
      return ConnectionKind::mobile;
    default:
      return ConnectionKind::other;
  }
}

}  // namespace

extern "C" Q_DECL_EXPORT PictureFetcher* lumora_picture_fetcher(QObject* parent) {
  return new NetworkPictureFetcher(parent);
}

// The desktop's network state; loadBackend: the first ask, which loads the desktop's backend when none is.
extern "C" Q_DECL_EXPORT void lumora_network_connection(bool loadBackend, std::optional<lumora::ConnectionKind>* out) {
  *out = connectionOf(loadBackend ? networkInformation() : QNetworkInformation::instance());
}

// back runs, in context, each time the desktop says the network is reachable again; false when the
// desktop cannot tell.
extern "C" Q_DECL_EXPORT bool lumora_watch_reachability(QObject* context, const std::function<void()>& back) {
  QNetworkInformation* info = networkInformation();
  if (!info) return false;
  QObject::connect(info, &QNetworkInformation::reachabilityChanged, context,
                   [back](QNetworkInformation::Reachability r) {
                     if (r != QNetworkInformation::Reachability::Disconnected) back();
                   });
  return true;
}
