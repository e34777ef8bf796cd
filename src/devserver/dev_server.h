#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace lumora::devserver {

struct DevServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;                    // 0: a free port, reported by port()
  std::string databasePath = ":memory:";
  std::filesystem::path fixturesDir = LUMORA_FIXTURES_DIR;
  std::string defaultToken;        // the token the app sends before login
};

// A local back-office server speaking the REST API the app relies on.
class DevServer {
 public:
  explicit DevServer(DevServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Starts listening on a background thread; returns once the port is bound.
  void start();
  void stop();
  int port() const;
  // "http://127.0.0.1:<port>/api/"
  std::string apiBase() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::devserver
