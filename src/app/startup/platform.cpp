#include "app/startup/platform.h"

#include <QEventLoop>
#include <QGeoPositionInfoSource>
#include <QTimer>

#include "app/net/threaded_transport.h"
#include "common/context.h"
#include "net/curl_transport.h"

namespace lumora::app {
namespace {

// Position from the desktop's location service; a machine without one answers nothing.
class QtPositionSource final : public PositionSource {
 public:
  std::optional<PositionFix> read() override {
    std::unique_ptr<QGeoPositionInfoSource> source(QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (!source) return std::nullopt;
    std::optional<PositionFix> fix;
    QEventLoop loop;
    QObject::connect(source.get(), &QGeoPositionInfoSource::positionUpdated, &loop,
                     [&](const QGeoPositionInfo& info) {
                       if (info.isValid())
                         fix = PositionFix{info.coordinate().latitude(), info.coordinate().longitude(), false};
                       loop.quit();
                     });
    QObject::connect(source.get(), &QGeoPositionInfoSource::errorOccurred, &loop, [&] { loop.quit(); });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    source->requestUpdate(10000);
    loop.exec();
    return fix;
  }
};

}  // namespace

void installPlatform(Context& ctx) {
  ctx.setPosition(std::make_shared<QtPositionSource>());
  ctx.setTransport(std::make_shared<ThreadedTransport>(std::make_shared<net::CurlTransport>()));
}

}  // namespace lumora::app
