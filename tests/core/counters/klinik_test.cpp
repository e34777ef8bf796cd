#include "counters/klinik.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "counter_rows.h"
#include "counters/pasien.h"
#include "sales/drafts.h"
#include "sales/simpan_data.h"

namespace lumora::counters {
namespace {

using testing::Klinik;
using Json = nlohmann::ordered_json;

// Registers a new patient's visit as the form's "Simpan" does; answers the visit's code.
std::string daftar(Klinik& t, const std::string& nik, const std::string& nama) {
  t->formSlots.setResetdata();
  t->formSlots.setEdit(10)->setText(nik);
  fillFormPasien(*t, cekNik(*t, nik) ? FormPasien::ditemukan : FormPasien::baru, Json::object());
  t.fillForm(nik, nama);
  EXPECT_TRUE(AddUpdatePemeriksaan(*t, FormPasien::baru, Json::object(), ""));
  t.clock->advanceSeconds(1);
  return t.rows("_transaksi").back()["kode_transaksi"];
}

// Pays the loaded visit as the checkout does.
void bayar(Klinik& t) {
  auto& s = t->formSlots;
  s.setEdit(10)->setText(t->pos.draft_kode);
  s.setEdit(11)->setText("Pengobatan");
  s.setSpinnertxt(12, "TUNAI");
  s.setSpinnertxt(13, "Tersimpan");
  ASSERT_TRUE(sales::setSimpanData(*t));
}

TEST(PatientRegistration, ChecksInOrderWithTheirMessages) {
  Klinik t;
  struct Step {
    std::function<void(forms::SetTextEditController&)> fill;
    const char* refusal;
  };
  const std::vector<Step> steps = {
      {[](auto&) {}, "NIK Belum Di Isi"},
      {[](auto& s) { s.setEdit(1)->setText("3201010101900001"); }, "Nama Belum Di Isi"},
      {[](auto& s) {
         s.setEdit(2)->setText("Ani");
         s.setSpinnertxt(3, kPilihJenisKelamin);
       },
       "Jenis Kelamin Belum Di Pilih"},
      {[](auto& s) { s.setSpinnertxt(3, "PEREMPUAN"); }, "Tempat Lahir Belum Di Isi"},
      {[](auto& s) { s.setEdit(4)->setText("Bogor"); }, "Tanggal Lahir Belum Di Isi"},  // the date never picked
      {[](auto& s) { s.setDate(5, "1999-02-03"); }, "Alamat Lengkap Belum Di Isi"},
      {[](auto& s) {
         s.setEdit(6)->setText("Jl. Mawar");
         s.setSpinnertxt(7, kPilihJenisPelayanan);
       },
       "Jenis Pelayanan Belum Di Pilih"},
      {[](auto& s) { s.setSpinnertxt(7, "UMUM"); }, "Keluhan Penyakit Belum Di Isi"},
  };
  for (const auto& step : steps) {
    step.fill(t->formSlots);
    EXPECT_FALSE(AddUpdatePemeriksaan(*t, FormPasien::baru, Json::object(), ""));
    EXPECT_EQ(t.ui.toasts().back(), step.refusal);
  }
  EXPECT_TRUE(t.rows("_transaksi_pasien").empty());
  t->formSlots.setEdit(9)->setText("Pusing");
  ASSERT_TRUE(AddUpdatePemeriksaan(*t, FormPasien::baru, Json::object(), ""));
  EXPECT_EQ(t->formSlots.EditTextku(1), "3201010101900001") << "the save leaves the form as it was";
  auto p = t.rows("_transaksi_pasien");
  ASSERT_EQ(p.size(), 1u);
  const std::string rm = p[0]["no_rekam_medis"];
  EXPECT_TRUE(rm.starts_with("RM-12240307090503"));
  auto e = t.rows("_transaksi_pemeriksaan");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["no_bpjs"], "") << "an empty card number is stored empty";
  EXPECT_EQ(e[0]["status_transaksi"], "Baru");
  auto h = t.rows("_transaksi");
  EXPECT_EQ(h[0]["nama_transaksi"], "Pengobatan Ani");
  EXPECT_EQ(h[0]["status_transaksi"], "Draft");
  EXPECT_EQ(h[0]["kode_transaksi"], e[0]["kode_transaksi"]);
  EXPECT_TRUE(t.queued().empty()) << "nothing goes to the server before the visit is paid";
}

TEST(PatientRegistration, ModesOfTheForm) {
  Klinik t;
  const std::string first = daftar(t, "3201010101900001", "Ani");
  const std::string rm = t.rows("_transaksi_pasien")[0]["no_rekam_medis"];
  EXPECT_EQ(t.exam(first)["no_bpjs"], "0001234567890") << "stored as typed, leading zeros kept";

  // A known NIK fills the whole form, with its record number.
  auto found = cekNik(*t, "3201010101900001");
  ASSERT_TRUE(found);
  EXPECT_EQ((*found)["no_rekam_medis"], rm);
  t->formSlots.setResetdata();
  fillFormPasien(*t, FormPasien::ditemukan, *found);
  EXPECT_EQ(t->formSlots.EditTextku(2), "Ani");
  EXPECT_EQ(t->formSlots.getSpinnertxt(3), "PEREMPUAN");
  EXPECT_EQ(t->formSlots.getDateku(5), "1990-06-05");
  EXPECT_EQ(t->formSlots.EditTextku(8), "0001234567890");
  // Found mode: a corrected address is stored, a second visit joins the same record.
  t->formSlots.setEdit(6)->setText("Jl. Baru 1");
  ASSERT_TRUE(AddUpdatePemeriksaan(*t, FormPasien::ditemukan, *found, rm));
  EXPECT_EQ(t.rows("_transaksi_pasien").size(), 1u);
  EXPECT_EQ(t.rows("_transaksi_pasien")[0]["alamat"], "Jl. Baru 1");
  EXPECT_EQ(t.rows("_transaksi_pemeriksaan", "where no_rekam_medis = ?", {rm}).size(), 2u);

  // A patient without an examination is not found by the NIK check; new mode reuses it by NIK.
  t.insert("_transaksi_pasien", {{"no_rekam_medis", "RM-LAMA"}, {"nik", "3300010101900001"}, {"nama", "Lama"}});
  EXPECT_FALSE(cekNik(*t, "3300010101900001"));
  t->formSlots.setResetdata();
  t.fillForm("3300010101900001", "Budi");
  ASSERT_TRUE(AddUpdatePemeriksaan(*t, FormPasien::baru, Json::object(), ""));
  auto lama = t.rows("_transaksi_pasien", "where nik = '3300010101900001'");
  ASSERT_EQ(lama.size(), 1u);
  EXPECT_EQ(lama[0]["nama"], "Budi");
  EXPECT_EQ(t.rows("_transaksi_pemeriksaan", "where no_rekam_medis = 'RM-LAMA'").size(), 1u);

  // Edit mode corrects patient and examination; the header keeps its name and nothing is added.
  const size_t headers = t.rows("_transaksi").size();
  Json row = *cekNik(*t, "3201010101900001");
  row["kode_transaksi"] = first;
  t->formSlots.setResetdata();
  fillFormPasien(*t, FormPasien::edit, row);
  t->formSlots.setEdit(2)->setText("Ani Lestari");
  t->formSlots.setEdit(9)->setText("Gigi berlubang");
  ASSERT_TRUE(AddUpdatePemeriksaan(*t, FormPasien::edit, row, rm));
  EXPECT_EQ(t.rows("_transaksi").size(), headers);
  EXPECT_EQ(t.rows("_transaksi_pasien", "where no_rekam_medis = ?", {rm})[0]["nama"], "Ani Lestari");
  EXPECT_EQ(t.exam(first)["keluhan_penyakit"], "Gigi berlubang");
  EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = ?", {first})[0]["nama_transaksi"], "Pengobatan Ani");
}

TEST(PatientQueue, LoadParkAndPayAVisit) {
  Klinik t;
  const std::string kode = daftar(t, "3201010101900001", "Ani");
  ProvideControllerKlinik q;
  q.setDataPasien(*t);
  ASSERT_EQ(q.listAntrian.size(), 1u);
  EXPECT_EQ(q.listAntrian[0]["nama"], "Ani");
  EXPECT_EQ(q.listAntrian[0]["nik"], "3201010101900001");

  // Loaded and left with an empty cart: it stays "Baru", its header "Draft".
  muatPasien(*t, kode);
  EXPECT_TRUE(t->pos.pasien_open);
  EXPECT_EQ(t.rows("_transaksi")[0]["status_transaksi"], "Keranjang");
  EXPECT_EQ(simPanDraft(*t).home, "pos_klinik");
  EXPECT_EQ(t.exam(kode)["status_transaksi"], "Baru");
  EXPECT_EQ(t.rows("_transaksi")[0]["status_transaksi"], "Draft");

  // Parked with a service: "Proses", the service kept for the next load.
  muatPasien(*t, kode);
  t.addService();
  ASSERT_EQ(t->pos.total, 75000);
  simPanDraft(*t);
  EXPECT_EQ(t.exam(kode)["status_transaksi"], "Proses");
  EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = ? and status_transaksi = 'Draft'", {kode}).size(), 1u);
  EXPECT_EQ(t.rows("_service")[0]["total_harga_keluar"], 0) << "held lines' money does not count";
  muatPasien(*t, kode);
  EXPECT_EQ(t->pos.total, 75000);

  bayar(t);
  EXPECT_EQ(t.exam(kode)["status_transaksi"], "Selesai");
  q.setDataPasien(*t);
  EXPECT_TRUE(q.listAntrian.empty()) << "a paid visit leaves the queue";
  auto queued = t.queued();
  std::vector<std::string> kinds;
  for (const auto& r : queued) kinds.push_back(r[0] + " " + r[1]);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "t_klinik_transaksi_pemeriksaan insert"), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "t_klinik_transaksi_pasien insert"), kinds.end());
}

