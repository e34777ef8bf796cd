/*
 * Builds the context with its database and with default sources that the setters can replace
 * later. Until then the transport answers with an empty response, so callers need no null check.
 */
#include "common/context.h"

#include "build_config.h"

namespace lumora {
namespace {

// Until a real transport is installed every request goes unanswered, as with no network.
class NoTransport final : public net::Transport {
 public:
  net::HttpResponse send(const net::HttpRequest&) override { return {}; }
};

}  // namespace

ContextOptions ContextOptions::fromBuild(std::filesystem::path documentsDir) {
  return {std::move(documentsDir), build::kApiBase, build::kImageHost, build::kDefaultToken};
}

// options_ is declared before db_ in the class, so it is already filled when the database path is
// taken from it; the options parameter has been moved from by then.
Context::Context(ContextOptions options, Ui& ui)
    : options_(std::move(options)),
      ui_(&ui),
      db_(std::make_unique<db::Database>(db::databasePath(options_.documentsDir))),
      clock_(std::make_shared<SystemClock>()),
      random_(std::make_shared<SystemRandom>()),
      transport_(std::make_shared<NoTransport>()),
      position_(std::make_shared<NoPositionSource>()),
      barcodeScanner_(std::make_shared<NoBarcodeScanner>()),
      network_(std::make_shared<NoNetworkMonitor>()) {
  akun.token = options_.defaultToken;
}

Context::~Context() = default;

}  // namespace lumora
