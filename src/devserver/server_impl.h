#pragma once
// The devserver's inside, shared by its route files.
#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "devserver/bounded_server.h"
#include "devserver/dev_server.h"
#include "devserver/fixtures.h"
#include "devserver/row_store.h"

namespace lumora::devserver {

// Who is asking: the shop of an issued token, or the app before login (the default token).
struct Session {
  bool prelogin = false;
  int64_t idToko = 0;
  std::string word;  // the shop's business word
  int64_t idAkun = 0;  // the account that logged in (0: none of the fixtures)
};

// prelogin: also open to the default token; shop: only to tokens the devserver issued.
enum class Access { prelogin, shop };

using RouteHandler = std::function<void(const Session&, const httplib::Request&, httplib::Response&)>;

struct CannedAnswer {
  int status;
  std::string body;
  std::string contentType;
  int remaining = -1;  // answers left; -1: until cleared
};

struct DevServer::Impl {
  DevServerOptions options;
  Fixtures fixtures;
  std::unique_ptr<RowStore> store;  // the shops' tables; locks itself
  BoundedServer server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;  // guards everything below; handlers run on the server's threads
  std::map<std::string, int> counts;
  std::map<std::string, RecordedRequest> last;
  std::map<std::string, CannedAnswer> canned;
  std::set<std::string> drops;
  std::set<std::string> held;            // paths whose answers wait until released
  std::condition_variable heldReleased;  // with mutex
  std::map<std::string, Session> tokens;  // by the token's SHA-256, as the store keeps them
  int64_t tokensIssued = 0;
  bool countsAsText = false;
  std::string appVersion;  // the version the token check names as current (the build's by default)
  std::filesystem::path pictures;  // uploaded pictures, below "dokumen-file/"
  Json profileTables;              // the region, contact and help tables only the server keeps
  bool ownPictures = false;        // made by the server, removed with it

  // The version the token check names (appVersion, or the build's).
  std::string currentVersion() const;

  // A new token for an account (its shop decides what the token reads), kept in the store.
  std::string issue(int64_t idToko, int64_t idAkun);
  // The session of an issued token.
  std::optional<Session> sessionOf(const std::string& token);

  // Registers a route below "/api/"; pattern is a regular expression of the relative path.
  void get(const std::string& pattern, Access access, RouteHandler handler);
  void post(const std::string& pattern, Access access, RouteHandler handler);

  // The layout a session reads: the pre-login one or its shop kind's.
  const Json& layoutFor(const Session& session) const;

  static void answerJson(httplib::Response& res, int status, const Json& body);
  // The JSON a request's body holds, read through the one bounded parser; nothing when it is not JSON
  // or nests too deeply.
  static std::optional<Json> requestJson(const httplib::Request& req);
  // Answers with the canned answer a test set for the request's path; false when there is none.
  bool answerCanned(const httplib::Request& req, httplib::Response& res);

 private:
  httplib::Server::Handler guard(Access access, RouteHandler handler);
};

// Route groups.
void addLayoutRoutes(DevServer::Impl& impl);
void addSyncRoutes(DevServer::Impl& impl);
void addAccountRoutes(DevServer::Impl& impl);
void addScreenRoutes(DevServer::Impl& impl);
void addQrisRoutes(DevServer::Impl& impl);
void addCrudRoutes(DevServer::Impl& impl);
void addShiftRoutes(DevServer::Impl& impl);
void addSettingsRoutes(DevServer::Impl& impl);

// The account's password hash: the one changed on the server, else the fixture's.
std::string passwordHashOf(DevServer::Impl& impl, const Json& account);
// Every shop's empty tables of the fixtures' "shop_rows" get those rows.
void seedShopRows(RowStore& store, const Fixtures& fixtures);
void addProfileRoutes(DevServer::Impl& impl);

// The file of a picture path below root when every segment is a plain file name (so it cannot leave
// root); nothing otherwise.
std::optional<std::filesystem::path> pictureFile(const std::filesystem::path& root, const std::string& relative);
// The picture kind its bytes begin with ("image/png", "image/jpeg", "image/gif"), else
// "application/octet-stream".
std::string contentTypeOf(const std::string& bytes);
// Whether bytes are a picture the server keeps: a PNG or a JPEG, judged by their content.
bool isPicture(const std::string& bytes);
// The shop's record as the server keeps it now (its changes kept in the store); null for no shop.
Json shopRecord(DevServer::Impl& impl, int64_t idToko);
// The rows of a table that meet "<clause> [and <clause>]... [order by <column> [asc|desc]]", a clause
// "active=true" or "<column> not in (<whole numbers>)" and, with profileClauses, also
// "<column> != '<text>'" and "<column>=<whole number>"; nothing for any other condition.
std::optional<Json> selectRows(const Json& rows, const std::string& condition, bool profileClauses);
// "get-tampil-" of a table only the profile screens read; false, answering nothing, for any other table.
bool answerProfileTable(DevServer::Impl& impl, const httplib::Request& req, httplib::Response& res);

}  // namespace lumora::devserver
