#pragma once
// A devserver on a free loopback port and a fresh Context that talks to it over libcurl.
#include <memory>

#include "devserver/dev_server.h"
#include "devserver/fixtures.h"
#include "net/curl_transport.h"
#include "support/test_context.h"

namespace lumora::testing {

inline constexpr const char* kTestDefaultToken = "DEVLUMOtesttoken";

inline std::unique_ptr<devserver::DevServer> startDevServer(devserver::DevServerOptions options = {}) {
  options.defaultToken = kTestDefaultToken;
  options.keepRequestBodies = true;  // tests read what the app sent
  auto server = std::make_unique<devserver::DevServer>(options);
  server->start();
  return server;
}

struct DevServerContext {
  std::unique_ptr<devserver::DevServer> server = startDevServer();  // declared first: outlives the context
  TestContext t{server->apiBase()};

  DevServerContext() { t->setTransport(std::make_shared<net::CurlTransport>()); }
  Context& ctx() { return *t; }
  RecordingUi& ui() { return t.ui; }
  // Logs in as the shop: the next requests carry a token the devserver issued for it.
  void loginAs(int64_t idToko) { t->akun.token = server->issueToken(idToko); }
};

}  // namespace lumora::testing
