/*
 * Checks how setSimpanData turns a cart into a saved sale. It reads the cart lines, the checkout
 * form and the amounts in pos, then writes one header, moves the lines to the sale's code, adds
 * lines for VAT and credit interest, and queues change records for the server, all within one
 * commit. The tests fill form and pos by hand, so the pay steps are not needed. On failure the
 * tables must be as before and the label must not reach "Selesai"; with a connection, sending
 * starts after the commit.
 */
#include "sales/simpan_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "sales/cart_support.h"
#include "support/sale_rows.h"
#include "support/shop_session.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

constexpr char kKode[] = "PJ-122403070905037";

// Defaults describe a finished cash sale. The field order matters because cases use positional
// initializers such as {"Kredit", "Perbulan", "3", "1"}; bayar stands last so that they can leave
// it out.
struct Form {
  std::string status = "Tersimpan";
  std::string jenisKredit = "";
  std::string text13 = "";
  std::string text17 = "";
  std::string bayar = "TUNAI";
};

// The checkout form and the keypad as the pay steps leave them.
void checkout(Context& ctx, const Form& f, const std::string& kode = kKode) {
  ctx.formSlots.setEdit(10)->setText(kode);
  ctx.formSlots.setEdit(11)->setText("Transaksi Penjualan " + kode);
  ctx.formSlots.setSpinnertxt(12, f.bayar);
  ctx.formSlots.setSpinnertxt(13, f.status);
  ctx.formSlots.setSpinnertxt(14, f.jenisKredit);
  ctx.formSlots.setEdit(13)->setText(f.text13);
  ctx.formSlots.setEdit(17)->setText(f.text17);
}

// A product and its cart line (quantity x price).
void inCart(ShopContext& t, int64_t id, int64_t jumlah, int64_t harga, Json extra = Json::object()) {
  t.insert("_produk", testing::produkRow(id, "Barang " + std::to_string(id), harga, 100));
  extra["id_produk"] = id;
  t.insert("_transaksi_log",
           testing::saleLine(500 + id, "PRD" + std::to_string(id) + " / Barang " + std::to_string(id), jumlah, harga,
                             "Keranjang", extra));
}

std::vector<std::string> queuedKinds(ShopContext& t) {
  std::vector<std::string> out;
  // Drops the shop-specific table prefix so one expectation fits several kinds of shop. The search
  // starts at index 2 to skip the underscore in "t_": "t_retail_transaksi_log" becomes
  // "_transaksi_log". The record's action, insert or update, follows after a space. A name without
  // a later underscore would make substr throw.
  for (const auto& q : t.queued()) out.push_back(q[0].substr(q[0].find('_', 2)) + " " + q[1]);
  return out;
}

// Filled by position, inputs first and expected results after them, so a new field in the middle
// shifts every case. cicilan is the monthly instalment, and special lists the lines the save adds
// by itself.
struct SaleCase {
  const char* name;
  std::string kodeJenisUsaha;
  std::vector<std::pair<int64_t, int64_t>> cart;  // quantity, price of each product line
  Form form;
  int64_t paid = 0;
  int64_t ppn = 0;
  std::function<void(ShopContext&)> arrange;
  // The header as saved.
  int64_t total;
  std::string status;
  int64_t uang, kembalian, tenor, cicilan;
  // Special lines written: name and total.
  std::vector<std::pair<std::string, int64_t>> special;
  std::vector<std::string> queued;
};

