#include "sales/drafts.h"

#include <gtest/gtest.h>

#include "sales/provide_controller.h"
#include "sales/simpan_data.h"
#include "shell/menu_dispatch.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

constexpr char kKode[] = "PJ-122403070905037";  // the code a hold makes at the test clock

struct Held : ShopContext {
  ProvideController pc;
  std::vector<int> pages;
  std::function<void(int)> pageSwitch = [this](int page) { pages.push_back(page); };

  Held() {
    insert("_produk", testing::produkRow(1, "Beras", 100, 10));
    insert("_produk", testing::produkRow(2, "Gula", 100, 10));
  }
  void add(const char* id, int times = 1) {
    for (int i = 0; i < times; ++i) pc.addProdukProvider(*ctx, id, "");
  }
  int64_t keluar(int64_t id) { return produk(id)["total_keluar"].get<int64_t>(); }
  int64_t uangKeluar(int64_t id) { return produk(id)["total_harga_keluar"].get<int64_t>(); }
  // A held sale made without the cart: its header and one line.
  void heldSale(const std::string& kode, const std::string& nama, int64_t idProduk) {
    insert("_transaksi", {{"id", 0}, {"kode_transaksi", kode}, {"nama_transaksi", nama}, {"id_jenis_transaksi", 7},
                          {"total", 100}, {"status_transaksi", "Draft"}, {"tgl", "2024-03-01"}});
    insert("_transaksi_log", testing::saleLine(idProduk * 10, "PRD / " + kode, 1, 100, "Draft",
                                               {{"id_produk", idProduk}, {"kode_transaksi", kode}}));
  }
};

TEST(HeldSales, HoldReopenAndFinish) {
  Held t;
  t.add("1", 2);
  t.add("2");
  ASSERT_EQ(t->pos.total, 300);

  ASSERT_TRUE(setSimpanDraft(*t));
  EXPECT_EQ(t.ui.events, (std::vector<RecordingUi::Event>{{"showWait", ""}, {"toast", kDraftTersimpan}, {"closeWait", ""}}));
  auto headers = t.rows("_transaksi");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["kode_transaksi"], kKode);
  EXPECT_EQ(headers[0]["nama_transaksi"], std::string("Transaksi Penjualan ") + kKode);
  EXPECT_EQ(headers[0]["status_transaksi"], "Draft");
  EXPECT_EQ(headers[0]["jenis_pembayaran"], "TUNAI");
  EXPECT_EQ(headers[0]["total"], 300);
  EXPECT_EQ(headers[0]["total_uang"], 0);
  EXPECT_EQ(headers[0]["total_kembalian"], 0);
  for (const auto& l : t.rows("_transaksi_log")) {
    EXPECT_EQ(l["status_transaksi"], "Draft");
    EXPECT_EQ(l["kode_transaksi"], kKode);
    EXPECT_EQ(l["jenis_pembayaran"], "TUNAI");
  }
  // Held goods stay reserved; their money no longer counts. Nothing is sent.
  EXPECT_EQ(t.keluar(1), 2);
  EXPECT_EQ(t.keluar(2), 1);
  EXPECT_EQ(t.uangKeluar(1), 0);
  EXPECT_TRUE(t.queued().empty());
  t.pc.deleteAlldataKeranjangProvider(*t);  // what the cart pane does next
  EXPECT_EQ(t.rows("_transaksi").size(), 1u);
  EXPECT_EQ(t->pos.total, 0);

  // Another customer's cart is open when the held sale is reopened: it is thrown away.
  t.add("2");
  EXPECT_EQ(t.keluar(2), 2);
  t->formSlots.setEdit(3)->setText("x");
  ASSERT_TRUE(EditKeranjangDraft(*t, kKode, t.pageSwitch));
  EXPECT_EQ(t.pages, std::vector<int>{0});
  EXPECT_EQ(t->pos.draft_kode, kKode);
  EXPECT_EQ(t->formSlots.EditTextku(3), "");
  auto cart = t.cartLines();
  ASSERT_EQ(cart.size(), 2u);
  for (const auto& l : cart) EXPECT_EQ(l["kode_transaksi"], kKode);
  EXPECT_EQ(t->pos.total, 300);
  EXPECT_EQ(t->pos.item_count, 3);
  EXPECT_EQ(t.keluar(2), 1);          // the thrown-away line left the totals
  EXPECT_EQ(t.uangKeluar(1), 200);    // the reopened lines count as cart lines again
  EXPECT_EQ(t.rows("_transaksi")[0]["status_transaksi"], "Draft");
  EXPECT_TRUE(t.queued().empty());

  // Finishing it updates the held header and sends it for the first time.
  t->formSlots.setEdit(10)->setText(kKode);
  t->formSlots.setEdit(11)->setText("Bu Ani");
  t->formSlots.setSpinnertxt(12, "NON TUNAI");
  t->formSlots.setSpinnertxt(13, "Tersimpan");
  t->pos.paid = 300;
  ASSERT_TRUE(setSimpanData(*t));
  headers = t.rows("_transaksi");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["status_transaksi"], "Tersimpan");
  EXPECT_EQ(headers[0]["nama_transaksi"], "Bu Ani");
  EXPECT_EQ(headers[0]["jenis_pembayaran"], "NON TUNAI");
  EXPECT_EQ(headers[0]["total_uang"], 300);
  EXPECT_EQ(t.uangKeluar(1), 200);
  auto queued = t.queued();
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(queued[0][0], "t_minimarket_transaksi");
  EXPECT_EQ(queued[0][1], "insert");
  EXPECT_NE(queued[0][2].find(kKode), std::string::npos);
}

