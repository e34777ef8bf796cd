#include "net/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "build_config.h"
#include "net/workers.h"

namespace lumora::net {
namespace {

std::once_flag g_curlInit;

// The answer's bytes as they arrive, decompressed, up to a limit: a compressed bomb or an endless
// answer must not take the machine's memory.
struct BodySink {
  std::string* body;
  size_t limit;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  if (n > sink->limit - std::min(sink->limit, sink->body->size())) return 0;  // aborts the transfer
  sink->body->append(data, n);
  return n;
}

std::string trim(std::string s) {
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
  s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
  return s;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto& headers = *static_cast<std::map<std::string, std::string>*>(user);
  std::string line(data, size * count);
  // A new status line (an interim 100 Continue before the real answer) starts a fresh set.
  if (line.rfind("HTTP/", 0) == 0) {
    headers.clear();
    return size * count;
  }
  auto colon = line.find(':');
  if (colon == std::string::npos) return size * count;
  std::string name = trim(line.substr(0, colon));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  headers[name] = trim(line.substr(colon + 1));
  return size * count;
}

}  // namespace

struct CurlTransport::Pool {
  std::mutex mutex;
  std::vector<CURL*> idle;

  CURL* take() {
    {
      std::lock_guard lock(mutex);
      if (!idle.empty()) {
        CURL* h = idle.back();
        idle.pop_back();
        curl_easy_reset(h);  // keeps the connection cache
        return h;
      }
    }
    return curl_easy_init();
  }
  void give(CURL* h) {
    std::lock_guard lock(mutex);
    idle.push_back(h);
  }
  ~Pool() {
    for (CURL* h : idle) curl_easy_cleanup(h);
  }
};

Timeouts Timeouts::fromBuild() { return {build::kConnectTimeoutMs, build::kRequestTimeoutMs}; }

CurlTransport::CurlTransport(Timeouts timeouts)
    : pool_(std::make_unique<Pool>()), workers_(std::make_unique<Workers>()), timeouts_(timeouts), maxAnswerBytes_(build::kMaxAnswerBytes) {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransport::~CurlTransport() = default;

HttpResponse CurlTransport::send(const HttpRequest& request) {
  HttpResponse response;
  CURL* h = pool_->take();
  if (!h) return response;

  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // No "Expect: 100-continue" round trip before larger bodies.
  headers = curl_slist_append(headers, "Expect:");

  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // A server that accepts and then stalls must not hold the request (and the wait dialog) for ever.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts_.requestMs);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  BodySink sink{&response.body, maxAnswerBytes_};
  // A declared length over the limit is refused before any byte is read.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxAnswerBytes_));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.headers);
  if (request.method == "POST") {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
  } else {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  }

  CURLcode rc = curl_easy_perform(h);
  long status = 0, opened = 0;
  if (rc == CURLE_OK) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &opened) == CURLE_OK) connections_ += opened;
  curl_slist_free_all(headers);

  if (rc != CURLE_OK || status == 0) {
    // Refused, unreachable, a failed certificate check or a broken answer: no answer at all.
    curl_easy_cleanup(h);
    return {};
  }
  pool_->give(h);
  response.status = static_cast<int>(status);
  return response;
}

namespace {

class WorkerResponse final : public PendingResponse {
 public:
  WorkerResponse(CurlTransport& transport, Workers& workers, HttpRequest request) : slot_(std::make_shared<Slot>()) {
    workers.run([slot = slot_, &transport, request = std::move(request)] {
      HttpResponse response;
      try {
        response = transport.send(request);
      } catch (...) {
        // A request that fails on its thread is a request without an answer.
      }
      if (request.arrived) request.arrived(response);
      std::lock_guard lock(slot->mutex);
      slot->response = std::move(response);
      slot->done = true;
      slot->arrived.notify_all();
    });
  }
  ~WorkerResponse() override { finished(); }
  HttpResponse wait() override {
    finished();
    return std::move(slot_->response);
  }

 private:
  struct Slot {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    HttpResponse response;
  };
  void finished() {
    std::unique_lock lock(slot_->mutex);
    slot_->arrived.wait(lock, [&] { return slot_->done; });
  }
  std::shared_ptr<Slot> slot_;
};

}  // namespace

std::unique_ptr<PendingResponse> CurlTransport::start(const HttpRequest& request) {
  return std::make_unique<WorkerResponse>(*this, *workers_, request);
}

}  // namespace lumora::net