TEST(SetSimpanData, EdgeCases) {
  const std::vector<std::string> threeLines = {"_transaksi insert", "_transaksi_log insert", "_transaksi_log insert"};
  // 3 x 100 + 120 = 420, and 420 - 500 = -80 is the change. VAT of 46 raises the total to 466 and
  // gets its own line; with ppn_on false the same 46 is ignored. Credit stores no money received,
  // even when 500 was typed. 101 over 2 months at 1 makes 103, and 51.5 is rounded to 52. One-off
  // credit writes its interest line even for 0.
  const std::vector<SaleCase> cases = {
      {"cash sale of 420 paid 500", "10001", {{3, 100}, {1, 120}}, {}, 500, 0, nullptr,
       420, "Tersimpan", 500, -80, 0, 0, {}, threeLines},
      {"the same with VAT 11", "10001", {{3, 100}, {1, 120}}, {}, 500, cart::roundedDiv(420 * 11, 100), nullptr,
       466, "Tersimpan", 500, -34, 0, 0, {{"PPN - PJ-122403070905037", 46}},
       {"_transaksi insert", "_transaksi_log insert", "_transaksi_log insert", "_transaksi_log insert"}},
      {"VAT switched off on the keypad", "10001", {{3, 100}, {1, 120}}, {}, 500, 46,
       [](ShopContext& t) { t->pos.ppn_on = false; }, 420, "Tersimpan", 500, -80, 0, 0, {}, threeLines},
      {"monthly credit of 100 over 3 months at 1", "10001", {{1, 100}}, {"Kredit", "Perbulan", "3", "1"}, 500, 0,
       nullptr, 103, "Kredit", 0, 0, 3, 34, {{"Bunga Kredit", 3}},
       {"_transaksi insert", "_transaksi_log insert", "_transaksi_log insert"}},
      {"monthly credit of 101 over 2 months at 1", "10001", {{1, 101}}, {"Kredit", "Perbulan", "2", "1"}, 0, 0,
       nullptr, 103, "Kredit", 0, 0, 2, 52, {{"Bunga Kredit", 2}},
       {"_transaksi insert", "_transaksi_log insert", "_transaksi_log insert"}},
      {"one-off credit with interest 0", "10001", {{1, 100}}, {"Kredit", "Sekali Bayar", "0"}, 100, 0, nullptr,
       100, "Kredit", 0, 0, 0, 0, {{"Bunga Kredit", 0}},
       {"_transaksi insert", "_transaksi_log insert", "_transaksi_log insert"}},
      {"a held sale from the checkout: nothing goes out, worker rows wait for the finish", "10008", {{1, 100}}, {"Draft"}, 80146, 46,
       [](ShopContext& t) {
         // A worker's hire adds 80000 to the goods of 100. The expected total of 80100 leaves out
         // the 46 VAT, and no VAT line is written while the sale is held, although the paid 80146
         // covers it.
         const Json hire = {{"id_jasa", -2}, {"id_teknisi", 3}};
         t.insert("_transaksi_log", testing::saleLine(777, "Budi - 8 Jam", 1, 80000, "Keranjang", hire));
         t.insert("_transaksi_teknisi", {{"id_toko", 12}, {"id_transaksi", 777}, {"id_teknisi", 3},
                                         {"tunjangan_teknisi", 80000}});
         t.insert("_transaksi_detail", {{"id_transaksi", 777}, {"id_service", -2}, {"status_transaksi", "Keranjang"}});
       },
       80100, "Draft", 80146, 0, 0, 0, {}, {}},
      {"a reopened held sale updates its header and goes as an insert", "10001", {{2, 150}}, {}, 300, 0,
       [](ShopContext& t) {
         // The held header already exists, so it must be updated in place and keep its date of
         // 2024-03-01. It is still queued as an insert, because holding a sale queues nothing and
         // the server has no such record.
         t.insert("_transaksi", {{"id", 0}, {"kode_transaksi", "PJ-1"}, {"nama_transaksi", "Transaksi Penjualan PJ-1"},
                                 {"id_jenis_transaksi", 7}, {"total", 300}, {"status_transaksi", "Draft"},
                                 {"jenis_pembayaran", "TUNAI"}, {"tgl", "2024-03-01"}});
         // Gives the cart line the held sale's code while its status stays "Keranjang", so it
         // still counts as part of the cart.
         t->db().exec("UPDATE " + t.table("_transaksi_log") + " SET kode_transaksi = 'PJ-1'");
         t->pos.draft_kode = "PJ-1";
         t->formSlots.setEdit(10)->setText("PJ-1");
       },
       300, "Tersimpan", 300, 0, 0, 0, {}, {"_transaksi insert", "_transaksi_log insert"}},
      {"a clinic patient's second visit goes as an update", "10007", {{1, 100}}, {}, 100, 0,
       [](ShopContext& t) {
         // The finished examination under PJ-0 is what makes this a second visit, so the patient
         // record goes out as an update.
         t.insert("_transaksi_pasien", {{"no_rekam_medis", "RM-1"}, {"nik", "3201"}, {"nama", "Ani"}});
         t.insert("_transaksi_pemeriksaan", {{"kode_transaksi", "PJ-0"}, {"no_rekam_medis", "RM-1"},
                                             {"status_transaksi", "Selesai"}});
         t.insert("_transaksi_pemeriksaan", {{"kode_transaksi", "PJ-2"}, {"no_rekam_medis", "RM-1"},
                                             {"status_transaksi", "Proses"}});
         t.insert("_transaksi", {{"kode_transaksi", "PJ-2"}, {"status_transaksi", "Draft"}, {"tgl", "2024-03-07"}});
         t->pos.pasien_open = true;
         t->pos.draft_kode = "PJ-2";
         t->formSlots.setEdit(10)->setText("PJ-2");
       },
       100, "Tersimpan", 100, 0, 0, 0, {},
       {"_transaksi insert", "_transaksi_log insert", "_transaksi_pemeriksaan insert", "_transaksi_pasien update"}},
      {"a clinic patient's first visit goes as an insert", "10007", {{1, 100}}, {}, 100, 0,
       [](ShopContext& t) {
         // Same setup without an earlier examination: the patient has not been sent with a former
         // sale, so the record goes out as an insert.
         t.insert("_transaksi_pasien", {{"no_rekam_medis", "RM-1"}, {"nik", "3201"}, {"nama", "Ani"}});
         t.insert("_transaksi_pemeriksaan", {{"kode_transaksi", "PJ-2"}, {"no_rekam_medis", "RM-1"},
                                             {"status_transaksi", "Proses"}});
         t.insert("_transaksi", {{"kode_transaksi", "PJ-2"}, {"status_transaksi", "Draft"}, {"tgl", "2024-03-07"}});
         t->pos.pasien_open = true;
         t->pos.draft_kode = "PJ-2";
         t->formSlots.setEdit(10)->setText("PJ-2");
       },
       100, "Tersimpan", 100, 0, 0, 0, {},
       {"_transaksi insert", "_transaksi_log insert", "_transaksi_pemeriksaan insert", "_transaksi_pasien insert"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShopContext t(c.kodeJenisUsaha);
    t->akun.nama_ppn = "PPN";
    int64_t id = 1, cartTotal = 0;
    for (const auto& [jumlah, harga] : c.cart) {
      inCart(t, id++, jumlah, harga);
      cartTotal += jumlah * harga;
    }
    checkout(*t, c.form);
    // Runs after the cart and the form are in place, since some cases rewrite the lines' code or
    // slot 10. The total is counted only afterwards, so lines added here are included.
    if (c.arrange) c.arrange(t);
    setJumlahData(*t);
    // The additional 80000 is the worker line of the single "10008" case. A wrong setup stops here
    // instead of failing in the saved figures.
    ASSERT_EQ(t->pos.total, cartTotal + (c.kodeJenisUsaha == "10008" ? 80000 : 0));
    t->pos.paid = c.paid;
    t->pos.ppn_amount = c.ppn;
    // Stands in for the keypad: 420 + 46 - 500 = -34 in the VAT case, and 420 - 500 = -80 with VAT
    // switched off.
    t->pos.remaining = t->pos.total + (t->pos.ppn_on ? c.ppn : 0) - c.paid;
    const std::string kode = t->formSlots.EditTextku(10);

    EXPECT_TRUE(setSimpanData(*t));

    // The full event list is compared, so a successful save must close its wait dialog and show no
    // toast.
    EXPECT_EQ(t.ui.events, (std::vector<RecordingUi::Event>{{"showWait", ""}, {"closeWait", ""}}));
    EXPECT_EQ(t->pos.pay_label, "Selesai");
    auto headers = t.rows("_transaksi");
    // One header even where a draft existed beforehand: reopening must not create a second row.
    ASSERT_EQ(headers.size(), 1u);
    const Json& h = headers[0];
    EXPECT_EQ(h["kode_transaksi"], kode);
    EXPECT_EQ(h["total"], c.total);
    EXPECT_EQ(h["status_transaksi"], c.status);
    EXPECT_EQ(h["jenis_pembayaran"], "TUNAI");
    EXPECT_EQ(h["total_uang"], c.uang);
    EXPECT_EQ(h["total_kembalian"], c.kembalian);
    EXPECT_EQ(h["tenor_kredit"], c.tenor);
    EXPECT_EQ(h["total_kredit"], c.cicilan);
    if (!t->pos.draft_kode.empty()) {
      // A reopened sale keeps the date it was first stored with. draft_kode is still set after the
      // save, which this branch relies on.
      EXPECT_EQ(h["tgl"], t->pos.draft_kode == "PJ-1" ? "2024-03-01" : "2024-03-07");
    } else {
      EXPECT_EQ(h["nama_transaksi"], std::string("Transaksi Penjualan ") + kKode);
    }

    // Every former cart line carries the sale's code, status and payment kind; the header holds their sum.
    EXPECT_TRUE(t.cartLines().empty());
    auto lines = t.rows("_transaksi_log", "where kode_transaksi = ?", {kode});
    int64_t sum = 0;
    std::vector<std::pair<std::string, int64_t>> special;
    for (const auto& l : lines) {
      EXPECT_EQ(l["status_transaksi"], c.status);
      EXPECT_EQ(l["jenis_pembayaran"], "TUNAI");
      sum += l["total"].get<int64_t>();
      // Product lines have a positive id_produk; a null or lower value marks a line that needs a
      // closer look.
      if (l["id_produk"].is_null() || l["id_produk"].get<int64_t>() < 1) {
        // Worker lines have no product either, but they come from the cart and are not written by
        // the save, so they count in the sum and not as special.
        if (!l["id_teknisi"].is_null()) continue;
        special.emplace_back(l["nama_transaksi"].get<std::string>(), l["total"].get<int64_t>());
        EXPECT_EQ(l["jumlah"], 1);
        EXPECT_EQ(l["harga"], l["total"]);
        // The VAT line is recognised by id_produk -10. For interest the test demands no particular
        // value.
        if (l["nama_transaksi"] != "Bunga Kredit") {
          EXPECT_EQ(l["id_produk"], -10);
        }
      }
    }
    // The header must equal the sum of its lines, so VAT and interest need lines of their own: 300
    // + 120 + 46 = 466.
    EXPECT_EQ(sum, c.total);
    EXPECT_EQ(special, c.special);
    EXPECT_EQ(queuedKinds(t), c.queued);
    // The outgoing value of product 1 is booked only for a completed sale, 3 x 100 = 300 in the
    // first case. Held and credit sales leave it at 0.
    EXPECT_EQ(t.produk(1)["total_harga_keluar"], c.status == "Tersimpan" ? c.cart[0].first * c.cart[0].second : 0);
  }
}

TEST(SetSimpanData, ClinicAndRentalRowsFollowTheSale) {
  {
    ShopContext t("10007");
    inCart(t, 1, 1, 100);
    t.insert("_transaksi_pemeriksaan", {{"kode_transaksi", "PJ-2"}, {"no_rekam_medis", "RM-1"},
                                        {"status_transaksi", "Proses"}});
    t.insert("_transaksi", {{"kode_transaksi", "PJ-2"}, {"status_transaksi", "Draft"}});
    checkout(*t, {}, "PJ-2");
    t->pos.pasien_open = true;
    t->pos.draft_kode = "PJ-2";
    ASSERT_TRUE(setSimpanData(*t));
    EXPECT_EQ(t.rows("_transaksi_pemeriksaan")[0]["status_transaksi"], "Selesai");
  }
  struct Case {
    std::string status;
    std::string period;  // the periods' status afterwards
    bool queued;
  };
  // A completed sale closes the rental periods, while credit and held sales pass on their own
  // status. Only the held one queues nothing.
  for (const auto& c : std::vector<Case>{{"Tersimpan", "Selesai", true}, {"Kredit", "Kredit", true}, {"Draft", "Draft", false}}) {
    SCOPED_TRACE(c.status);
    ShopContext t("10008");
    inCart(t, 1, 1, 100);
    t.insert("_transaksi_detail", {{"id_transaksi", 501}, {"id_service", 4}, {"status_transaksi", "Keranjang"}});
    t.insert("_transaksi_detail", {{"id_transaksi", 9}, {"kode_transaksi", "PJ-0"}, {"status_transaksi", "Deposit"}});
    // The credit fields are passed for each status, yet they matter only for "Kredit".
    checkout(*t, {c.status, "Sekali Bayar", "0"});
    ASSERT_TRUE(setSimpanData(*t));
    auto periods = t.rows("_transaksi_detail");
    EXPECT_EQ(periods[0]["status_transaksi"], c.period);
    EXPECT_EQ(periods[0]["kode_transaksi"], kKode);
    EXPECT_EQ(periods[1]["status_transaksi"], "Deposit");  // another booking stays
    auto kinds = queuedKinds(t);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "_transaksi_detail insert"), c.queued ? 1 : 0);
  }
}