TEST(HeldSales, SavedFromThePageAsPaid) {
  Held t;
  t.add("1", 2);
  t.add("2");
  ASSERT_TRUE(setSimpanDraft(*t));
  t.pc.deleteAlldataKeranjangProvider(*t);
  t.add("2");  // the open cart is not touched
  t->pos.draft_kode = "PJ-9";
  t->formSlots.setSpinnertxt(9, "Transaksi Penjualan PJ-122403070905037");
  t.ui.clear();

  ASSERT_TRUE(simpandataDraft(*t, kKode, t.pageSwitch));
  EXPECT_EQ(t.ui.events, (std::vector<RecordingUi::Event>{{"showWait", ""}, {"closeWait", ""}}));
  EXPECT_EQ(t.pages, std::vector<int>{0});
  EXPECT_EQ(t->pos.draft_kode, "");
  EXPECT_EQ(t->formSlots.getSpinnertxt(9), "");
  auto h = t.rows("_transaksi").at(0);
  EXPECT_EQ(h["status_transaksi"], "Tersimpan");
  EXPECT_EQ(h["total_uang"], 0);
  EXPECT_EQ(h["total_kembalian"], 0);
  EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = ? and status_transaksi = 'Tersimpan'", {kKode}).size(), 2u);
  EXPECT_EQ(t.cartLines().size(), 1u);
  EXPECT_EQ(t->pos.total, 100);
  EXPECT_EQ(t.uangKeluar(1), 200);
  auto queued = t.queued();
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(queued[0][0] + " " + queued[0][1], "t_minimarket_transaksi insert");
  EXPECT_EQ(queued[1][0] + " " + queued[1][1], "t_minimarket_transaksi_log insert");
  EXPECT_EQ(queued[2][0] + " " + queued[2][1], "t_minimarket_transaksi_log insert");
}

TEST(HeldSales, TwoHeldSalesOfOneNameStayApart) {
  Held t;
  t.heldSale("PJ-A", "Meja 1", 1);
  t.heldSale("PJ-B", "Meja 1", 2);

  ASSERT_TRUE(EditKeranjangDraft(*t, "PJ-B", t.pageSwitch));
  auto cart = t.cartLines();
  ASSERT_EQ(cart.size(), 1u);
  EXPECT_EQ(cart[0]["kode_transaksi"], "PJ-B");
  EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = 'PJ-A'").at(0)["status_transaksi"], "Draft");

  ASSERT_TRUE(simpandataDraft(*t, "PJ-A", t.pageSwitch));
  EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = 'PJ-A'").at(0)["status_transaksi"], "Tersimpan");
  EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = 'PJ-B'").at(0)["status_transaksi"], "Draft");
  EXPECT_EQ(t.cartLines().size(), 1u);
  EXPECT_EQ(t.queued().size(), 2u);
}

