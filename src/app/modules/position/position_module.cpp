// The position module: the desktop's location service through QtPositioning, loaded the first time a
// position is asked for.
#include <QGeoPositionInfoSource>
#include <memory>

#include "common/position.h"

namespace {

// A machine without a location service answers nothing.
// A read answers the latest fix at once and asks for a fresh one in the background: waiting for
// the service in a nested event loop would hold up whatever else waits beneath it (a server
// request at start-up) for as long as the service takes, up to its 10 s time-out.
class QtPositionSource final : public lumora::PositionSource {
 public:
  std::optional<lumora::PositionFix> read() override {
    if (!tried_) {
      tried_ = true;
      source_.reset(QGeoPositionInfoSource::createDefaultSource(nullptr));
      if (!source_) return std::nullopt;
      QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, source_.get(),
                       [this](const QGeoPositionInfo& info) {
                         pending_ = false;
                         if (info.isValid()) last_ = fixOf(info);
                       });
      QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, source_.get(),
                       [this] { pending_ = false; });
      if (QGeoPositionInfo known = source_->lastKnownPosition(); known.isValid()) last_ = fixOf(known);
    }
    if (source_ && !pending_) {
      pending_ = true;
      source_->requestUpdate(10000);
    }
    return last_;
  }

 private:
  static lumora::PositionFix fixOf(const QGeoPositionInfo& info) {
    return lumora::PositionFix{info.coordinate().latitude(), info.coordinate().longitude(), false};
  }

  bool tried_ = false;
  bool pending_ = false;
  std::unique_ptr<QGeoPositionInfoSource> source_;
  std::optional<lumora::PositionFix> last_;
};

}  // namespace

// A new source, owned by the caller.
extern "C" Q_DECL_EXPORT lumora::PositionSource* lumora_position_source() { return new QtPositionSource; }
