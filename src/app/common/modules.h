#pragma once
// The parts of the program that bring a large library with them (the web engine, the camera's
// multimedia, the charts, the PDF preview, the barcode reader, printing, the position source) are
// libraries of their own, loaded the first time a screen needs one: a start loads only what its first
// screen shows. Each exports plain C functions, found here by name.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

#include "common/network.h"

class QWidget;

namespace lumora {
class PositionSource;
}

namespace lumora::app {

class CameraFeed;

// One camera as the system lists it; a null device is no camera.
struct CameraDevice {
  QByteArray id;
  QString description;
  bool isNull() const { return id.isEmpty(); }
  bool operator==(const CameraDevice& other) const { return id == other.id; }
};

// What a camera module hands a feed: the running camera, stopped when it goes.
class CameraControl : public QObject {
 public:
  using QObject::QObject;
  virtual void start() = 0;
  virtual void stop() = 0;
};

// The income and expense bars of the dashboard, one pair a month.
struct MonthBars {
  QStringList names;
  QList<double> pemasukan, pengeluaran;
  double axisTop = 1;  // the value axis runs from 0 to here in four whole steps
  std::function<QString(double)> money;  // an amount as the tool tip shows it
};

// What the network module fetches pictures with: HTTP through a disk cache kept across runs.
class PictureFetcher : public QObject {
 public:
  using QObject::QObject;
  struct Answer {
    bool ok = false;        // the bytes came, from the host or from the disk cache
    bool answered = false;  // the host answered (a status from 200 to 499)
    QByteArray bytes;
  };
  virtual void setCacheDirectory(const QString& dir) = 0;
  // The bytes at url, the disk cache preferred; done runs later on this thread. An answer larger than
  // maxBytes is cut off (not ok).
  virtual void get(const QUrl& url, qint64 maxBytes, std::function<void(const Answer&)> done) = 0;
  // Closes the connections kept alive for the next picture.
  virtual void dropConnections() = 0;
};

namespace modules {

// The address of one exported function of a module ("web", "camera", "charts", "pdf", "barcode",
// "print", "position", "network"), the module loaded first; null, logged, when it cannot be had.
QFunctionPointer function(const QString& module, const char* name);

// The embedded web view of url; a plain message in its place when the module is missing.
QWidget* webView(const QString& url, QWidget* parent = nullptr);
// The system's cameras (none without the module).
QList<CameraDevice> cameras();
// The running side of a feed's camera, a child of feed; null without the module.
CameraControl* openCamera(const CameraDevice& device, CameraFeed* feed);
// The dashboard's monthly chart; a plain message in its place when the module is missing.
QWidget* monthChart(const MonthBars& bars, QWidget* parent = nullptr);
// A preview of the PDF document bytes, all pages one under the other; ready is called on the event loop
// with the number of pages once they show (-1: the document cannot be read). A plain message in its
// place without the module (ready with 0).
QWidget* pdfPreview(const QByteArray& bytes, std::function<void(int pages)> ready, QWidget* parent = nullptr);

// A new source of the desktop's position, owned by the caller; null without the module.
PositionSource* positionSource();

// A fetcher of network pictures, a child of parent; null without the module.
PictureFetcher* pictureFetcher(QObject* parent);
// The desktop's network state (nothing without the module or where the desktop cannot tell); loadBackend:
// the desktop's backend is loaded when none is.
std::optional<ConnectionKind> networkConnection(bool loadBackend);
// back runs, in context, each time the desktop says the network is reachable again (the desktop's backend
// loaded when none is); false without the module or where the desktop cannot tell.
bool watchReachability(QObject* context, const std::function<void()>& back);

}  // namespace modules
}  // namespace lumora::app
