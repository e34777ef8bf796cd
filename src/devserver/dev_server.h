#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/clock.h"
#include "devserver/demo_pictures.h"

namespace lumora::devserver {

struct Fixtures;

struct DevServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;                    // 0: a free port, reported by port()
  bool demoRows = false;           // stock every fixture shop with demo rows (scripts/run)
  bool demoHistory = false;        // and with 90 days of shifts and transactions up to today (scripts/run)
  std::optional<LocalTime> today;  // the day the demo rows lie around (the system clock's when unset)
  std::string databasePath = ":memory:";
  std::filesystem::path fixturesDir = defaultFixturesDir();
  std::string defaultToken;        // the token the app sends before login
  // Bodies of recorded requests are kept only when a test asks for them (lastRequest()->body).
  bool keepRequestBodies = false;
  size_t maxBodyBytes = 16 * 1024 * 1024;  // a larger request is refused (413) before it is stored
  int readTimeoutSeconds = 5;              // a connection that sends nothing for this long is closed
  int requestTimeoutSeconds = 10;          // a request (head and body) must arrive whole within this
  size_t maxConnections = 256;             // connections served at once, each on its own thread
  // Where pictures the app uploads are kept and served from ("/images/..."); empty: a fresh folder of
  // the server's own, removed with it.
  std::filesystem::path picturesDir;
};

// A request as the devserver received it (kept for tests; header names lower-cased).
struct RecordedRequest {
  std::string method;
  std::string target;  // the raw target, still percent-encoded
  std::map<std::string, std::string> headers;
  std::string body;
};

// A local back-office server speaking the REST API the app relies on. Paths below are relative
// to "/api/" ("manajemen-widget"). The shop of a request is always the one of its token.
class DevServer {
 public:
  // Reads the fixtures; throws std::runtime_error when one is faulty.
  explicit DevServer(DevServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Starts listening on a background thread; returns once the port is bound. Started again after
  // stop(), it listens on the same port and keeps its tokens and rows (a server that was away).
  void start();
  void stop();
  int port() const;
  // "http://127.0.0.1:<port>/api/"
  std::string apiBase() const;
  // "http://127.0.0.1:<port>/images/": a stored picture path appended to it is the picture.
  std::string imageHost() const;
  const std::filesystem::path& picturesDir() const;

  const Fixtures& fixtures() const;

  // A new token for a shop of the fixtures, as its first account (throws std::invalid_argument for an
  // unknown shop).
  std::string issueToken(int64_t idToko);
  // Every token issued so far is refused from now on (401), as after a session ends on the server.
  void revokeTokens();

  // Test switches.
  int requestCount(const std::string& path) const;
  void resetRequestCounts();
  std::optional<RecordedRequest> lastRequest(const std::string& path) const;
  // Every request to path is answered with status and {"status": text} until cleared.
  void setStatus(const std::string& path, int status, const std::string& text = "");
  // Every request to path is answered with status and body as they are given.
  void setAnswer(const std::string& path, int status, std::string body,
                 std::string contentType = "application/json");
  // The next times requests to path are answered with status and {"status": text}; later ones as usual.
  void failNext(const std::string& path, int status, const std::string& text, int times = 1);
  void clearAnswers();
  // Requests to path are handled in full, then the connection is closed before the answer is complete.
  void dropAfterCommit(const std::string& path, bool on = true);
  // Answers to path wait, each request handled in full, until releaseAnswers(); stop() releases them.
  void holdAnswers(const std::string& path);
  void releaseAnswers();
  // Layout counts sent as digit texts ("12") instead of numbers.
  void setCountsAsText(bool on);
  // The app version the token check names as current, with its download page at "/unduh/lumora"
  // (the build's own version until set).
  void setAppVersion(const std::string& version);

  // The shops' tables: rows stored for a shop (a whole-number "id" kept, the next free one given
  // otherwise, the shop always idToko; answered as stored; throws std::invalid_argument for a row
  // that is not an object or a taken id), and every row a shop's table holds now.
  nlohmann::ordered_json seedRows(int64_t idToko, const std::string& table, const nlohmann::ordered_json& rows);
  nlohmann::ordered_json tableRows(int64_t idToko, const std::string& table) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::devserver