TEST(HeldSales, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::function<bool(Held&)> act;
    std::string toast;
  };
  const std::vector<Case> cases = {
      {"save with none chosen", [](Held& t) { return simpandataDraft(*t, "", t.pageSwitch); }, kDraftBelumDipilih},
      {"reopen with none chosen", [](Held& t) { return EditKeranjangDraft(*t, "", t.pageSwitch); }, kDraftBelumDipilih},
      {"save an unknown code", [](Held& t) { return simpandataDraft(*t, "PJ-X", t.pageSwitch); }, kDraftBelumDipilih},
      {"reopen a sale already paid", [](Held& t) { return EditKeranjangDraft(*t, "PJ-T", t.pageSwitch); },
       kDraftBelumDipilih},
      {"hold an empty cart",
       [](Held& t) {
         t->db().exec("DELETE FROM " + t.table("_transaksi_log") + " where status_transaksi = 'Keranjang'");
         return setSimpanDraft(*t);
       },
       kProdukBelumDitambahkan},
      {"a hold whose header cannot be written",
       [](Held& t) {
         t->db().exec("CREATE TRIGGER no_header BEFORE INSERT ON " + t.table("_transaksi") +
                      " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
         return setSimpanDraft(*t);
       },
       kTransaksiTidakTersimpan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Held t;
    t.heldSale("PJ-A", "Meja 1", 1);
    t.heldSale("PJ-T", "Meja 2", 2);
    t->db().exec("UPDATE " + t.table("_transaksi") + " SET status_transaksi = 'Tersimpan' where kode_transaksi = 'PJ-T'");
    t.add("2");
    t.ui.clear();
    const Json before = t.rows("_transaksi_log");
    const Json headers = t.rows("_transaksi");

    EXPECT_FALSE(c.act(t));
    EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(t.ui.count("showWait"), t.ui.count("closeWait"));
    if (std::string(c.name) != "hold an empty cart") {
      EXPECT_EQ(t.rows("_transaksi_log"), before);
    }
    EXPECT_EQ(t.rows("_transaksi"), headers);
    EXPECT_TRUE(t.pages.empty());
    EXPECT_TRUE(t.queued().empty());
  }
}

}  // namespace
}  // namespace lumora::sales

namespace lumora::sales {
namespace {

// Two holds within one second get two codes; reopening one brings back only its own lines.
TEST(HeldSales, CodesAreNeverHandedOutTwiceWithinOneSecond) {
  Held t;
  t.add("1");
  ASSERT_TRUE(setSimpanDraft(*t));
  t.pc.deleteAlldataKeranjangProvider(*t);
  t.add("2", 2);
  ASSERT_TRUE(setSimpanDraft(*t));
  t.pc.deleteAlldataKeranjangProvider(*t);
  auto headers = t.rows("_transaksi");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0]["kode_transaksi"], kKode);
  EXPECT_EQ(headers[1]["kode_transaksi"], "PJ-122403070905047");  // the next second's stem, same form

  ASSERT_TRUE(EditKeranjangDraft(*t, kKode, t.pageSwitch));
  auto cart = t.cartLines();
  ASSERT_EQ(cart.size(), 1u);
  EXPECT_EQ(cart[0]["id_produk"], 1);
  EXPECT_EQ(t->pos.total, 100);

  // Promo codes too.
  t.insert("_transaksi", {{"kode_transaksi", "PJP-12240307090503"}, {"status_transaksi", ""}});
  EXPECT_EQ(kodePromo(*t), "PJP-12240307090504");
  EXPECT_EQ(kodePenjualan(*t), "PJ-122403070905057");
}

// Reopening a held sale while another reopened one is in the cart puts the other back to "Draft"
// with its lines, those added since included; nothing is thrown away.
TEST(HeldSales, ReopeningAnotherPutsTheFirstBackAsHeld) {
  Held t;
  t.heldSale("PJ-A", "Meja 1", 1);
  t.heldSale("PJ-B", "Meja 2", 2);
  ASSERT_TRUE(EditKeranjangDraft(*t, "PJ-A", t.pageSwitch));
  t.add("2");  // a line added to the reopened sale
  ASSERT_EQ(t.cartLines().size(), 2u);

  ASSERT_TRUE(EditKeranjangDraft(*t, "PJ-B", t.pageSwitch));
  auto cart = t.cartLines();
  ASSERT_EQ(cart.size(), 1u);
  EXPECT_EQ(cart[0]["kode_transaksi"], "PJ-B");
  EXPECT_EQ(t->pos.draft_kode, "PJ-B");
  auto a = t.rows("_transaksi_log", "where kode_transaksi = 'PJ-A'");
  ASSERT_EQ(a.size(), 2u);
  for (const auto& l : a) EXPECT_EQ(l["status_transaksi"], "Draft");
  auto header = t.rows("_transaksi", "where kode_transaksi = 'PJ-A'").at(0);
  EXPECT_EQ(header["status_transaksi"], "Draft");
  EXPECT_EQ(header["total"], 200);
  EXPECT_EQ(t.keluar(2), 2);  // both held and cart quantities stay reserved
  EXPECT_EQ(t.uangKeluar(2), 100);  // only the reopened sale's line counts as money in the cart

  // Deleting a held sale chooses it by code: two held sales of one name stay apart.
  t.heldSale("PJ-C", "Meja 1", 1);
  t.pc.HapusDataDraftProvider(*t, "PJ-C", {});
  EXPECT_TRUE(t.rows("_transaksi", "where kode_transaksi = 'PJ-C'").empty());
  EXPECT_EQ(t.rows("_transaksi", "where kode_transaksi = 'PJ-A'").size(), 1u);
  EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = 'PJ-A'").size(), 2u);
}

