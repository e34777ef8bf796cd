/*
 * Checks how restaurant orders live on tables: opening, parking, resuming, moving, deleting and
 * recovering after a restart. A table has no stored state of its own here; it is taken while an
 * open order's name starts with the table's name, and the order's code ties the lines to it. Most
 * tests open a table with setAddMeja, add items, park with simPanDraft, and then compare the table
 * states, the lines and the menu totals. Parking must come before the next step where a test wants
 * an empty cart, because the cart is shared by all tables.
 */
#include "counters/meja.h"

#include <gtest/gtest.h>

#include "counter_rows.h"
#include "counters/counter_cart.h"
#include "db/db_helper.h"
#include "startup/startup.h"

namespace lumora::counters {
namespace {

using testing::Resto;

// Pairs each table's display name with whether it is taken, in the order loadMeja returns them, so
// a comparison with a list also checks the sorting.
std::vector<std::pair<std::string, bool>> states(Resto& t) {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& m : loadMeja(*t)) out.emplace_back(namaMeja(m.nama_ruangan, m.no_meja), m.status);
  return out;
}

TEST(Meja, TableStatesFollowTheirOrderByNameWithoutPatterns) {
  Resto t;
  // The names are chosen to trip a pattern match: read as a pattern, "Ruang_A" would also match
  // "RuangXA", and "No 1" is the beginning of "No 10". RuangXA gets no order, so both its tables
  // must stay free.
  for (const char* ruangan : {"Lantai 1", "Ruang 100%", "Ruang_A", "RuangXA"}) {
    t.meja(ruangan, 1);
    t.meja(ruangan, 10);
  }
  // Orders on table 10 of each room: "%" and "_" are plain characters, 1 is not 10.
  for (const char* ruangan : {"Lantai 1", "Ruang 100%", "Ruang_A"}) {
    setAddMeja(*t, namaMeja(ruangan, "10"));
    t.add(1);
    simPanDraft(*t);  // parked with its line: the table stays taken
  }
  const std::vector<std::pair<std::string, bool>> want = {
      {"Lantai 1 No 1", false},   {"Lantai 1 No 10", true}, {"Ruang 100% No 1", false}, {"Ruang 100% No 10", true},
      {"Ruang_A No 1", false},    {"Ruang_A No 10", true},  {"RuangXA No 1", false},    {"RuangXA No 10", false}};
  EXPECT_EQ(states(t), want);
  auto orders = t.rows("_transaksi");
  ASSERT_EQ(orders.size(), 3u);
  const std::string kode = orders[0]["kode_transaksi"];
  EXPECT_EQ(orders[0]["nama_transaksi"], "Lantai 1 No 10 " + kode);
  // A parked table order keeps "Keranjang" in its header although its lines become "Draft". That
  // is what tells it from a held sale, whose header is "Draft" too.
  EXPECT_EQ(orders[0]["status_transaksi"], "Keranjang");
  EXPECT_EQ(orders[0]["id"], 0);
  EXPECT_EQ(orders[0]["total"], 0);
  EXPECT_EQ(orders[0]["jenis_pembayaran"], "");
  EXPECT_EQ(freeMejaNames(*t), (std::vector<std::string>{"Lantai 1 No 1", "Ruang 100% No 1", "Ruang_A No 1",
                                                         "RuangXA No 1", "RuangXA No 10"}));
}

TEST(Meja, OpenParkResumeAndFinishAnOrder) {
  Resto t;
  t.meja("Lantai 1", 10);
  const std::string kode = setAddMeja(*t, "Lantai 1 No 10");
  EXPECT_EQ(t->pos.draft_kode, kode);
  EXPECT_TRUE(t->pos.meja_open);
  EXPECT_EQ(t->pos.pay_label, "Bayar");
  t.add(1, 2);
  t.add(2);
  // Two of item 1 at 1000 and one of item 2 at 2000 make 4000.
  EXPECT_EQ(t->pos.total, 4000);

  // The back step parks the order under its table; the lines' money leaves the totals.
  t->formSlots.setEdit(4)->setText("x");
  // Parking also has to clear the form, which is why a text was put in slot 4 just before.
  ParkResult r = simPanDraft(*t);
  EXPECT_FALSE(r.ask);
  EXPECT_EQ(r.home, "pos_restaurant");
  EXPECT_EQ(t->pos.draft_kode, "");
  EXPECT_EQ(t->pos.total, 0);
  EXPECT_EQ(t->formSlots.EditTextku(4), "");
  for (const auto& l : t.rows("_transaksi_log")) {
    EXPECT_EQ(l["status_transaksi"], "Draft");
    EXPECT_EQ(l["kode_transaksi"], kode);
  }
  EXPECT_EQ(t.menuTotals(1), t.menuSums(1));
  // The two units stay counted as taken while the order is parked, but their money is 0 until the
  // order is resumed; the same item shows 2 and 2000 further down.
  EXPECT_EQ(t.menuTotals(1), (std::pair<int64_t, int64_t>{2, 0}));
  EXPECT_TRUE(loadMeja(*t)[0].status);

  // Another table's parked lines stay parked when this one resumes.
  t.meja("Teras", 1);
  const std::string other = setAddMeja(*t, "Teras No 1");
  t.add(3);
  simPanDraft(*t);
  // Resuming answers the code of the order already on the table instead of opening a second one.
  EXPECT_EQ(setAddMeja(*t, "Lantai 1 No 10"), kode);
  auto cart = t.cartLines();
  ASSERT_EQ(cart.size(), 2u);
  for (const auto& l : cart) EXPECT_EQ(l["kode_transaksi"], kode);
  EXPECT_EQ(t->pos.total, 4000);
  EXPECT_EQ(t.menuTotals(1), (std::pair<int64_t, int64_t>{2, 2000}));
  EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = ? and status_transaksi = 'Draft'", {other}).size(), 1u);
}

TEST(Meja, AnEmptyOrderFreesItsTableAndASaleOfNoTableIsAskedAbout) {
  Resto t;
  t.meja("Lantai 1", 1);
  setAddMeja(*t, "Lantai 1 No 1");
  EXPECT_FALSE(simPanDraft(*t).ask);
  EXPECT_TRUE(t.rows("_transaksi").empty()) << "opened and left empty: no order remains";
  EXPECT_FALSE(loadMeja(*t)[0].status);

  // "Tambah Data": a sale of no table.
  tambahDataMeja(*t);
  EXPECT_FALSE(simPanDraft(*t).ask) << "an empty cart is left without a question";
  t.add(1);
  // For a sale without a table, simPanDraft only reports that a question is due and leaves the
  // cart alone. The caller drops the cart with buangKeranjang once the answer is known.
  ParkResult r = simPanDraft(*t);
  EXPECT_TRUE(r.ask);
  EXPECT_EQ(t.cartLines().size(), 1u) << "nothing happens before the answer";
  buangKeranjang(*t);
  EXPECT_TRUE(t.cartLines().empty());
  EXPECT_EQ(t.menuTotals(1), (std::pair<int64_t, int64_t>{0, 0}));
  EXPECT_EQ(t->pos.total, 0);
}

TEST(Meja, HapusSemuaRemovesEveryOpenOrderWithItsLines) {
  Resto t;
  t.meja("Lantai 1", 1);
  t.meja("Lantai 1", 2);
  setAddMeja(*t, "Lantai 1 No 1");
  t.add(1, 3);
  simPanDraft(*t);
  setAddMeja(*t, "Lantai 1 No 2");
  t.add(2);
  simPanDraft(*t);
  // A held sale and its lines are no table order.
  t.insert("_transaksi", {{"id", 0}, {"kode_transaksi", "PJ-9"}, {"nama_transaksi", "Held"}, {"id_jenis_transaksi", 7},
                          {"status_transaksi", "Draft"}, {"tgl", "2024-03-07"}});
  // This line is written straight to the table, so the item's stored totals do not include it yet.
  // They can only match the sums after the deletion if the totals are recomputed from the lines
  // that remain.
  t.insert("_transaksi_log", testing::saleLine(99, "MNU1 / Menu 1", 1, 1000, "Draft",
                                               {{"id_menu", 1}, {"kode_transaksi", "PJ-9"}}));

  deleteAllMeja(*t);
  EXPECT_EQ(states(t), (std::vector<std::pair<std::string, bool>>{{"Lantai 1 No 1", false}, {"Lantai 1 No 2", false}}));
  EXPECT_EQ(t.rows("_transaksi").size(), 1u);
  EXPECT_EQ(t.rows("_transaksi_log").size(), 1u);
  for (int64_t id : {1, 2}) EXPECT_EQ(t.menuTotals(id), t.menuSums(id)) << id;
  // The three units of the deleted order are gone and only the held sale's single unit is left.
  EXPECT_EQ(t.menuTotals(1).first, 1);
  EXPECT_TRUE(t.queued().empty()) << "open orders never reach the server";
}

TEST(Meja, MoveHandsTheOrderToAFreeTable) {
  Resto t;
  for (int no : {1, 2, 3}) t.meja("Lantai 1", no);
  auto& s = t->formSlots;
  EXPECT_TRUE(openOrderNames(*t).empty());
  EXPECT_FALSE(PindahkanMeja(*t));
  // No order has this name, yet the refusal is about the missing table: both choices are checked
  // for being made before the order is looked up.
  s.setSpinnertxt(9, "Lantai 1 No 3 PJ-x");
  EXPECT_FALSE(PindahkanMeja(*t));
  EXPECT_EQ(t.ui.toasts(), (std::vector<std::string>{kTransaksiBelumDipilih, kMejaBelumDipilih}));

  const std::string kode = setAddMeja(*t, "Lantai 1 No 3");
  t.add(1, 2);
  simPanDraft(*t);
  const std::string second = setAddMeja(*t, "Lantai 1 No 2");
  simPanDraft(*t);  // left empty: table 2 is free again
  EXPECT_EQ(openOrderNames(*t), std::vector<std::string>{"Lantai 1 No 3 " + kode});
  EXPECT_EQ(freeMejaNames(*t), (std::vector<std::string>{"Lantai 1 No 1", "Lantai 1 No 2"}));

  // A chosen table that was taken meanwhile is refused; the choices stay.
  t->counters.restaurant.right_open = true;
  s.setSpinnertxt(9, "Lantai 1 No 3 " + kode);
  // The target is the table the order itself sits on, which counts as taken like any other.
  s.setSpinnertxt(10, "Lantai 1 No 3");
  EXPECT_FALSE(PindahkanMeja(*t));
  EXPECT_EQ(s.getSpinnertxt(9), "Lantai 1 No 3 " + kode);
  EXPECT_TRUE(t->counters.restaurant.right_open);

  s.setSpinnertxt(10, "Lantai 1 No 1");
  EXPECT_TRUE(PindahkanMeja(*t));
  EXPECT_FALSE(t->counters.restaurant.right_open);
  EXPECT_EQ(states(t), (std::vector<std::pair<std::string, bool>>{
                           {"Lantai 1 No 1", true}, {"Lantai 1 No 2", false}, {"Lantai 1 No 3", false}}));
  EXPECT_EQ(t.rows("_transaksi")[0]["nama_transaksi"], "Lantai 1 No 1 " + kode);
  EXPECT_EQ(freeMejaNames(*t), (std::vector<std::string>{"Lantai 1 No 2", "Lantai 1 No 3"}));
  // The lines keep the order's code: resuming the new table brings the same items.
  EXPECT_EQ(setAddMeja(*t, "Lantai 1 No 1"), kode);
  // Two units of item 1 come back as one line worth 2000, so moving changed the header's name and
  // nothing on the lines.
  EXPECT_EQ(t.cartLines().size(), 1u);
  EXPECT_EQ(t->pos.total, 2000);
  EXPECT_NE(second, kode);
}

// Which order the cart holds is read from the store: after a restart with an order loaded, what is
// opened next holds only its own items and the loaded order keeps its own.
TEST(Meja, ARestartWithAnOrderLoadedPutsNothingOnTheNextBill) {
  struct Case {
    const char* name;
    bool resumed;     // the loaded order had parked lines before
    bool otherTable;  // next: another table, else "Tambah Data"
    int64_t kept;     // the loaded order's total
  };
  // The order on table 1 always gets two of item 2, which is 4000; the resumed case parked one of
  // item 1 before that, which makes 5000.
  for (const Case& c : {Case{"a new order, then another table", false, true, 4000},
                        Case{"a resumed order, then another table", true, true, 5000},
                        Case{"a new order, then Tambah Data", false, false, 4000}}) {
    SCOPED_TRACE(c.name);
    Resto t;
    t.meja("Lantai 1", 1);
    t.meja("Lantai 1", 2);
    const std::string other = setAddMeja(*t, "Lantai 1 No 2");
    t.add(3, 2);
    simPanDraft(*t);
    const std::string kode = setAddMeja(*t, "Lantai 1 No 1");
    if (c.resumed) {
      t.add(1);
      simPanDraft(*t);
      setAddMeja(*t, "Lantai 1 No 1");
    }
    t.add(2, 2);
    // The order is still in the cart here, not parked, so only the stored rows can tell whose
    // lines these are.
    t.restart();

    if (c.otherTable) {
      EXPECT_EQ(setAddMeja(*t, "Lantai 1 No 2"), other);
      // Two of item 3 at 3000; anything more would be lines of the order that was loaded before
      // the restart.
      EXPECT_EQ(t->pos.total, 6000);
      for (const auto& l : t.cartLines()) EXPECT_EQ(l["kode_transaksi"], other);
      simPanDraft(*t);
      EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = ?", {other}).size(), 1u);
    } else {
      tambahDataMeja(*t);
      EXPECT_TRUE(t.cartLines().empty());
      EXPECT_EQ(t->pos.total, 0);
    }
    auto lines = t.rows("_transaksi_log", "where kode_transaksi = ?", {kode});
    int64_t total = 0;
    for (const auto& l : lines) {
      EXPECT_EQ(l["status_transaksi"], "Draft");
      total += l["total"].get<int64_t>();
    }
    EXPECT_EQ(total, c.kept);
    for (int64_t id : {1, 2, 3}) EXPECT_EQ(t.menuTotals(id), t.menuSums(id)) << id;
    // Opening the first table once more proves that its order was parked whole and can be resumed
    // with its full total.
    EXPECT_EQ(setAddMeja(*t, "Lantai 1 No 1"), kode);
    EXPECT_EQ(t->pos.total, c.kept);
  }
}

// The next start after a kill with an order loaded: the order goes back to its table, as leaving the
// till would have parked it.
TEST(Meja, TheNextStartParksAnOrderLeftLoaded) {
  Resto t;
  t.meja("Lantai 1", 1);
  const std::string kode = setAddMeja(*t, "Lantai 1 No 1");
  t.add(1, 2);
  db::insertSqlite(t->db(), "m_akun", "id, email, id_toko", "?, ?, ?",
                   {int64_t{4}, std::string("kasir@resto.id"), int64_t{12}});
  // Calls the base class's restart by name, so the business code is set by hand on the next line
  // before the startup runs.
  t.TestContext::restart();
  t->akun.kode_jenis_usaha = "10003";
  EXPECT_EQ(startup::ModulLoading(*t), "halamanutama");
  EXPECT_TRUE(t.cartLines().empty());
  EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = ? and status_transaksi = 'Draft'", {kode}).size(), 1u);
  EXPECT_TRUE(loadMeja(*t)[0].status);
  EXPECT_EQ(t.menuTotals(1), t.menuSums(1));
}

TEST(Meja, NoTablesGiveAnEmptyGrid) {
  Resto t;
  EXPECT_TRUE(loadMeja(*t).empty());
  EXPECT_TRUE(freeMejaNames(*t).empty());
}

}  // namespace
}  // namespace lumora::counters
