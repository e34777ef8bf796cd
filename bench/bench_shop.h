/*
 * Brings the server up first, then builds a Context on its apiBase, gives it a curl transport and
 * a token issued for shop 2, and calls httpSendjumlahmanajemen before a benchmark sees the shop.
 * Teardown runs in the opposite order.
 */
#pragma once
// A logged-in retail shop on a temporary database against an in-process devserver on loopback.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/context.h"
#include "devserver/dev_server.h"
#include "layout/manajemen.h"
#include "net/curl_transport.h"

namespace lumora::bench {

struct BenchShop {
  static constexpr int64_t kShop = 2;
  std::filesystem::path dir;
  std::unique_ptr<devserver::DevServer> server;
  RecordingUi ui;
  std::unique_ptr<Context> ctx;

  BenchShop() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("lumora-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "home" / "Documents");
    devserver::DevServerOptions options;
    options.defaultToken = "DEVLUMObenchtoken";
    server = std::make_unique<devserver::DevServer>(options);
    server->start();
    ctx = std::make_unique<Context>(
        ContextOptions{dir / "home" / "Documents", server->apiBase(), "http://127.0.0.1:1/images/", "DEVLUMObenchtoken"},
        ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    ctx->akun.token = server->issueToken(kShop);
    ctx->akun.id_toko = std::to_string(kShop);
    layout::httpSendjumlahmanajemen(*ctx);
  }
  ~BenchShop() {
    // The Context goes while its server still runs and before the directory under its documents
    // path is removed. The error code keeps a failed removal from throwing out of the destructor.
    ctx.reset();
    server->stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace lumora::bench
