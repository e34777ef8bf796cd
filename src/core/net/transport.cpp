/*
 * Gives a transport that only implements send() a working start(): the response keeps its own copy
 * of the request and sends it inside wait(), on the waiting thread.
 */
#include "net/transport.h"

namespace lumora::net {
namespace {

class LazyResponse final : public PendingResponse {
 public:
  LazyResponse(Transport& transport, HttpRequest request) : transport_(transport), request_(std::move(request)) {}
  HttpResponse wait() override {
    HttpResponse response = transport_.send(request_);
    if (request_.arrived) request_.arrived(response);
    return response;
  }

 private:
  // A reference, so the transport must outlive the response.
  Transport& transport_;
  HttpRequest request_;
};

}  // namespace

std::unique_ptr<PendingResponse> Transport::start(const HttpRequest& request) {
  return std::make_unique<LazyResponse>(*this, request);
}

}  // namespace lumora::net
