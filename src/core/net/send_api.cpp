/*
 * Sends the program's GET and POST requests and turns each answer into a result plus what the user
 * sees. Both the blocking calls and the started ones build the request with requestOf, log it with
 * noteAnswer and read it through a shared function, readAnswer for plain reads and outcomeOf for
 * writes, so toasts do not depend on how the request was sent. Status 0 stands for no answer
 * throughout. The count of requests under way in the context is raised once per request and must
 * be lowered exactly once.
 */
#include "net/send_api.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "common/base64.h"
#include "common/context.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "db/db_helper.h"

namespace lumora::net {
namespace {

// For a 401 on a plain read only; the bearer read and the writes pass on the server's own text.
constexpr const char* kSesiHabis = "Waktu Login Sudah Habis. Anda Harus Login Kembali.";
constexpr const char* kTerjadiKesalahan = "Terjadi Kesalahan";
constexpr const char* kBug = "Terjadi Bug Pada Aplikasi";
// Writes also show this for a 400 without a text and for statuses they have no case for, not only
// when no answer came.
constexpr const char* kTidakTerkoneksi = "Tidak Terkoneksi Ke Internet";

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The "charset" parameter of a content type, lower-cased; empty when there is none.
std::string charsetOf(const std::string& contentType) {
  std::string ct = lower(contentType);
  size_t at = 0;
  // The word counts only when an equals sign follows, otherwise the search goes on behind it.
  // 'text/html; Charset = "ISO-8859-1"' gives iso-8859-1: spaces and the opening quote are
  // skipped, and the closing quote ends the value.
  while ((at = ct.find("charset", at)) != std::string::npos) {
    size_t p = at + 7;
    while (p < ct.size() && ct[p] == ' ') ++p;
    if (p < ct.size() && ct[p] == '=') {
      ++p;
      while (p < ct.size() && ct[p] == ' ') ++p;
      bool quoted = p < ct.size() && ct[p] == '"';
      if (quoted) ++p;
      size_t end = p;
      while (end < ct.size() && ct[end] != ';' && ct[end] != '"' && ct[end] != ' ') ++end;
      return ct.substr(p, end - p);
    }
    at = p;
  }
  return "";
}

std::optional<std::string> convertToUtf8(const std::string& charset, const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  // Room for four bytes per input byte; the extra 16 keep the buffer from being empty. Ten input
  // bytes get 56.
  out.resize(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  bool ok = true;
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) {
        // iconv has already moved the input on, so the loop resumes where it stopped. The resize
        // may move the buffer, so dst is worked out again: with 50 of 56 bytes used it points at
        // offset 50 of 112, with 62 left.
        size_t used = out.size() - outLeft;
        out.resize(out.size() * 2);
        dst = out.data() + used;
        outLeft = out.size() - used;
        continue;
      }
      // Bytes that do not fit the charset, or a sequence cut off at the end, discard the whole
      // result, so a half-converted text is not returned.
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  // Cuts the unused tail: 56 bytes with 44 left give a text of 12.
  out.resize(out.size() - outLeft);
  return out;
}

// The server's message for the user: the "status" text of a JSON object body.
std::optional<std::string> serverErrorText(const std::string& body) {
  auto parsed = tryParseJson(body);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto it = parsed->find("status");
  // A "status" that is a number is no message; callers then use their own text or stay silent.
  if (it == parsed->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

HttpRequest requestOf(Context& ctx, const std::string& method, const std::string& url, std::string body) {
  HttpRequest req;
  req.method = method;
  req.url = url;
  req.headers["Content-Type"] = method == "POST" ? "application/json; charset=utf-8" : "application/json";
  // Read when the request is built, so a started request keeps the token of that moment even if
  // the account changes before its answer.
  req.headers["token"] = ctx.akun.token;
  req.body = std::move(body);
  return req;
}

void noteAnswer(Context& ctx, const std::string& method, const std::string& url, const HttpResponse& res) {
  // Any status counts as answered, a 500 too: this tells whether the server was reached, not
  // whether the request succeeded.
  ctx.connection.last_answered = res.status != 0;
  // Address and status only: never the token or a body.
  logLine(method + " " + url + " -> " + (res.status ? std::to_string(res.status) : std::string("no answer")));
}

// Blocks until the transport returns. The guard's destructor lowers the count even when send
// throws.
HttpResponse request(Context& ctx, const std::string& method, const std::string& url, std::string body) {
  // Counted while under way, so work started by a timer can wait for a quiet moment.
  struct InFlight {
    int& n;
    explicit InFlight(int& count) : n(count) { ++n; }
    ~InFlight() { --n; }
  } inFlight(ctx.connection.requests_in_flight);
  HttpResponse res = ctx.transport().send(requestOf(ctx, method, url, std::move(body)));
  noteAnswer(ctx, method, url, res);
  return res;
}

ApiAnswer answerOf(const HttpResponse& res) {
  // CurlTransport stores header names in lower case, so this one spelling finds the header however
  // the server wrote it.
  auto ct = res.headers.find("content-type");
  return {res.status, decodeBody(ct == res.headers.end() ? "" : ct->second, res.body)};
}

}  // namespace

std::string decodeBody(const std::string& contentType, const std::string& body) {
  std::string charset = charsetOf(contentType);
  // UTF-8 or an unstated charset needs no conversion. With iso-8859-1 the byte E9 becomes C3 A9.
  if (charset.empty() || charset == "utf-8" || charset == "utf8") return body;
  // An unknown charset or bytes that do not fit it: the bytes as they came.
  return convertToUtf8(charset, body).value_or(body);
}

namespace {

// A read's answer for 200; otherwise a toast by status and nothing. No answer: nothing, silently.
std::optional<ApiAnswer> readAnswer(Context& ctx, const HttpResponse& res) {
  if (res.status == 0) return std::nullopt;
  ApiAnswer answer = answerOf(res);
  switch (answer.status) {
    case 200:
      return answer;
    case 400:
      // A 400 without a readable text shows nothing, unlike the write path, which falls back to a
      // fixed text.
      if (auto text = serverErrorText(answer.body)) ctx.ui().toast(*text);
      return std::nullopt;
    case 401:
      ctx.ui().toast(kSesiHabis);
      return std::nullopt;
    default:
      ctx.ui().toast(kTerjadiKesalahan);
      return std::nullopt;
  }
}

}  // namespace

std::optional<ApiAnswer> sendApiGet(Context& ctx, const std::string& url) {
  return readAnswer(ctx, request(ctx, "GET", url, ""));
}

PendingGet startApiGet(Context& ctx, const std::string& url, std::function<void(const HttpResponse&)> arrived) {
  HttpRequest request = requestOf(ctx, "GET", url, "");
  // CurlTransport calls this on its worker thread before the answer can be taken, so it must not
  // touch the caller's data unguarded. It receives the body as it came, not yet decoded.
  request.arrived = std::move(arrived);
  auto pending = ctx.transport().start(request);
  return PendingGet(ctx, url, std::move(pending));
}

PendingGet::PendingGet(Context& ctx, std::string url, std::unique_ptr<PendingResponse> pending)
    : ctx_(&ctx), url_(std::move(url)), pending_(std::move(pending)) {
  // From here a set pending_ means that this object still owes the decrement, which answer() or
  // the destructor pays. The context must outlive the object.
  ++ctx_->connection.requests_in_flight;
}

// Moving empties the other's pending_, so its destructor leaves the count alone. One request stays
// at 1 through any number of moves and drops to 0 when answered.
PendingGet::PendingGet(PendingGet&& other) noexcept
    : ctx_(other.ctx_), url_(std::move(other.url_)), pending_(std::move(other.pending_)) {}

PendingGet::~PendingGet() {
  if (pending_) --ctx_->connection.requests_in_flight;
}

std::optional<ApiAnswer> PendingGet::answer() {
  // The answer can be taken once; a second call gives nothing and leaves the count as it is.
  if (!pending_) return std::nullopt;
  HttpResponse res = pending_->wait();
  pending_.reset();
  --ctx_->connection.requests_in_flight;
  noteAnswer(*ctx_, "GET", url_, res);
  return readAnswer(*ctx_, res);
}

// Apart from a 401 without a text, any status that came is handed back without a toast, so the
// caller has to check it. A 401 with a text is returned as well, after starting the logout if a
// screen asked.
std::optional<ApiAnswer> sendApiGetBearer(Context& ctx, const std::string& url, Caller caller) {
  HttpResponse res = request(ctx, "GET", url, "");
  if (res.status == 0) return std::nullopt;
  ApiAnswer answer = answerOf(res);
  if (answer.status == 401) {
    auto text = serverErrorText(answer.body);
    if (!text) return std::nullopt;
    if (caller == Caller::screen) ctx.ui().startForcedLogout(*text);
  }
  return answer;
}

std::optional<ApiAnswer> sendApiPOst(Context& ctx, const std::string& json, const std::string& url, Caller caller,
                                     bool closeLoader) {
  // Keeps only the 200 answer; a caller that needs the status or the server's text uses
  // postOutcome.
  return postOutcome(ctx, json, url, caller, closeLoader).answer;
}

namespace {

// A write's answer read by its status: the answer for 200, the server's text for 400, the toasts.
PostOutcome outcomeOf(Context& ctx, const HttpResponse& res, Caller caller, bool quiet) {
  // quiet holds back toasts only; a forced logout below still happens.
  auto toast = [&](const std::string& text) {
    if (!quiet) ctx.ui().toast(text);
  };
  PostOutcome out;
  out.status = res.status;
  if (res.status == 0) {
    toast(kTidakTerkoneksi);
    return out;
  }
  ApiAnswer answer = answerOf(res);
  switch (answer.status) {
    case 200:
      out.answer = std::move(answer);
      return out;
    case 400:
      out.serverText = serverErrorText(answer.body);
      toast(out.serverText ? *out.serverText : kTidakTerkoneksi);
      return out;
    case 401: {
      // The status in the result still says 401, so a caller without a screen can act on it.
      if (caller == Caller::none) return out;
      auto text = serverErrorText(answer.body);
      if (text) ctx.ui().startForcedLogout(*text);
      else toast(kTidakTerkoneksi);
      return out;
    }
    case 500:
      toast(kBug);
      return out;
    default:
      toast(kTidakTerkoneksi);
      return out;
  }
}

}  // namespace

PostOutcome postOutcome(Context& ctx, const std::string& json, const std::string& url, Caller caller,
                        bool closeLoader, bool quiet) {
  // Parsing first means that malformed text throws before anything is sent; the body then goes out
  // in compact form.
  std::string body = parseJson(json).dump();
  HttpResponse res = request(ctx, "POST", url, std::move(body));
  // Closed before the answer is read, so a toast or a forced logout comes after the wait dialog is
  // gone.
  if (closeLoader) ctx.ui().closeWait();
  return outcomeOf(ctx, res, caller, quiet);
}

PendingPost startPost(Context& ctx, const std::string& json, const std::string& url, Caller caller, bool quiet) {
  // Malformed JSON throws here, before a request is started or counted.
  auto pending = ctx.transport().start(requestOf(ctx, "POST", url, parseJson(json).dump()));
  return PendingPost(ctx, url, caller, quiet, std::move(pending));
}

PendingPost::PendingPost(Context& ctx, std::string url, Caller caller, bool quiet,
                         std::unique_ptr<PendingResponse> pending)
    : ctx_(&ctx), url_(std::move(url)), caller_(caller), quiet_(quiet), pending_(std::move(pending)) {
  // Same rule as in PendingGet: one increment here, one decrement in outcome() or the destructor,
  // with pending_ as the mark.
  ++ctx_->connection.requests_in_flight;
}

PendingPost::PendingPost(PendingPost&& other) noexcept
    : ctx_(other.ctx_),
      url_(std::move(other.url_)),
      caller_(other.caller_),
      quiet_(other.quiet_),
      pending_(std::move(other.pending_)) {}

PendingPost::~PendingPost() {
  if (pending_) --ctx_->connection.requests_in_flight;
}

bool PendingPost::whenAnswered(std::function<void()> done) {
  // Once outcome() has taken the answer this is false and done is dropped without being called.
  return pending_ && pending_->whenAnswered(std::move(done));
}

PostOutcome PendingPost::outcome() {
  // A second call gives a default outcome, with no toast and no log line.
  if (!pending_) return {};
  HttpResponse res = pending_->wait();
  pending_.reset();
  --ctx_->connection.requests_in_flight;
  noteAnswer(*ctx_, "POST", url_, res);
  return outcomeOf(*ctx_, res, caller_, quiet_);
}

db::SqliteJson getSqliteJson(Context& ctx, const std::string& table) {
  // At most one row: of several definitions with the same name, the one with the highest id.
  return db::selectSqlite(ctx.db(), "m_mobile_sqlite", "*", "where nama = ?", "order by id desc limit 1",
                          {table});
}

std::string getUrl(Context& ctx, const std::string& table, const std::string& action) {
  auto rows = getSqliteJson(ctx, table);
  // Checked before the action, so a table without a definition throws even for an action that is
  // not known.
  if (rows.empty()) throw NoDefinitionError("no definition of table " + table);
  const char* column = action == "tampil"   ? "url_get"
                       : action == "insert" ? "url_post"
                       : action == "update" ? "url_update"
                       : action == "delete" ? "url_delete"
                                            : nullptr;
  // An unknown action gives an empty address rather than an exception, so callers must test for
  // it.
  if (!column) return "";
  const auto& path = rows[0][column];
  if (!path.is_string()) throw NoDefinitionError("table " + table + " has no " + column);
  // Joined as they stand: for "insert" the result is the base followed by the text in url_post, so
  // any slash between them must already be in one of the two.
  return ctx.options().apiBase + path.get<std::string>();
}

// Base64 text may hold '+', '/' or '=', which become %2B, %2F and %3D; a bare slash would start a
// new path segment.
std::string base64Segment(std::string_view text) { return pathSegment(base64encode(text)); }

std::string pathSegment(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so bytes from 80 up give a table index of 0 to 15: C3 has the halves 12 and 3 and
  // becomes %C3. A space becomes %20.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace lumora::net
