#include "devserver/dev_server.h"

#include "build_config.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "common/json_parse.h"
#include "devserver/codec.h"
#include "devserver/demo_history.h"
#include "devserver/demo_rows.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

constexpr const char* kTokenRefused = "Sesi Login Tidak Valid, Silahkan Login Kembali";
// Distinct paths whose requests are counted and kept for tests.
constexpr size_t kMaxRecordedPaths = 512;

// "/api/manajemen-widget" -> "manajemen-widget"
std::string relativePath(const std::string& path) {
  static const std::string prefix = "/api/";
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

std::string lowerName(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string newToken() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::uniform_int_distribution<int> pick(0, 61);
  std::string t;
  for (int i = 0; i < 48; ++i) t += kChars[pick(rd)];
  return t;
}

}  // namespace

void DevServer::Impl::answerJson(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");  // named charset: sent uncompressed
}

std::optional<Json> DevServer::Impl::requestJson(const httplib::Request& req) { return tryParseJson(req.body); }

std::optional<Session> DevServer::Impl::sessionOf(const std::string& token) {
  if (token.empty()) return std::nullopt;
  const std::string hash = sha256Hex(token);
  std::lock_guard lock(mutex);
  if (auto it = tokens.find(hash); it != tokens.end()) return it->second;
  return std::nullopt;
}

httplib::Server::Handler DevServer::Impl::guard(Access access, RouteHandler handler) {
  return [this, access, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    if (answerCanned(req, res)) return;
    const std::string token = req.get_header_value("token");
    Session session;
    bool known = false;
    if (auto s = sessionOf(token)) {
      session = *s;
      known = true;
    }
    if (!known && !options.defaultToken.empty() && token == options.defaultToken) {
      session.prelogin = true;
      known = access == Access::prelogin;
    }
    if (!known) {
      answerJson(res, 401, {{"status", kTokenRefused}});
      return;
    }
    handler(session, req, res);
  };
}

bool DevServer::Impl::answerCanned(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard lock(mutex);
  auto it = canned.find(relativePath(req.path));
  if (it == canned.end()) return false;
  res.status = it->second.status;
  res.set_content(it->second.body, it->second.contentType.c_str());
  if (it->second.remaining > 0 && --it->second.remaining == 0) canned.erase(it);
  return true;
}

void DevServer::Impl::get(const std::string& pattern, Access access, RouteHandler handler) {
  server.Get("/api/" + pattern, guard(access, std::move(handler)));
}

void DevServer::Impl::post(const std::string& pattern, Access access, RouteHandler handler) {
  server.Post("/api/" + pattern, guard(access, std::move(handler)));
}

const Json& DevServer::Impl::layoutFor(const Session& session) const {
  if (session.prelogin) return fixtures.prelogin;
  return fixtures.layouts.at(session.word);
}

