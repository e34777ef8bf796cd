#include "devserver/dev_server.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace lumora::devserver {

struct DevServer::Impl {
  DevServerOptions options;
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

DevServer::DevServer(DevServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  auto& srv = impl_->server;
  srv.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) {
      nlohmann::json body = {{"status", res.status == 404 ? "Tidak Ditemukan" : "Terjadi Kesalahan"}};
      res.set_content(body.dump(), "application/json");
    }
  });
}

DevServer::~DevServer() { stop(); }

void DevServer::start() {
  auto& i = *impl_;
  if (i.thread.joinable()) return;
  if (i.options.port == 0) {
    i.port = i.server.bind_to_any_port(i.options.host);
  } else {
    i.port = i.server.bind_to_port(i.options.host, i.options.port) ? i.options.port : -1;
  }
  if (i.port <= 0) throw std::runtime_error("devserver: cannot bind " + i.options.host);
  i.thread = std::thread([&i] { i.server.listen_after_bind(); });
  // The socket already listens after bind: connections queue until the loop accepts them.
}

void DevServer::stop() {
  auto& i = *impl_;
  if (!i.thread.joinable()) return;
  i.server.stop();
  i.thread.join();
}

int DevServer::port() const { return impl_->port; }

std::string DevServer::apiBase() const { return "http://" + impl_->options.host + ":" + std::to_string(port()) + "/api/"; }

}  // namespace lumora::devserver