TEST(KreditTerms, ByStatusAndCreditKind) {
  struct Case {
    std::string status, kind, text13, text17;
    int64_t total;
    // An empty optional means the terms are invalid. That differs from a default KreditTerms,
    // which is the valid answer for a sale without credit.
    std::optional<KreditTerms> terms;
  };
  // The fields are the credit flag, total interest, months and instalment. One-off credit takes
  // the interest straight from text13. Monthly credit multiplies: 12 x 5000 = 60000, and 1060000 /
  // 12 = 88333.33 gives 88333. A month count that is empty or zero, "00" included, yields no
  // terms, which also keeps the division from meeting a zero.
  const std::vector<Case> cases = {
      {"Tersimpan", "Perbulan", "3", "1", 100, KreditTerms{}},
      {"Draft", "", "", "", 100, KreditTerms{}},
      {"Kredit", "Sekali Bayar", "2500", "", 100, KreditTerms{true, 2500, 0, 0}},
      {"Kredit", "Sekali Bayar", "0", "", 100, KreditTerms{true, 0, 0, 0}},
      {"Kredit", "Perbulan", "3", "1", 100, KreditTerms{true, 3, 3, 34}},
      {"Kredit", "Perbulan", "2", "1", 101, KreditTerms{true, 2, 2, 52}},
      {"Kredit", "Perbulan", "12", "5000", 1000000, KreditTerms{true, 60000, 12, 88333}},
      {"Kredit", "Perbulan", "0", "1", 100, std::nullopt},
      {"Kredit", "Perbulan", "00", "1", 100, std::nullopt},
      {"Kredit", "Perbulan", "", "1", 100, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status + " " + c.kind + " " + c.text13);
    EXPECT_EQ(kreditTerms(c.status, c.kind, c.text13, c.text17, c.total), c.terms);
  }
}

