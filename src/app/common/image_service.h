#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <functional>

namespace lumora::app {

class PictureFetcher;

// The one place network pictures come from: fetched once, kept on disk across runs and decoded
// pictures kept in memory, so lists that show the same icon many times fetch it once. The fetching
// (the network module) is loaded with the first network picture.
class ImageService : public QObject {
  Q_OBJECT
 public:
  // The application's service, created on first use as a child of the application object.
  static ImageService& instance();

  explicit ImageService(QObject* parent = nullptr);
  void setCacheDirectory(const QString& dir);
  QString cacheDirectory() const;
  // Closes the connections kept alive for the next picture.
  void dropConnections();

  // done runs later on the interface thread with the picture, or a null image when it cannot be had
  // (no answer, not a picture, not an http or https address, no network module). Nothing runs once
  // receiver is gone.
  void fetch(const QUrl& url, QObject* receiver, std::function<void(const QImage&)> done);
  // The decoded picture when it is already in memory.
  QImage cached(const QUrl& url) const;
  // Whether the host answered, earlier in this session, that it has no picture at url (an error
  // status, or bytes that are no picture): such an address is not asked again until the next start.
  bool knownMissing(const QUrl& url) const { return missing_.contains(url); }
  void clearMemory() {
    memory_.clear();
    missing_.clear();
  }
  // A picture shipped in the program (a resource path), decoded once and shared by every view.
  QImage resource(const QString& path);

  static constexpr qint64 kMaxBytes = 25 * 1024 * 1024;  // a picture larger than this is refused

 private:
  struct Waiter {
    QPointer<QObject> receiver;
    std::function<void(const QImage&)> done;
  };
  PictureFetcher* fetcher();
  void finished(const QUrl& url, bool ok, bool answered, const QByteArray& bytes);
  void decodedAs(const QUrl& url, bool answered, const QImage& img);
  void deliver(const QUrl& url, const QImage& image);

  QString cacheDir_;
  PictureFetcher* fetcher_ = nullptr;
  bool fetcherTried_ = false;
  QHash<QUrl, QList<Waiter>> waiters_;
  QCache<QUrl, QImage> memory_;
  QSet<QUrl> missing_;
  QHash<QString, QImage> resources_;
};

}  // namespace lumora::app