// The patient goes to the server as an insert once, then as updates.
TEST(PatientQueue, APatientIsSentOnceAsAnInsert) {
  Klinik t;
  const std::string one = daftar(t, "3201010101900001", "Ani");
  const std::string two = daftar(t, "3201010101900001", "Ani");  // a second waiting visit of the same new patient
  auto pasienOps = [&] {
    std::vector<std::string> ops;
    for (const auto& r : t.queued())
      if (r[0] == "t_klinik_transaksi_pasien") ops.push_back(r[1]);
    return ops;
  };
  muatPasien(*t, one);
  t.addService();
  bayar(t);
  EXPECT_EQ(pasienOps(), std::vector<std::string>{"insert"}) << "another visit still waits: the patient is new there";
  muatPasien(*t, two);
  t.addService();
  bayar(t);
  EXPECT_EQ(pasienOps(), (std::vector<std::string>{"insert", "update"}));

  // A patient the server sent (it carries its id) is an update from its first paid visit here.
  t.insert("_transaksi_pasien", {{"id", 501}, {"no_rekam_medis", "RM-DEMO"}, {"nik", "3999010101900001"}, {"nama", "Demo"}});
  t.insert("_transaksi_pemeriksaan", {{"id", 501}, {"kode_transaksi", "PJ-OLD"}, {"no_rekam_medis", "RM-DEMO"},
                                      {"status_transaksi", "Selesai"}});
  Json found = *cekNik(*t, "3999010101900001");
  t->formSlots.setResetdata();
  t.fillForm("3999010101900001", "Demo");
  ASSERT_TRUE(AddUpdatePemeriksaan(*t, FormPasien::ditemukan, found, "RM-DEMO"));
  muatPasien(*t, t.rows("_transaksi").back()["kode_transaksi"]);
  t.addService();
  bayar(t);
  EXPECT_EQ(pasienOps(), (std::vector<std::string>{"insert", "update", "update"}));
}