TEST(SetSimpanData, RefusalsAndFailuresSaveNothing) {
  struct Case {
    const char* name;
    std::function<void(ShopContext&)> arrange;
    std::string toast;
  };
  // Makes one kind of statement on one table fail through an SQLite trigger that raises ABORT.
  // Names starting with an underscore get the shop's prefix, while m_resubmit is used as written.
  // Capturing by value copies the table name, which the returned function needs after this call
  // has ended.
  auto failOn = [](const std::string& table, const char* when) {
    return [=](ShopContext& t) {
      std::string name = table[0] == '_' ? t.table(table) : table;
      t->db().exec("CREATE TRIGGER fail_" + std::string(when) + " BEFORE " + when + " ON " + name +
                   " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    };
  };
  // The three triggers break the save at different points. A failing queue insert is the
  // strictest, because header and lines may already be written and have to be undone. The first
  // two cases and the last one are refused with messages of their own.
  const std::vector<Case> cases = {
      {"empty cart", [](ShopContext& t) { t->db().exec("DELETE FROM " + t.table("_transaksi_log")); },
       "Produk Belum Di Tambahkan"},
      {"monthly credit over 0 months",
       [](ShopContext& t) { checkout(*t, {"Kredit", "Perbulan", "0", "1"}); }, "Jumlah Bulan Minimal 1 Bulan"},
      {"the header insert fails", failOn("_transaksi", "INSERT"), kTransaksiTidakTersimpan},
      {"moving the lines fails", failOn("_transaksi_log", "UPDATE"), kTransaksiTidakTersimpan},
      {"queueing a record fails", failOn("m_resubmit", "INSERT"), kTransaksiTidakTersimpan},
      {"the shop id is too long for a line id", [](ShopContext& t) { t->akun.id_toko = "123456789"; },
       kIdTransaksiTerlaluPanjang},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShopContext t;
    inCart(t, 1, 2, 150);
    checkout(*t, {});
    // VAT of 33 on 2 x 150 gives the save an extra line to write, so a partial save would show up
    // in the comparison of the lines.
    t->pos.ppn_amount = 33;
    c.arrange(t);
    // The snapshots are taken after arrange, because one case deletes the cart lines itself.
    const Json linesBefore = t.rows("_transaksi_log");
    const Json produkBefore = t.rows("_produk");

    EXPECT_FALSE(setSimpanData(*t));

    EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(t.ui.count("showWait"), 1);
    // The wait dialog has to close on the failure path too, or the cashier's screen would stay
    // blocked.
    EXPECT_EQ(t.ui.count("closeWait"), 1);
    EXPECT_EQ(t->pos.pay_label, "Bayar");
    EXPECT_TRUE(t.rows("_transaksi").empty());
    EXPECT_EQ(t.rows("_transaksi_log"), linesBefore);
    EXPECT_EQ(t.rows("_produk"), produkBefore);
    EXPECT_TRUE(t.queued().empty());
  }
}

// In both modes the queue rows are part of the sale's commit; online, the sends wait for it.
TEST(SetSimpanData, ChangeRecordsAreQueuedInsideTheCommitAndSentAfterIt) {
  for (const char* mode : {"Offline", "Online & Offline"}) {
    SCOPED_TRACE(mode);
    ShopContext t;
    db::insertSqlite(t->db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                     {std::string(mode), std::string("Koneksi"), int64_t{1}});
    inCart(t, 1, 1, 100);
    checkout(*t, {});
    std::vector<std::string> statements;
    // The hook writes into a local vector, so it is removed again before later queries add to the
    // list or the vector goes out of scope.
    t->db().setStatementHook([&](const std::string& sql) { statements.push_back(sql); });
    ASSERT_TRUE(setSimpanData(*t));
    t->db().setStatementHook(nullptr);
    auto at = [&](const std::string& start) {
      // rfind with position 0 is a prefix test, and find_if returns the first match. The iterators
      // can then be compared as positions in time.
      return std::find_if(statements.begin(), statements.end(), [&](const auto& s) { return s.rfind(start, 0) == 0; });
    };
    // Both statements must be found first: end() lies behind every element, so a missing COMMIT
    // would let the order check below pass.
    ASSERT_NE(at("COMMIT"), statements.end());
    ASSERT_NE(at("INSERT INTO m_resubmit"), statements.end());
    EXPECT_LT(at("INSERT INTO m_resubmit"), at("COMMIT"));
    // The send reads its queue row back once the sale is committed (here no server answers: it stays).
    const auto send = at("select nama_tabel, status, isi_data from m_resubmit");
    if (std::string(mode) == "Offline") EXPECT_EQ(send, statements.end());
    else EXPECT_GT(send, at("COMMIT"));
    // One header and one line. Online the count is the same, because a record whose send gets no
    // answer stays queued.
    EXPECT_EQ(t.queued().size(), 2u);
  }
}

// Online, the sale reaches the devserver right after the commit and the local rows take its ids.
TEST(SetSimpanData, OnlineTheServerGetsTheSaleAndTheLocalRowsItsIds) {
  testing::ShopSession shop;
  shop.setKoneksi("Online & Offline");
  Context& ctx = shop.ctx();
  // Selects the t_retail_ tables that the rows below are inserted into and the later queries read.
  ctx.pos.tabel_kode = "retail";
  ctx.akun.id_users = "4";
  ctx.akun.id_checking = "1";
  ctx.akun.nama_ppn = "PPN";
  for (int64_t id = 1; id <= 2; ++id)
    testing::insertRow(ctx.db(), "t_retail_transaksi_log",
                       testing::saleLine(500 + id, "PRD / Barang " + std::to_string(id), 1, 200, "Keranjang",
                                         {{"id_produk", id}, {"id_toko", 2}}));
  checkout(ctx, {});
  setJumlahData(ctx);
  // Set by hand after the total is counted: 2 x 200 = 400 plus 44 makes the 444 that is paid
  // exactly and expected in the header.
  ctx.pos.ppn_amount = 44;
  ctx.pos.paid = 444;

  ASSERT_TRUE(setSimpanData(ctx));

  // An empty queue shows that the server accepted the records, since an unsent record would still
  // be here.
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  const Json headers = shop.server().tableRows(2, "t_retail_transaksi");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["kode_transaksi"], kKode);
  EXPECT_EQ(headers[0]["total"], 444);
  // Two product lines and the VAT line.
  EXPECT_EQ(shop.server().tableRows(2, "t_retail_transaksi_log").size(), 3u);
  // Counts only lines with a positive id, so the three matches prove that the ids came back for
  // the added VAT line as well.
  auto local = ctx.db().query("select id from t_retail_transaksi_log where kode_transaksi = ? and id is not null and id > 0",
                              {std::string(kKode)});
  EXPECT_EQ(local.size(), 3u);
  EXPECT_GT(ctx.db().query("select id from t_retail_transaksi")[0]["id"].get<int64_t>(), 0);
}

}  // namespace
}  // namespace lumora::sales
