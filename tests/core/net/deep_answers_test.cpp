// An answer nested 100,000 deep at every place the app reads the server: the one bounded parser turns
// it away, the app stays up and says what it says when the answer is of no use. (The server-first
// writes meet the same answers in server_first_answers_test.cpp.)
#include <gtest/gtest.h>

#include <functional>

#include "../account/account_support.h"
#include "account/akun.h"
#include "account/login.h"
#include "common/base64.h"
#include "db/db_helper.h"
#include "forms/spinner_jenjang_model.h"
#include "layout/manajemen.h"
#include "net/curl_transport.h"
#include "profile/bantuan_provider.h"
#include "profile/kontak.h"
#include "profile/region_lists.h"
#include "qris/scanner_qris.h"
#include "sales/transaksi_controller.h"
#include "startup/startup.h"
#include "support/hostile_http.h"
#include "support/shop_session.h"
#include "sync/change_queue.h"
#include "sync/resubmit.h"
#include "sync/row_download.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;
using testing::HostileServer;
using testing::LoggedIn;
using testing::ShopSession;
using Toasts = std::vector<std::string>;

constexpr const char* kTidakTerkoneksi = "Tidak Terkoneksi Ke Internet";
constexpr const char* kTerjadiKesalahan = "Terjadi Kesalahan";

// Opening and closing brackets match, so the text is valid JSON and can be refused only for its
// depth. With inside set, the nesting sits under the key x after fields that look like an ordinary
// row, so a reader that took the outer fields before the parser had finished would be caught.
std::string deepAnswer(bool inside) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  return inside ? R"({"data": [{"id": 1, "nama": "x", "where": "id = 1", "x": )" + deep + "}]}" : deep;
}