// Which visit the cart holds is read from the store: after a restart with a visit loaded, what is
// opened next holds only its own items and the loaded visit waits with its own.
TEST(PatientQueue, ARestartWithAVisitLoadedPutsNothingOnTheNextBill) {
  for (bool anotherVisit : {true, false}) {
    SCOPED_TRACE(anotherVisit ? "another visit" : "Kasir Apotik");
    Klinik t;
    const std::string first = daftar(t, "3201010101900001", "Ani");
    const std::string second = daftar(t, "3202020202900002", "Budi");
    muatPasien(*t, second);
    t.addService();
    simPanDraft(*t);
    muatPasien(*t, first);
    t.addService();
    t.restart();

    if (anotherVisit) {
      muatPasien(*t, second);
      EXPECT_EQ(t->pos.total, 75000);
      for (const auto& l : t.cartLines()) EXPECT_EQ(l["kode_transaksi"], second);
      simPanDraft(*t);
      EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = ?", {second}).size(), 1u);
    } else {
      kasirApotik(*t);
      EXPECT_TRUE(t.cartLines().empty());
    }
    EXPECT_EQ(t.exam(first)["status_transaksi"], "Proses");
    EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = ?", {first}).at(0)["status_transaksi"], "Draft");
    auto lines = t.rows("_transaksi_log", "where kode_transaksi = ?", {first});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["status_transaksi"], "Draft");
    EXPECT_EQ(lines[0]["total"], 75000);
  }
}