// Which held sale is in the cart is read from the store: after a restart, opening it again or
// leaving the cashier page keeps its lines, and the cashier screen knows it again.
TEST(HeldSales, AReopenedHeldSaleOutlivesARestart) {
  for (const char* next : {"reopen again", "leave the cashier page", "open the cashier screen"}) {
    SCOPED_TRACE(next);
    Held t;
    t.add("1", 2);
    t.add("2");
    ASSERT_TRUE(setSimpanDraft(*t));
    t.pc.deleteAlldataKeranjangProvider(*t);
    ASSERT_TRUE(EditKeranjangDraft(*t, kKode, t.pageSwitch));
    t.add("2");  // a line added after reopening belongs to it too
    t.restart();
    ASSERT_EQ(t->pos.draft_kode, "");

    const std::string action = next;
    if (action == "reopen again") {
      ASSERT_TRUE(EditKeranjangDraft(*t, kKode, t.pageSwitch));
      EXPECT_EQ(t.cartLines().size(), 2u);
      EXPECT_EQ(t->pos.total, 400);
      EXPECT_EQ(t->pos.draft_kode, kKode);
    } else if (action == "leave the cashier page") {
      ASSERT_TRUE(shell::keluarKeranjang(*t));
      EXPECT_TRUE(t.cartLines().empty());
      EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = ? and status_transaksi = 'Draft'", {kKode}).size(), 2u);
      EXPECT_EQ(t.rows("_transaksi").at(0)["total"], 400);
    } else {
      shell::prepareGetPOSset(*t);
      EXPECT_EQ(t->pos.draft_kode, kKode);
    }
    EXPECT_EQ(t.rows("_transaksi").at(0)["status_transaksi"], "Draft");
    EXPECT_EQ(t.keluar(1), 2);
    EXPECT_EQ(t.keluar(2), 2);
  }
}

// Reopened and paid in full through the pay steps, a held sale is stored as paid and sent: its held
// state is not the checkout's choice.
TEST(HeldSales, AReopenedHeldSalePaidInFullIsStoredAsPaidAndSent) {
  Held t;
  t.add("1", 2);
  ASSERT_TRUE(setSimpanDraft(*t));
  t.pc.deleteAlldataKeranjangProvider(*t);
  ASSERT_TRUE(EditKeranjangDraft(*t, kKode, t.pageSwitch));
  ASSERT_TRUE(testing::payInFull(*t));
  auto header = t.rows("_transaksi").at(0);
  EXPECT_EQ(header["kode_transaksi"], kKode);
  EXPECT_EQ(header["status_transaksi"], "Tersimpan");
  EXPECT_EQ(header["total_uang"], 200);
  for (const auto& l : t.rows("_transaksi_log")) EXPECT_EQ(l["status_transaksi"], "Tersimpan");
  auto queued = t.queued();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0][0] + " " + queued[0][1], "t_minimarket_transaksi insert");
  EXPECT_NE(queued[0][2].find(kKode), std::string::npos);
}

// A held sale is not saved as paid while no shift is open.
TEST(HeldSales, NotSavedAsPaidAfterStopWork) {
  Held t;
  t.heldSale("PJ-A", "Meja 1", 1);
  t->akun.status_work = "OFF";
  EXPECT_FALSE(simpandataDraft(*t, "PJ-A", t.pageSwitch));
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{"Silahkan Lakukan Start Work"});
  EXPECT_EQ(t.rows("_transaksi").at(0)["status_transaksi"], "Draft");
  EXPECT_TRUE(t.queued().empty());
}

// A worker hire's rows go to the server once, with the save that finishes the sale.
TEST(HeldSales, WorkerHireRowsAreQueuedOncePerSale) {
  ShopContext t("10008");
  t.insert("_teknisi", {{"id", 3}, {"nama_teknisi", "Budi"}, {"tunjangan", 80000}, {"jenis_waktu", "Jam"},
                        {"jumlah_waktu", 8}});
  ProvideController pc;
  pc.addRentalProvider(*t, "3", "pekerja",
                       {"", "1", "Pilih Sales", "Pilih Persen Komisi Sales", "", "2024-05-01 10:00"});
  ASSERT_EQ(t.cartLines().size(), 1u);
  ASSERT_TRUE(setSimpanDraft(*t));
  EXPECT_TRUE(t.queued().empty());
  ASSERT_TRUE(simpandataDraft(*t, kKode, {}));
  int workerRecords = 0;
  for (const auto& q : t.queued()) workerRecords += q[0] == "t_rental_transaksi_teknisi";
  EXPECT_EQ(workerRecords, 1);
}

}  // namespace
}  // namespace lumora::sales