TEST(DeepAnswers, EveryPlaceThatReadsTheServerSaysItsMessage) {
  struct Place {
    const char* name;
    const char* path;  // requests whose address holds it get the deep answer
    std::function<void(LoggedIn&)> run;
    Toasts toasts;
  };
  // The sale inserted for the push case has type 7 and the date 2024-03-02, so it falls within
  // this range.
  const sales::TarikRange range{"id_jenis_transaksi=7", "2024-03-01", "2024-03-07"};
  const std::vector<Place> places = {
      {"the layout count check at start-up", "jumlah-manajemen",
       [](LoggedIn& s) { EXPECT_EQ(startup::setLoading(s.ctx()), std::nullopt); }, {kTerjadiKesalahan}},
      {"the layout download at start-up", "manajemen-widget",
       [](LoggedIn& s) {
         // Without menu rows the counts differ, which takes the start-up past the count check to
         // the layout request. The counts themselves still come from the normal server.
         db::deleteSqlite(s.db(), "m_mobile_menu");
         EXPECT_EQ(startup::setLoading(s.ctx()), std::nullopt);
       },
       {kTerjadiKesalahan}},
      {"the token check", "deteksi-token-mobile", [](LoggedIn& s) { EXPECT_FALSE(account::deteksiToken(s.ctx())); },
       {kTerjadiKesalahan}},
      {"the login", "login-mobile",
       [](LoggedIn& s) { EXPECT_FALSE(account::setLogin(s.ctx(), "retail@lumora.test", testing::kDemoPassword)); },
       {kTerjadiKesalahan}},
      {"the account after the login", "akun-mobile",
       [](LoggedIn& s) { EXPECT_FALSE(account::setLogin(s.ctx(), "retail@lumora.test", testing::kDemoPassword)); },
       {kTerjadiKesalahan}},
      {"a page of a table's download", "page-",
       [](LoggedIn& s) { EXPECT_THROW(sync::AmbilDataJsonPage(s.ctx(), "t_retail_produk", "1", false), sync::RowDownloadError); },
       {}},
      {"a table's whole read", "tampil-t_retail_produk",
       [](LoggedIn& s) { EXPECT_ANY_THROW(sync::AmbilDataJson(s.ctx(), "t_retail_produk")); }, {}},
      {"the QRIS code tables", "get-tampil-",
       [](LoggedIn& s) { qris::getMerchantKode(s.ctx()); }, {}},
      {"a cascading choice", "relasi-berjenjang",
       [](LoggedIn& s) {
         // The second level starts with Lama as its option and value, so any change made by the
         // deep answer would show.
         forms::SpinnerJenjangModel m(s.ctx(), {{"1", "Provinsi", "Jawa Barat_?_provinsi_kabupaten", ""},
                                                 {"2", "Kabupaten", "Lama_?_", "Lama"}});
         EXPECT_EQ(m.choose(0, "Jawa Barat").outcome, forms::SpinnerJenjangModel::Outcome::unanswered);
         EXPECT_EQ(m.options(1), std::vector<std::string>{"Lama"});
       },
       {}},
      {"the region lists of the shop profile", "get-tampil-",
       [](LoggedIn& s) { EXPECT_TRUE(profile::loadRegion(s.ctx(), profile::Region::provinsi).empty()); }, {}},
      {"the contacts", "get-tampil-", [](LoggedIn& s) { EXPECT_TRUE(profile::getDataSetting(s.ctx()).empty()); }, {}},
      {"a page of the help pages", "get-page-bantuan/",
       [](LoggedIn& s) {
         // Besides having no rows, the provider must have switched loading off again, or it would
         // stay in the loading state after a failed page.
         profile::BantuanProvider help;
         help.httpgetData(s.ctx(), true);
         EXPECT_TRUE(help.rows.empty());
         EXPECT_FALSE(help.loading);
       },
       {}},
      {"a help page's text", "get-page-bantuan-detail/",
       [](LoggedIn& s) { EXPECT_EQ(profile::bantuanDetail(s.ctx(), Json{{"id", 1}}), ""); }, {}},
      {"the pull of a date range", "tampil-t_retail_transaksi",
       [&](LoggedIn& s) { EXPECT_FALSE(sales::setTarikData(s.ctx(), sales::kModeSync, range, "retail", sales::kMenimpaData)); },
       {"Gagal Sync Data: Data Transaksi Tidak Diterima, Data Lokal Tidak Diubah"}},
      {"the push of a date range", "resubmit-insert-t_retail_transaksi",  // the lines' too
       [&](LoggedIn& s) {
         // The push needs a stored sale within the range, otherwise there would be nothing to
         // send.
         db::insertSqlite(s.db(), "t_retail_transaksi", "kode_transaksi, id_jenis_transaksi, total, tgl, status_transaksi",
                          "'PJ-1', 7, 100, '2024-03-02', 'Tersimpan'");
         // Sale and lines go to addresses that both contain this path, so both are refused and the
         // message names both.
         EXPECT_FALSE(sales::setTarikData(s.ctx(), sales::kModeResubmit, range, "retail", sales::kMenimpaData));
       },
       {"Gagal Resubmit Data: Transaksi Tidak Terkirim, Detail Transaksi Tidak Terkirim"}},
      {"the resend of the queue", "resubmit-insert-t_retail_transaksi",
       [](LoggedIn& s) {
         db::insertSqlite(s.db(), "t_retail_transaksi", "kode_transaksi, total", "'PJ-1', 100");
         // Reads the id of the sale inserted just above, so it has to run before the queue row is
         // inserted.
         const Json change = ShopSession::saleInsert(s.db().lastInsertRowId(), "PJ-1", 100);
         db::insertSqlite(s.db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "?, 'insert', ?, ?",
                          {std::string("t_retail_transaksi"), base64encode(change.dump()), s.ctx().akun.id_toko});
         sync::simpandataresubmit(s.ctx());
         // The change must still be queued, since an answer that cannot be read does not confirm
         // that it was stored.
         EXPECT_EQ(sync::jumlahResubmit(s.ctx()), 1);
       },
       {kTidakTerkoneksi}},
  };
  // Each place runs twice, once with nesting as the whole answer and once with it inside a row,
  // and both must end with the same messages.
  for (const auto& place : places) {
    for (bool inside : {false, true}) {
      SCOPED_TRACE(std::string(place.name) + (inside ? ", deep inside a row" : ", deep throughout"));
      // A new session for each run, so rows inserted or deleted by one case do not reach the next.
      // It logs in over the normal connection, before the transport is replaced.
      LoggedIn shop;
      shop.ctx().pos.tabel_kode = "retail";
      HostileServer hostile;
      hostile.set(HostileServer::answer(200, deepAnswer(inside)));
      // Only requests whose address contains the place's path go to the hostile server. The rest
      // reach the normal one, so the steps leading up to the deep answer succeed.
      shop.ctx().setTransport(std::make_shared<testing::RoutingTransport>(
          std::make_shared<net::CurlTransport>(), hostile.base(), std::vector<std::string>{place.path}));
      // Messages from setting up the session must not count towards the case.
      shop.s.ui().clear();
      place.run(shop);
      shop.s.ui().pending.clear();
      // If no request reached the hostile server, the case would prove nothing even with the right
      // messages.
      EXPECT_GE(hostile.requests(), 1);
      // Compares the whole list, so an empty one means that the place must stay silent.
      EXPECT_EQ(shop.s.ui().toasts(), place.toasts);
    }
  }
}

}  // namespace
}  // namespace lumora
