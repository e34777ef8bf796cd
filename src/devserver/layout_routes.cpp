// The layout the app downloads at start-up, login and logout.
#include "devserver/server_impl.h"

namespace lumora::devserver {

// The handlers keep a reference to impl, so it has to outlive the routes registered here.
void addLayoutRoutes(DevServer::Impl& impl) {
  impl.get("jumlah-manajemen", Access::prelogin, [&impl](const Session& s, const httplib::Request&, httplib::Response& res) {
    bool asText;
    {
      // The lock covers only the reading of the flag; it is released before the layout is fetched
      // and counted.
      std::lock_guard lock(impl.mutex);
      asText = impl.countsAsText;
    }
    DevServer::Impl::answerJson(res, 200, layoutCounts(impl.layoutFor(s), asText));
  });

  impl.get("manajemen-widget", Access::prelogin, [&impl](const Session& s, const httplib::Request&, httplib::Response& res) {
    DevServer::Impl::answerJson(res, 200, impl.layoutFor(s));
  });
}

}  // namespace lumora::devserver
