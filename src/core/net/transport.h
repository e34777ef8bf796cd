#pragma once
#include <map>
#include <string>

namespace lumora::net {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::map<std::string, std::string> headers;
  std::string body;
};

struct HttpResponse {
  int status = 0;  // 0: no answer (refused, unreachable, broken connection)
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;  // raw bytes as received
};

// Sends one request and waits for its answer. Implementations never log bodies or the token.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual HttpResponse send(const HttpRequest& request) = 0;
};

}  // namespace lumora::net
