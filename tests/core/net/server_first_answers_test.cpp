// The writes that go to the server first read its answer in the form the server gives it. A 200 of
// any other form (a captive portal's page, an empty object, another server's JSON, a text nested far
// too deeply) is no answer: nothing changes locally, the user hears the step's no-server message and
// what was typed stays for another try.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../account/account_support.h"
#include "account/akun.h"
#include "account/logout.h"
#include "common/base64.h"
#include "db/db_helper.h"
#include "forms/crud_actions.h"
#include "profile/profil.h"
#include "profile/region_lists.h"
#include "qris/qris_store.h"
#include "shift/shift.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;
using testing::LoggedIn;

constexpr const char* kTidakTerkoneksi = "Tidak Terkoneksi Ke Internet";
constexpr const char* kSuplier = "t_retail_suplier";
constexpr const char* kTyped = "CV Ketikan";  // what the user typed, in a form slot

// Each of these is sent with status 200, so the status alone cannot tell the caller that the
// answer is not the server's.
struct NotTheServers {
  const char* name;
  std::string body;
  const char* contentType;
};

std::vector<NotTheServers> notTheServersAnswers() {
  // Balanced brackets, so this is well-formed JSON whose depth is the difficulty. The last answer
  // wraps it in an otherwise right-looking row with a status text and an id, so checking those two
  // is not enough.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  return {
      {"a captive portal's page", "<html><body>Silahkan Login WiFi</body></html>", "text/html"},
      {"an empty object", "{}", "application/json"},
      {"JSON of another form", R"({"message": "OK", "data": [{"id": 5}]})", "application/json"},
      {"100,000 levels deep", deep, "application/json"},
      {"100,000 levels deep inside the row",
       R"({"status": "Data Berhasil Disimpan", "data": {"id": 5, "nama_suplier": )" + deep + "}}", "application/json"},
  };
}

// A logged-in shop with the local database and the development server behind it. The helpers read
// both sides, so a step can be prepared through the server and then compared locally.
struct Shop {
  LoggedIn t;
  Shop() {
    ctx().pos.tabel_kode = "retail";
    ctx().akun.kode_toko = "TK0002";
    ctx().setting.latlng = "-6.2,106.8";
  }
  Context& ctx() { return t.ctx(); }
  devserver::DevServer& server() { return *t.s.server; }
  RecordingUi& ui() { return t.s.ui(); }
  // Ordered by id, so two snapshots of an unchanged table are equal as JSON.
  Json rows(const std::string& table) { return db::selectSqlite(t.db(), table, "*", "", "order by id"); }
  // The stored row count of a table. Compared along with the rows, it catches a failed write that
  // leaves the rows alone but still changes the count.
  Json counter(const std::string& table) {
    return db::selectSqlite(t.db(), "m_mobile_sqlite", "total_data", "where nama = ?", "", {table});
  }
  static std::string suplier(const std::string& nama) {
    return Json{{"data", {{"id_toko", "2"}, {"nama_suplier", nama}, {"active", "1"}}},
                {"total_data", 0},
                {"file_upload_gambar_path", ""},
                {"file_upload_gambar_sebelumnya", ""},
                {"file_upload_gambar", ""}}
        .dump();
  }
  // Saves a supplier through the normal path and returns the id the server gave it. The steps
  // later take the id from the local row; the two must agree, or the request would miss the path
  // that was set up.
  int64_t savedSuplier() {
    EXPECT_EQ(forms::kirimSimpan(ctx(), kSuplier, suplier("CV Lama")), forms::CrudResult::done);
    return server().tableRows(2, kSuplier).back()["id"].get<int64_t>();
  }
  // The shop's profile edit form as it opens, its region lists read.
  void openProfile() {
    // The account fields have to be filled before they are copied into the form below.
    account::setUsers(ctx());
    account::setToko(ctx());
    const auto& a = ctx().akun;
    const std::string texts[] = {a.nama_pemilik, a.email, a.tlp, a.nama_jenis_usaha, a.alamat};
    // The fields go into slots "1" to "5" in this order, so the owner's name is in slot 1, the
    // slot the test later overwrites with the typed text.
    for (int i = 0; i < 5; ++i) ctx().formSlots.setEdit(std::to_string(i + 1))->setText(texts[i]);
    const std::string names[] = {a.nama_provinsi, a.nama_kabupaten, a.nama_kecamatan, a.nama_kelurahan};
    for (profile::Region r : profile::kRegions) {
      // names is indexed by the Region's number, so its order has to follow that of the enum. The
      // name is put in the slot before that region's list is loaded.
      ctx().formSlots.setSpinnertxt(profile::levelOf(r).slot, names[static_cast<int>(r)]);
      profile::loadRegion(ctx(), r);
    }
  }
  Json profile() {
    const auto& a = ctx().akun;
    return Json::array({rows("toko"), a.nama_pemilik, a.icon_toko});
  }
  static Json qrisRecord() {
    return {{"bank", "CONTOH"}, {"merchant_name", "TOKO CONTOH"}, {"merchant_city", "BANDUNG"}, {"active", "1"}};
  }
};

