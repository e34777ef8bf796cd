// The identity forms of the clinic (patients) and the rental counter (customers) share their checks:
// what is no identity is refused with its message, and nothing is stored.
#include <gtest/gtest.h>

#include <functional>

#include "counters/pasien.h"
#include "counters/rental.h"
#include "forms/set_text_edit_controller.h"
#include "support/sale_rows.h"

namespace lumora::counters {
namespace {

using Json = nlohmann::ordered_json;
using Slots = forms::SetTextEditController;

constexpr char kNik[] = "3171012301850001";

// Every field filled as a cashier fills it, for both forms (the rental's telephone is text slot 7,
// the clinic's service kind drop-down 7).
void fill(Slots& s) {
  s.setEdit(1)->setText(kNik);
  s.setEdit(2)->setText("Siti Rahayu");
  s.setSpinnertxt(3, "PEREMPUAN");
  s.setEdit(4)->setText("Bandung");
  s.setDate(5, "1990-06-05");
  s.setEdit(6)->setText("Jl. Cempaka No. 4");
  s.setEdit(7)->setText("081234567890");
  s.setSpinnertxt(7, "UMUM");
  s.setEdit(9)->setText("Sakit gigi");
}

TEST(IdentityForms, RefuseWhatIsNoIdentity) {
  struct Case {
    const char* what;
    std::function<void(Slots&)> spoil;
    const char* refusal;
  };
  const auto nik = [](const char* text) { return [text](Slots& s) { s.setEdit(1)->setText(text); }; };
  const auto lahir = [](const char* text) { return [text](Slots& s) { s.setDate(5, text); }; };
  const std::vector<Case> cases = {
      {"a NIK that is SQL", nik("' OR 1=1 --abc"), kNikHarus16Digit},
      {"a short NIK", nik("3201"), kNikHarus16Digit},
      {"a NIK of 17 digits", nik("31710123018500011"), kNikHarus16Digit},
      {"a NIK with letters", nik("31710123018500ab"), kNikHarus16Digit},
      {"a NIK with a blank", nik("3171012301850001 "), kNikHarus16Digit},
      {"a name of 10,000 characters", [](Slots& s) { s.setEdit(2)->setText(std::string(10000, 'A')); },
       kNamaTerlaluPanjang},
      {"a name of 101 characters", [](Slots& s) { s.setEdit(2)->setText(std::string(101, 'A')); },
       kNamaTerlaluPanjang},
      {"born tomorrow", lahir("2024-03-08"), kTanggalLahirMelebihiHariIni},
      {"born in 2999", lahir("2999-01-01"), kTanggalLahirMelebihiHariIni},
      {"born on a day no calendar has", lahir("1990-02-30"), kTanggalLahirTidakValid},
      {"born on no date at all", lahir("kemarin"), kTanggalLahirTidakValid},
  };
  struct Form {
    const char* kode;
    const char* table;
    std::function<bool(Context&)> save;
  } forms[] = {
      {"10007", "_transaksi_pasien",
       [](Context& c) { return AddUpdatePemeriksaan(c, FormPasien::baru, Json::object(), ""); }},
      {"10008", "_transaksi_pelanggan", [](Context& c) { return AddUpdateLayananRental(c, ""); }},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.kode);
    lumora::testing::ShopContext t(form.kode);
    t.clock->set({2024, 3, 7, 9, 0, 0});
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      t->formSlots.setResetdata();
      fill(t->formSlots);
      c.spoil(t->formSlots);
      EXPECT_FALSE(form.save(*t));
      EXPECT_EQ(t.ui.toasts().back(), c.refusal);
    }
    EXPECT_TRUE(t.rows(form.table).empty());
    EXPECT_TRUE(t.rows("_transaksi").empty());

    // The edges that are an identity: a name of 100 characters (counted as characters, not bytes),
    // born today, a birth date stored with its time.
    t->formSlots.setResetdata();
    fill(t->formSlots);
    std::string name;
    for (int i = 0; i < 100; ++i) name += "\xC3\x89";  // "É"
    t->formSlots.setEdit(2)->setText(name);
    t->formSlots.setDate(5, "2024-03-07");
    EXPECT_TRUE(form.save(*t)) << t.ui.toasts().back();
    t->formSlots.setResetdata();
    fill(t->formSlots);
    t->formSlots.setDate(5, "1990-06-05 00:00:00");
    EXPECT_TRUE(form.save(*t)) << t.ui.toasts().back();
    EXPECT_EQ(t.rows(form.table).at(0)["nik"], kNik);
  }
}

}  // namespace
}  // namespace lumora::counters