TEST(PatientQueue, DeletingAVisit) {
  Klinik t;
  const std::string only = daftar(t, "3201010101900001", "Ani");
  const std::string first = daftar(t, "3202020202900002", "Budi");
  const std::string second = daftar(t, "3202020202900002", "Budi");
  muatPasien(*t, second);
  t.addService();
  simPanDraft(*t);

  ProvideControllerKlinik q;
  // The only visit of a new patient takes the patient with it.
  q.setDeletePasien(*t, t.exam(only)["no_rekam_medis"], only);
  EXPECT_EQ(t.ui.toasts().back(), kBerhasilTerhapus);
  EXPECT_TRUE(t.rows("_transaksi_pasien", "where nik = '3201010101900001'").empty());
  EXPECT_TRUE(t.rows("_transaksi", "where kode_transaksi = ?", {only}).empty());
  // With two visits the patient stays; the deleted visit's lines go and its service's totals follow.
  ASSERT_TRUE(hapusKunjungan(*t, second));
  EXPECT_EQ(t.rows("_transaksi_pasien", "where nik = '3202020202900002'").size(), 1u);
  EXPECT_TRUE(t.rows("_transaksi_log", "where kode_transaksi = ?", {second}).empty());
  EXPECT_EQ(t.rows("_service")[0]["total_keluar"], 0);
  q.setDataPasien(*t);
  EXPECT_EQ(q.listAntrian.size(), 1u);
  EXPECT_EQ(q.listAntrian[0]["kode_transaksi"], first);
  EXPECT_TRUE(t.queued().empty());

  // A patient the server knows stays even when its only waiting visit goes.
  t->db().run("UPDATE t_klinik_transaksi_pasien SET id = 77 where nik = '3202020202900002'");
  ASSERT_TRUE(hapusKunjungan(*t, first));
  EXPECT_EQ(t.rows("_transaksi_pasien", "where nik = '3202020202900002'").size(), 1u);

  // A paid visit is not a waiting one: nothing of it is deleted.
  const std::string paid = daftar(t, "3203030303900003", "Citra");
  muatPasien(*t, paid);
  t.addService();
  bayar(t);
  EXPECT_FALSE(hapusKunjungan(*t, paid));
  EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = ?", {paid}).size(), 1u);
}

TEST(PatientQueue, HeldSalesPageActsOnWaitingVisits) {
  Klinik t;
  const std::string kode = daftar(t, "3201010101900001", "Ani");
  muatPasien(*t, kode);
  t.addService();
  simPanDraft(*t);
  // Waiting visits are held sales too; saving one from the held-sales page closes its examination.
  ASSERT_TRUE(sales::simpandataDraft(*t, kode, {}));
  EXPECT_EQ(t.exam(kode)["status_transaksi"], "Selesai");
  bool examQueued = false;
  for (const auto& r : t.queued()) examQueued = examQueued || r[0] == "t_klinik_transaksi_pemeriksaan";
  EXPECT_TRUE(examQueued);
}

TEST(PatientQueue, ASaleOfNoVisitIsAskedAbout) {
  Klinik t;
  kasirApotik(*t);
  EXPECT_TRUE(t->pos.pasien_open);
  t.addService();
  EXPECT_TRUE(simPanDraft(*t).ask);
  EXPECT_EQ(t.cartLines().size(), 1u) << "\"Tidak\" keeps the cart";
  buangKeranjang(*t);
  EXPECT_TRUE(t.cartLines().empty());
  EXPECT_EQ(t.rows("_service")[0]["total_keluar"], 0);
}

}  // namespace
}  // namespace lumora::counters