// The path names the row by an encoded condition on its id and shop 2, and has to match character
// for character what the form's call builds.
std::string rowPath(const std::string& operation, int64_t id) {
  return operation + "-" + kSuplier + "/" + base64encode(forms::rowCondition(id, 2));
}

// For each step: prepare the shop, take a snapshot, run the step against the five wrong answers,
// and compare after each. At the end the same step runs with the server's own answer and must
// succeed.
TEST(ServerFirstWrites, AnAnswerThatIsNotTheServersChangesNothing) {
  struct Step {
    const char* name;
    // Prepares what the step works on (through the server as usual); answers the path it writes to.
    std::function<std::string(Shop&)> arrange;
    std::function<bool(Shop&)> run;  // true when the step reported success
    std::function<Json(Shop&)> state;
    // When true, at least one closeWait is required even if the step opens no dialog itself:
    // max(0, 1) = 1. When false, the step has to close just as many as it opened.
    bool closesWait = true;  // closes the wait dialog its caller opened
    const char* firstToast = nullptr;  // what the step says before it sends
  };
  const std::vector<Step> steps = {
      {"a form's save", [](Shop&) { return std::string("insert-t_retail_suplier"); },
       [](Shop& s) { return forms::kirimSimpan(s.ctx(), kSuplier, Shop::suplier("CV Baru")) != forms::CrudResult::failed; },
       [](Shop& s) { return Json::array({s.rows(kSuplier), s.counter(kSuplier)}); }},
      {"a form's update", [](Shop& s) { return rowPath("update", s.savedSuplier()); },
       [](Shop& s) {
         // Taken from the local row when the step runs. A failed update leaves that row in place,
         // so the same id serves for each try.
         const int64_t id = s.rows(kSuplier)[0]["id"].get<int64_t>();
         return forms::kirimUpdate(s.ctx(), kSuplier, id, Shop::suplier("CV Baru")) != forms::CrudResult::failed;
       },
       [](Shop& s) { return Json::array({s.rows(kSuplier), s.counter(kSuplier)}); }},
      {"a form's delete", [](Shop& s) { return rowPath("delete", s.savedSuplier()); },
       [](Shop& s) {
         const int64_t id = s.rows(kSuplier)[0]["id"].get<int64_t>();
         return forms::kirimDelete(s.ctx(), kSuplier, id) != forms::CrudResult::failed;
       },
       [](Shop& s) { return Json::array({s.rows(kSuplier), s.counter(kSuplier)}); }},
      {"the shift start", [](Shop&) { return std::string("insert-t_checking"); },
       [](Shop& s) { return shift::startWork(s.ctx(), "2024-03-07 07:59:58", "Dewi", "Shift 1"); },
       [](Shop& s) { return Json::array({s.rows("t_checking"), s.ctx().akun.status_work, s.ctx().akun.id_checking}); }},
      {"the shift stop with the counted cash",
       [](Shop& s) {
         // A stop needs a running shift. The start also fills id_checking, so the path can be
         // built only after it.
         EXPECT_TRUE(shift::startWork(s.ctx(), "2024-03-07 07:59:58", "Dewi", "Shift 1"));
         return "update-t_checking/" + s.ctx().akun.id_checking;
       },
       [](Shop& s) { return shift::stopWork(s.ctx(), true, 150000); },
       [](Shop& s) { return Json::array({s.rows("t_checking"), s.ctx().akun.status_work}); }},
      {"the shift stop",
       [](Shop& s) {
         EXPECT_TRUE(shift::startWork(s.ctx(), "2024-03-07 07:59:58", "Dewi", "Shift 1"));
         return "update-t_checking/" + s.ctx().akun.id_checking;
       },
       [](Shop& s) { return shift::stopWork(s.ctx()); },
       [](Shop& s) { return Json::array({s.rows("t_checking"), s.ctx().akun.status_work}); }},
      {"the QRIS merchant save", [](Shop&) { return std::string("insert-t_qris_unit_usaha"); },
       [](Shop& s) { return qris::simpanQris(s.ctx(), Shop::qrisRecord()); },
       [](Shop& s) { return Json::array({s.rows(qris::kQrisTable), s.counter(qris::kQrisTable)}); }},
      {"the QRIS merchant delete",
       [](Shop& s) {
         EXPECT_TRUE(qris::simpanQris(s.ctx(), Shop::qrisRecord()));
         const int64_t id = s.rows(qris::kQrisTable)[0]["id"].get<int64_t>();
         // The condition is written out here and must equal the one hapusQris builds from the
         // record, spaces included, since it is compared in encoded form.
         return "delete-t_qris_unit_usaha/" + base64encode("id=" + std::to_string(id) + " and id_toko=2");
       },
       [](Shop& s) { return qris::hapusQris(s.ctx(), s.rows(qris::kQrisTable)[0]); },
       [](Shop& s) { return Json::array({s.rows(qris::kQrisTable), s.counter(qris::kQrisTable)}); }},
      {"the shop profile save",
       [](Shop& s) {
         s.openProfile();
         return "update-toko/" + base64encode("id=2");
       },
       [](Shop& s) { return profile::SimpanProfil(s.ctx()); }, [](Shop& s) { return s.profile(); }, false},
      {"the shop logo upload",
       [](Shop& s) {
         s.openProfile();
         // The upload takes the picture from this slot as Base64 text, so it has to be set before
         // the step runs.
         s.ctx().formSlots.gambar_upload = base64encode(std::string("\xff\xd8\xff\xe0JFIF\xff\xd9", 10));
         return "update-toko/" + base64encode("id=2");
       },
       [](Shop& s) { return profile::UploadFotoProfil(s.ctx()); }, [](Shop& s) { return s.profile(); }, false,
       "Mohon Tunggu Sedang Upload Gambar"},
      {"the password check before a logout", [](Shop&) { return std::string("cek-password"); },
       [](Shop& s) { return account::cekPassword(s.ctx(), testing::kDemoPassword); }, [](Shop&) { return Json(); },
       false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // One shop for the five wrong answers and the final good one. That works because a failed try
    // must change nothing, and it makes the last run a real retry.
    Shop shop;
    const std::string path = step.arrange(shop);
    // Taken after the preparation, which writes rows of its own.
    const Json before = step.state(shop);
    for (const auto& answer : notTheServersAnswers()) {
      SCOPED_TRACE(answer.name);
      // Set again before each try, so the check below shows that this very failure kept the text.
      shop.ctx().formSlots.setEdit(1)->setText(kTyped);
      shop.ui().clear();
      shop.server().setAnswer(path, 200, answer.body, answer.contentType);
      EXPECT_FALSE(step.run(shop));
      // Shows that the step did send to the prepared path. A wrong path or a refusal before
      // sending would otherwise look like a correct failure.
      EXPECT_GT(shop.server().requestCount(path), 0);
      EXPECT_EQ(step.state(shop), before);
      std::vector<std::string> toasts{kTidakTerkoneksi};
      if (step.firstToast) toasts.insert(toasts.begin(), step.firstToast);
      EXPECT_EQ(shop.ui().toasts(), toasts);
      // No wait dialog stays: the step's own, or its caller's that the step closes.
      EXPECT_GE(shop.ui().count("closeWait"), std::max(shop.ui().count("showWait"), step.closesWait ? 1 : 0));
      EXPECT_EQ(shop.ctx().formSlots.EditTextku(1), kTyped);
      // Removes the wrong answer, so the run after the loop reaches the server's normal handling.
      shop.server().clearAnswers();
    }
    // The server's own answer still does what the step is for.
    shop.ui().clear();
    // Shows that the failures came from the answers and not from a badly prepared step, and that
    // nothing left over from them blocks another try.
    EXPECT_TRUE(step.run(shop));
  }
}

}  // namespace
}  // namespace lumora