DevServer::DevServer(DevServerOptions options) : impl_(std::make_unique<Impl>()) {
  auto& i = *impl_;
  i.options = std::move(options);
  i.fixtures = loadFixtures(i.options.fixturesDir);
  i.store = std::make_unique<RowStore>(i.options.databasePath);
  i.pictures = i.options.picturesDir;
  if (i.pictures.empty()) {
    std::random_device rd;
    i.pictures = std::filesystem::temp_directory_path() /
                 ("lumora-devserver-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    i.ownPictures = true;
  }
  std::filesystem::create_directories(i.pictures);
  for (const auto& [word, layout] : i.fixtures.layouts) i.store->defineTables(layout);
  const LocalTime today = i.options.today.value_or(SystemClock().now());
  if (i.options.demoRows) seedDemoRows(*i.store, i.fixtures, today);
  if (i.options.demoHistory) seedDemoHistory(*i.store, i.fixtures, today);
  if (i.options.demoRows) settleDemoItems(*i.store, i.fixtures);
  seedShopRows(*i.store, i.fixtures);
  // Sessions outlive a restart: an app that logged in stays logged in.
  for (const auto& t : i.store->tokens()) i.tokens[t.tokenHash] = Session{false, t.idToko, t.word, t.idAkun};
  auto& srv = i.server;
  srv.set_tcp_nodelay(true);  // headers and body go out in separate writes
  // As a server on a network: bounded requests that must arrive whole in time, connections that
  // stall are closed, and slow ones leave the others their own threads.
  ServerLimits limits;
  limits.requestSeconds = i.options.requestTimeoutSeconds;
  limits.readSeconds = i.options.readTimeoutSeconds;
  limits.maxBodyBytes = i.options.maxBodyBytes;
  limits.maxThreads = std::max<size_t>(8, i.options.maxConnections);
  srv.setLimits(limits);
  // A download asks for page after page: one connection serves the whole run.
  srv.set_keep_alive_max_count(1000);

  // Who asks is known from the headers alone: a request that no token admits is refused before its
  // body is read (before the client sends it, when it waits for a "100 Continue"). Paths a test gave
  // an answer to take it, whoever asks.
  auto admitted = [&i](const httplib::Request& req) {
    if (req.path.rfind("/api/", 0) != 0) return true;
    const std::string path = relativePath(req.path);
    {
      std::lock_guard lock(i.mutex);
      if (i.canned.count(path)) return true;
    }
    const std::string token = req.get_header_value("token");
    if (i.sessionOf(token)) return true;
    const bool prelogin = !i.options.defaultToken.empty() && token == i.options.defaultToken;
    return prelogin && (req.method != "POST" || path == "login-mobile");
  };
  srv.set_pre_routing_handler([admitted](const httplib::Request& req, httplib::Response& res) {
    if (admitted(req)) return httplib::Server::HandlerResponse::Unhandled;
    Impl::answerJson(res, 401, {{"status", kTokenRefused}});
    return httplib::Server::HandlerResponse::Handled;
  });
  srv.set_expect_100_continue_handler([admitted](const httplib::Request& req, httplib::Response& res) {
    if (admitted(req)) return 100;
    Impl::answerJson(res, 401, {{"status", kTokenRefused}});
    return 401;
  });

  // Runs before every answer is written (a handled request's body has been read).
  srv.set_post_routing_handler([&i](const httplib::Request& req, httplib::Response& res) {
    // A refused request's body may be unread: the connection ends with the answer, so the body is
    // never taken for the next request.
    if (res.status >= 400) res.set_header("Connection", "close");
    const std::string path = relativePath(req.path);
    RecordedRequest rec{req.method, req.target, {}, i.options.keepRequestBodies ? req.body : std::string()};
    for (const auto& [name, value] : req.headers) rec.headers[lowerName(name)] = value;
    {
      std::unique_lock lock(i.mutex);
      // What is kept of requests is bounded: paths past the bound (a stranger's made-up ones) go unrecorded.
      if (i.last.size() < kMaxRecordedPaths || i.last.count(path)) {
        ++i.counts[path];
        i.last[path] = std::move(rec);
      }
      i.heldReleased.wait(lock, [&] { return !i.held.count(path); });
      if (!i.drops.count(path)) return;
    }
    // The request was handled in full; the client only sees the connection close.
    res.body.clear();
    res.headers.erase("Content-Length");
    res.set_header("Content-Length", "1");
    res.set_content_provider(1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
  });

  srv.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty() && !res.has_header("Content-Type")) {
      Json body = {{"status", res.status == 404 ? "Tidak Ditemukan" : "Terjadi Kesalahan"}};
      res.set_content(body.dump(), "application/json; charset=utf-8");
    }
  });

  addLayoutRoutes(i);
  addSyncRoutes(i);
  addAccountRoutes(i);
  addScreenRoutes(i);
  addQrisRoutes(i);
  addShiftRoutes(i);  // before the generic writes: a shift is updated by its plain id
  addSettingsRoutes(i);
  addProfileRoutes(i);
  addCrudRoutes(i);
}

DevServer::~DevServer() {
  stop();
  if (impl_->ownPictures) {
    std::error_code ec;
    std::filesystem::remove_all(impl_->pictures, ec);
  }
}

