#pragma once
// The one gate to the server's REST API: two request headers on every request, and each
// operation's own handling of the answer's status (result, toast or forced logout).
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "db/database.h"
#include "net/transport.h"

namespace lumora {
class Context;
}

namespace lumora::net {

// An answer as callers see it: the status and the body decoded to UTF-8.
struct ApiAnswer {
  int status = 0;
  std::string body;
};

// Who a write answers to: a screen (a 401 may start the forced logout) or nobody (queued sends,
// which end quietly on a 401).
enum class Caller { screen, none };

// Reads: the answer for 200; otherwise a toast by status and nothing. No answer: nothing, silently.
std::optional<ApiAnswer> sendApiGet(Context& ctx, const std::string& url);

class PendingResponse;
class PendingGet;

// sendApiGet started now and answered later: the request runs while the caller works on. arrived
// runs with the answer where it arrives (see HttpRequest::arrived), whatever its status.
PendingGet startApiGet(Context& ctx, const std::string& url,
                       std::function<void(const HttpResponse&)> arrived = {});

// A read under way: answer() waits for it and handles its status as sendApiGet does (once; later
// calls answer nothing). Let go unanswered, its answer is dropped.
class PendingGet {
 public:
  PendingGet(PendingGet&& other) noexcept;
  PendingGet& operator=(PendingGet&&) = delete;
  ~PendingGet();
  std::optional<ApiAnswer> answer();

 private:
  friend PendingGet startApiGet(Context& ctx, const std::string& url,
                                std::function<void(const HttpResponse&)> arrived);
  PendingGet(Context& ctx, std::string url, std::unique_ptr<PendingResponse> pending);

  Context* ctx_;
  std::string url_;
  std::unique_ptr<PendingResponse> pending_;
};

// A read that hands every status back; a 401 also starts the forced logout with the server's text.
std::optional<ApiAnswer> sendApiGetBearer(Context& ctx, const std::string& url, Caller caller = Caller::screen);

// Writes: json is sent compact. With closeLoader the caller's wait dialog is closed exactly once,
// whatever the outcome. Throws nlohmann::json::parse_error, before any request, when json does not parse.
std::optional<ApiAnswer> sendApiPOst(Context& ctx, const std::string& json, const std::string& url, Caller caller,
                                     bool closeLoader);

// The whole outcome of a write, for callers that act on a refusal (the change queue).
struct PostOutcome {
  std::optional<ApiAnswer> answer;        // set for status 200 only
  int status = 0;                         // 0: no answer
  std::optional<std::string> serverText;  // the server's "status" text of a 400
};

// sendApiPOst with the status and the server's refusal text kept; quiet shows no toast (the queue
// uses it when it sends a refused batch again in parts, so the user sees the refusal once).
PostOutcome postOutcome(Context& ctx, const std::string& json, const std::string& url, Caller caller,
                        bool closeLoader, bool quiet = false);

// postOutcome started now and answered later: the request runs while the caller works on (the
// resend applies one batch's answer while the next batch travels).
class PendingPost;
PendingPost startPost(Context& ctx, const std::string& json, const std::string& url, Caller caller, bool quiet = false);

// A write under way: outcome() waits for it and reads its status as postOutcome does (once; later
// calls answer no answer). Let go unanswered, its answer is dropped.
class PendingPost {
 public:
  PendingPost(PendingPost&& other) noexcept;
  PendingPost& operator=(PendingPost&&) = delete;
  ~PendingPost();
  PostOutcome outcome();
  // PendingResponse::whenAnswered of the request.
  bool whenAnswered(std::function<void()> done);

 private:
  friend PendingPost startPost(Context& ctx, const std::string& json, const std::string& url, Caller caller,
                               bool quiet);
  PendingPost(Context& ctx, std::string url, Caller caller, bool quiet, std::unique_ptr<PendingResponse> pending);

  Context* ctx_;
  std::string url_;
  Caller caller_;
  bool quiet_;
  std::unique_ptr<PendingResponse> pending_;
};

// A table with no definition row.
class NoDefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The API base address followed by the table's stored path for "tampil", "insert", "update" or
// "delete"; the empty text for any other action. Throws NoDefinitionError without a definition row.
std::string getUrl(Context& ctx, const std::string& table, const std::string& action);

// The table's newest definition row of m_mobile_sqlite, as a list of zero or one row.
db::SqliteJson getSqliteJson(Context& ctx, const std::string& table);

// Base64 of the UTF-8 text, percent-encoded so it stays one URL path segment ("/" and "+" are
// Base64 characters).
std::string base64Segment(std::string_view text);
// The text percent-encoded so it stays one URL path segment (only A-Z a-z 0-9 - . _ ~ stay as they are).
std::string pathSegment(std::string_view text);

// The body decoded from the charset the content type names (UTF-8 when it names none).
std::string decodeBody(const std::string& contentType, const std::string& body);

}  // namespace lumora::net