void DevServer::start() {
  auto& i = *impl_;
  if (i.thread.joinable()) return;
  // The library's default also sets SO_REUSEPORT, which lets a second devserver listen on a taken
  // port and split the requests with the first: only a socket in TIME_WAIT may be reused.
  i.server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<void*>(&yes), sizeof(yes));
  });
  if (i.options.port == 0 && i.port <= 0) {
    i.port = i.server.bind_to_any_port(i.options.host);
  } else if (i.options.port == 0) {
    if (!i.server.bind_to_port(i.options.host, i.port)) i.port = -1;
  } else {
    i.port = i.server.bind_to_port(i.options.host, i.options.port) ? i.options.port : -1;
  }
  if (i.port <= 0)
    throw std::runtime_error("cannot listen on " + i.options.host +
                             (i.options.port > 0 ? ":" + std::to_string(i.options.port) : std::string()) +
                             ": the port is taken (is another lumora-devserver running?)");
  i.server.widenBacklog();
  // Last, after every route: paths without a route still take a canned answer, else 404.
  auto fallback = [&i](const httplib::Request& req, httplib::Response& res) {
    if (!i.answerCanned(req, res)) res.status = 404;
  };
  i.server.Get(".*", fallback);
  i.server.Post(".*", fallback);
  i.thread = std::thread([&i] { i.server.listen_after_bind(); });
  // The socket already listens after bind: connections queue until the loop accepts them. A stop
  // before the loop runs would be lost and leave stop() waiting for ever, so wait for it here.
  while (!i.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DevServer::stop() {
  auto& i = *impl_;
  if (!i.thread.joinable()) return;
  releaseAnswers();
  i.server.stop();
  i.thread.join();
}

int DevServer::port() const { return impl_->port; }

std::string DevServer::apiBase() const { return "http://" + impl_->options.host + ":" + std::to_string(port()) + "/api/"; }

std::string DevServer::imageHost() const {
  return "http://" + impl_->options.host + ":" + std::to_string(port()) + "/images/";
}

const std::filesystem::path& DevServer::picturesDir() const { return impl_->pictures; }

const Fixtures& DevServer::fixtures() const { return impl_->fixtures; }

std::string DevServer::Impl::issue(int64_t idToko, int64_t idAkun) {
  std::string word = fixtures.wordOfShop(idToko);
  if (word.empty()) throw std::invalid_argument("devserver: no shop " + std::to_string(idToko));
  std::string token = newToken();
  const std::string hash = sha256Hex(token);
  store->saveToken({hash, idToko, word, idAkun});
  std::lock_guard lock(mutex);
  tokens[hash] = Session{false, idToko, word, idAkun};
  ++tokensIssued;
  return token;
}

std::string DevServer::issueToken(int64_t idToko) {
  const Json* account = impl_->fixtures.firstAccountOfShop(idToko);
  return impl_->issue(idToko, account ? (*account)["id"].get<int64_t>() : 0);
}

void DevServer::revokeTokens() {
  impl_->store->clearTokens();
  std::lock_guard lock(impl_->mutex);
  impl_->tokens.clear();
}

int DevServer::requestCount(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->counts.find(path);
  return it == impl_->counts.end() ? 0 : it->second;
}

void DevServer::resetRequestCounts() {
  std::lock_guard lock(impl_->mutex);
  impl_->counts.clear();
}

std::optional<RecordedRequest> DevServer::lastRequest(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->last.find(path);
  if (it == impl_->last.end()) return std::nullopt;
  return it->second;
}

void DevServer::setStatus(const std::string& path, int status, const std::string& text) {
  setAnswer(path, status, Json{{"status", text}}.dump());
}

void DevServer::setAnswer(const std::string& path, int status, std::string body, std::string contentType) {
  std::lock_guard lock(impl_->mutex);
  impl_->canned[path] = CannedAnswer{status, std::move(body), std::move(contentType)};
}

void DevServer::failNext(const std::string& path, int status, const std::string& text, int times) {
  std::lock_guard lock(impl_->mutex);
  impl_->canned[path] = CannedAnswer{status, Json{{"status", text}}.dump(), "application/json", times};
}

nlohmann::ordered_json DevServer::seedRows(int64_t idToko, const std::string& table, const nlohmann::ordered_json& rows) {
  return impl_->store->seed(idToko, table, rows);
}

nlohmann::ordered_json DevServer::tableRows(int64_t idToko, const std::string& table) const {
  return impl_->store->rows(idToko, table);
}

void DevServer::clearAnswers() {
  std::lock_guard lock(impl_->mutex);
  impl_->canned.clear();
}

void DevServer::dropAfterCommit(const std::string& path, bool on) {
  std::lock_guard lock(impl_->mutex);
  if (on) impl_->drops.insert(path);
  else impl_->drops.erase(path);
}

void DevServer::holdAnswers(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->held.insert(path);
}

void DevServer::releaseAnswers() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->held.clear();
  }
  impl_->heldReleased.notify_all();
}

void DevServer::setCountsAsText(bool on) {
  std::lock_guard lock(impl_->mutex);
  impl_->countsAsText = on;
}

std::string DevServer::Impl::currentVersion() const {
  std::lock_guard lock(mutex);
  return appVersion.empty() ? std::string(build::kAppVersion) : appVersion;
}

void DevServer::setAppVersion(const std::string& version) {
  std::lock_guard lock(impl_->mutex);
  impl_->appVersion = version;
}

}  // namespace lumora::devserver
