// The screens of a server-defined table: the three modes, the generic list, the detail view and the
// add and edit dialogs, driven by mouse and keyboard on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <set>

#include "app/common/dialogs.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/forms/crud.h"
#include "app/forms/detail_data.h"
#include "app/forms/koneksi_widget.h"
#include "app/forms/list_view_sqlite.h"
#include "app/forms/parse_widget.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "common/base64.h"
#include "support/form_page.h"
#include "support/generic_tables.h"
#include "support/pane_window.h"

// GoogleTest finds PrintTo through the namespace of the argument's type, so the overload has to
// stand where QString is declared, also in a Qt that was built with a namespace of its own. With
// it a failed comparison prints the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using testing::column;
using testing::relasi;

// Maps columns to the parts of a row card: fild_judul fills the title, so row 1 reads "Barang 1",
// and fild_kanan the text that the tests read from "rowKanan".
const Json kTampil = {{"fild_mode", "List"}, {"fild_judul", "nama"}, {"fild_isi", "kode"}, {"fild_kanan", "harga"},
                      {"fild_icon", "foto"}};

// A shop page with a table of goods t_barang (id 3) and its categories m_kat (id 2), both with menus.
struct Screens {
  // Members are initialised in the order they are declared, so the page has to come before ctx,
  // which is a reference taken out of it.
  lumora::testing::FormPage p;
  Context& ctx = p.context();
  Json barang;

  // With the defaults the fixture has an empty list screen with one filter and an add button.
  // Members of extra replace those of the same name as a whole: an isi_search of [] takes the
  // filter away. flags goes to the menu entry of Barang, where "0" leaves the list without its add
  // button.
  explicit Screens(int rows = 0, Json tampil = kTampil, Json extra = Json::object(), std::string flags = "1") {
    ctx.akun.id_toko = "5";
    ctx.akun.id_users = "4";
    testing::defineTable(ctx, 2, "m_kat", Json::array({column("nama", "Nama Kategori", "varchar", "1")}),
                         {{"isi_menu_tampil", {{"fild_mode", "List"}, {"fild_judul", "nama"}}}});
    Json members = {{"isi_menu_tampil", tampil},
                    {"isi_search", Json::array({column("status", "Status", "enum", "0",
                                                       {{"tabel_relasi", "\"A=>Aktif\",\"N=>Nonaktif\""}})})}};
    for (const auto& [k, v] : extra.items()) members[k] = v;
    // The order of the columns matters, because the form slots are numbered by position from 1.
    // The tests rely on nama being slot "2" and id_kat slot "8"; a column inserted before them
    // would shift both.
    barang = testing::defineTable(
        ctx, 3, "t_barang",
        Json::array({column("id_toko", "Toko", "relasi", "1", relasi("toko", "id", "nama_toko")),
                     column("nama", "Nama Barang", "varchar", "1"), column("kode", "Kode", "varchar"),
                     column("info", "Informasi", "label"), column("tlp", "No Telepon", "varchar"),
                     column("harga", "Harga", "number", "1"), column("status", "Status", "enum", "0",
                                                                      {{"tabel_relasi", "\"A=>Aktif\",\"N=>Nonaktif\""}}),
                     column("id_kat", "Kategori", "relasi", "0", relasi("m_kat", "id", "nama")),
                     column("tgl", "Tanggal Masuk", "date"), column("foto", "Foto", "file")}),
        members);
    testing::defineMenu(ctx, 3, "Barang", flags);
    testing::defineMenu(ctx, 2, "Kategori");
    ctx.db().exec("INSERT INTO m_kat (id, nama) VALUES (1, 'Makanan'), (2, 'Minuman')");
    addRows(rows);
  }
  // Stores the ids from to from + n - 1. Parity decides two values: an odd id gets status A and
  // category 2 (Minuman), an even one N and category 1 (Makanan). Row 1 therefore costs 1500 with
  // A and Minuman, row 2 costs 3000 with N and Makanan. A from above 1 appends to rows already
  // stored.
  void addRows(int n, int from = 1) {
    // One transaction around the loop keeps the hundred-thousand-row test from committing each
    // insert on its own.
    ctx.db().transaction([&] {
      for (int i = from; i < from + n; ++i)
        db::insertSqlite(ctx.db(), "t_barang", "id, id_toko, nama, kode, tlp, harga, status, id_kat, tgl, foto",
                         "?, 5, ?, ?, ?, ?, ?, ?, '2024-03-01', ''",
                         {int64_t{i}, "Barang " + std::to_string(i), "K" + std::to_string(i), std::string("0812555"),
                          int64_t{1500 * i}, std::string(i % 2 ? "A" : "N"), int64_t{1 + i % 2}});
    });
  }
  // The new screen goes on top of those already pushed, and the pending events run before the
  // pointer is returned, so a test can look at its content at once.
  KoneksiWidget* open(const Json& table, const QString& nama = {}) {
    auto* w = new KoneksiWidget(ctx, table, nama);
    p.root->navigator()->push(w);
    p.settle();
    return w;
  }
  SetListviewSqlite* openList() {
    auto* k = open(barang);
    auto* list = k->findChild<SetListviewSqlite*>();
    // The ASSERT macros return without a value and so cannot stand in a function that returns a
    // pointer; hence EXPECT.
    EXPECT_NE(list, nullptr);
    return list;
  }
  // Null when no dialog is open, which the tests use to see that one has closed.
  QWidget* topDialog() { return dialogHostOf(p.root.get())->topCard(); }
  void settle() { p.settle(); }
  // Also what closed dialogs leave for deletion, and the calls their closing schedules.
  void flush() {
    p.settle();
    // Qt holds deferred deletions back until control returns to a suitable event loop, which a
    // test body does not do by itself, so they are delivered by name. The settle before lets the
    // closing post them; the one after runs what the deletions set off.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.settle();
  }
};

std::vector<QString> cardTitles(SetListviewSqlite* list) {
  std::vector<QString> out;
  // Cards hidden inside the list are left out, so the result is what a user could scroll to, in
  // card order.
  for (QWidget* card : list->rowCards())
    if (card->isVisibleTo(list)) out.push_back(card->findChild<QLabel*>("rowJudul")->text());
  return out;
}

// The table is taken by value, so the caller's definition stays as it was. The display definition
// is stored as base64 of its JSON text, and a plain string passed as tampil becomes valid JSON
// that is not an object.
Json withTampil(Json table, const Json& tampil) {
  table["isi_menu_tampil"] = base64encode(tampil.dump());
  return table;
}

// Encodings nest here: the action is a whole table definition, whose own isi_menu_tampil is
// already base64, and it is wrapped and encoded once more. The class member marks an add entry.
Json tab(const std::string& nama, const Json& action, bool add = false) {
  Json t = {{"nama", nama}, {"isi_widget", base64encode(Json{{"action", action}}.dump())}};
  if (add) t["class"] = "FloatingActionButton";
  return t;
}

TEST(KoneksiWidget, TheDisplayDefinitionNamesTheScreen) {
  Screens s(3);
  struct Case {
    Json tampil;
    const char* content;
  };
  const Json nodes = Json::parse(R"([{"class":"LabelCenter","judul":"Formulir Saran"}])");
  // The mode is compared with its letter case: "list" ends at the not-found screen while "Grid"
  // gives the list. A Page without its isi_widget has no tabs to show and is not found either, but
  // a Form without one falls back to the generated form.
  const Case cases[] = {
      {{{"fild_mode", "Grid"}, {"fild_judul", "nama"}}, "setList"},
      {{{"fild_mode", "list"}, {"fild_judul", "nama"}}, "dataTidakDitemukan"},
      {{{"fild_mode", "Form"}}, "setForm"},
      {{{"fild_mode", "Form"}, {"isi_widget", base64encode(nodes.dump())}}, "setForm"},
      {{{"fild_mode", "Page"}}, "dataTidakDitemukan"},
      {Json("not a definition"), "dataTidakDitemukan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tampil.dump());
    auto* k = s.open(withTampil(s.barang, c.tampil), "Barang");
    EXPECT_EQ(k->content()->objectName(), c.content);
    Finish(k);
  }
  // Form mode: the table's generated add form, or the definition's own node list.
  auto* generated = s.open(withTampil(s.barang, {{"fild_mode", "Form"}}), "Barang");
  // A form may build part of its fields in later turns of the event loop, so it has to be finished
  // before its fields are counted.
  finishDrawing(generated);
  EXPECT_NE(generated->findChild<QAbstractButton*>(), nullptr);
  // Of the ten columns the three varchar and the one number column give text fields; the relation,
  // enum, label, date and file columns do not.
  EXPECT_EQ(generated->findChildren<SetEditTex*>().size(), 4);  // nama, kode, tlp, harga
  auto* described = s.open(withTampil(s.barang, {{"fild_mode", "Form"}, {"isi_widget", base64encode(nodes.dump())}}));
  EXPECT_TRUE(described->findChild<QLabel*>() && !described->findChildren<QLabel*>().isEmpty());
  bool found = false;
  for (auto* l : described->findChildren<QLabel*>()) found |= l->text() == "Formulir Saran";
  EXPECT_TRUE(found);
  // A list needs the menu entry of its table.
  Json orphan = s.barang;
  // Menu entries exist for the ids 2 and 3, so 99 finds none although the display definition
  // itself is valid.
  orphan["id"] = 99;
  EXPECT_NE(s.open(orphan)->findChild<QWidget*>("dataTidakDitemukan"), nullptr);
}

TEST(KoneksiWidget, TabsScrollBeyondFourAndTheLastAddEntryGivesTheButton) {
  Screens s(2);
  // Reads the definition of m_kat back from the database, in the form the screens get it, with
  // isi_menu_tampil still encoded.
  Json kat = db::selectSqlite(s.ctx.db(), "m_mobile_sqlite", "*", "where id = 2")[0];
  Json fixed = Json::array({tab("Barang", s.barang), tab("Kategori", kat), tab("A", kat), tab("B", kat)});
  auto* four = s.open(withTampil(s.barang, {{"fild_mode", "Page"}, {"isi_widget", base64encode(fixed.dump())}}), "Data");
  auto* pages = four->findChild<SetPagenation*>();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->tabBar()->count(), 4);
  EXPECT_FALSE(pages->tabBar()->usesScrollButtons());
  EXPECT_EQ(pages->addButton(), nullptr);
  // The first tab shows its table's list; choosing another tab shows that table's.
  EXPECT_NE(pages->page()->findChild<SetListviewSqlite*>(), nullptr);
  // The click lands in the middle of the second tab, so the change goes through the tab bar's own
  // mouse handling and not through a setter.
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
  s.settle();
  EXPECT_EQ(pages->tabBar()->currentIndex(), 1);
  EXPECT_EQ(s.ctx.listSqliteProvider().rows.size(), 2u);  // the two categories
  EXPECT_TRUE(lumora::testing::saveGrab(s.p.root.get(), "crud_tabs.png"));

  // Despite its name this ends up with six entries: the four above and two add entries. That takes
  // the bar past the four that fit without scroll buttons.
  Json five = fixed;
  Json addForm = withTampil(kat, {{"fild_mode", "Form"}});
  five.push_back(tab("Tambah Pertama", addForm, true));
  five.push_back(tab("Tambah Kategori", addForm, true));
  auto* many = s.open(withTampil(s.barang, {{"fild_mode", "Page"}, {"isi_widget", base64encode(five.dump())}}), "Data");
  // The first Page screen is still on the navigator, so the tabs are looked up again inside the
  // new one.
  pages = many->findChild<SetPagenation*>();
  EXPECT_EQ(pages->tabBar()->count(), 6);  // the add entries are tabs too
  EXPECT_TRUE(pages->tabBar()->usesScrollButtons());
  ASSERT_NE(pages->addButton(), nullptr);
  EXPECT_EQ(pages->addButton()->toolTip(), "Tambah Data");
  // Below the tab's page, never over one of its rows.
  EXPECT_TRUE(lumora::testing::coversNone(pages->addButton(), QList<QWidget*>{pages->page()}));
  QTest::mouseClick(pages->addButton(), Qt::LeftButton);
  s.settle();
  auto* top = s.p.root->navigator()->top();
  EXPECT_EQ(top->objectName(), "tambahDataPage");
  // Both add entries open the same form, and the title tells which one the button took: "Tambah
  // Kategori" is the last, "Tambah Pertama" the first.
  EXPECT_EQ(top->findChild<TitleBar*>()->fullTitle(), "Tambah Kategori");
  EXPECT_NE(top->findChild<SetForm*>(), nullptr);
}

TEST(ListScreen, EmptyTableNoAddButtonNoFilterToggle) {
  Screens s(0, {{"fild_mode", "List"}, {"fild_judul", "nama"}}, {{"isi_search", Json::array()}}, "0");
  auto* list = s.openList();
  auto* empty = list->findChild<QLabel*>("listEmptyText");
  ASSERT_NE(empty, nullptr);
  // The two spaces after the menu name belong to the expected text.
  EXPECT_EQ(empty->text(), "Data Barang  Belum Di Tambahkan Atau Tidak Di Temukan");
  EXPECT_EQ(list->addButton(), nullptr);
  // The toggle exists but stays hidden without filterable columns, whereas the add button is not
  // created at all.
  EXPECT_FALSE(list->filterToggle()->isVisible());
}

TEST(ListScreen, SearchPagesAndFiltersByMouseAndKeyboard) {
  Screens s(40);
  auto* list = s.openList();
  // A page holds 18 rows, so 40 rows arrive as 18, 36 and 40.
  EXPECT_EQ(list->rowCount(), 18);
  ASSERT_NE(list->addButton(), nullptr);
  EXPECT_EQ(list->rowCards()[0]->findChild<QLabel*>("rowKanan")->text(), "Rp1.500");  // "harga" is money
  EXPECT_TRUE(lumora::testing::saveGrab(s.p.root.get(), "crud_list.png"));

  // The end of the list asks for the next page, once.
  QScrollBar* bar = list->rowList()->verticalScrollBar();
  bar->setValue(bar->maximum());
  // The second call comes before any events run. If it asked for a page of its own, the count
  // below would be 40 and not 36.
  bar->setValue(bar->maximum());
  s.settle();
  EXPECT_EQ(list->rowCount(), 36);
  // The maximum is read again, because the added rows have moved the end of the list.
  bar->setValue(bar->maximum());
  s.settle();
  EXPECT_EQ(list->rowCount(), 40);

  // Every keystroke reloads; the rows of an earlier text never stay.
  QTest::keyClicks(list->searchField(), "barang 3");
  s.settle();
  EXPECT_EQ(cardTitles(list), (std::vector<QString>{"Barang 3", "Barang 30", "Barang 31", "Barang 32", "Barang 33",
                                                      "Barang 34", "Barang 35", "Barang 36", "Barang 37", "Barang 38",
                                                      "Barang 39"}));
  QTest::mouseClick(list->findChild<QAbstractButton*>("listSearchReset"), Qt::LeftButton);
  s.settle();
  EXPECT_EQ(list->searchField()->text(), "");
  EXPECT_EQ(list->rowCount(), 18);

  // The filter panel: a plain drop-down per filterable column.
  EXPECT_FALSE(list->filterPanel()->isVisible());
  QTest::mouseClick(list->filterToggle(), Qt::LeftButton);
  s.settle();
  EXPECT_TRUE(list->filterPanel()->isVisible());
  auto* combo = list->filterPanel()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "Semua Status");
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);  // the next choice: A=>Aktif
  s.settle();
  // A set drops duplicates, so a size of 18 also shows that no card appears twice. Twenty of the
  // 40 rows have status A, which is more than one page.
  std::set<QString> titles;
  for (const auto& t : cardTitles(list)) titles.insert(t);
  EXPECT_EQ(titles.size(), 18u);
  EXPECT_TRUE(titles.count("Barang 1") && !titles.count("Barang 2"));
  EXPECT_TRUE(lumora::testing::saveGrab(s.p.root.get(), "crud_list_filter.png"));
}

TEST(ListScreen, AHundredThousandRowsPageAndSearch) {
  Screens s(100000);
  auto* list = s.openList();
  EXPECT_EQ(list->rowCount(), 18);
  QTest::keyClicks(list->searchField(), "Barang 99999");
  s.settle();
  EXPECT_EQ(cardTitles(list), (std::vector<QString>{"Barang 99999"}));
  // Clearing the field by code involves no key press, yet the list has to start again at its first
  // page.
  list->searchField()->clear();
  s.settle();
  QScrollBar* bar = list->rowList()->verticalScrollBar();
  for (int page = 0; page < 3; ++page) {
    bar->setValue(bar->maximum());
    s.settle();
  }
  // The first page and three more: 18 + 3 * 18 = 72.
  EXPECT_EQ(list->rowCount(), 72);
}

TEST(ListScreen, AddDialogReloadsTheListWhenClosed) {
  Screens s(3);
  auto* list = s.openList();
  // The slots live in the context and are shared by all forms, so a text left in slot 2, the one
  // of nama, would show up in the new form if opening it did not clear the slots.
  s.ctx.formSlots.setEdit("2")->setText("sisa form lain");
  QTest::mouseClick(list->addButton(), Qt::LeftButton);
  s.settle();
  QWidget* dialog = s.topDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->objectName(), "formDialog");
  EXPECT_EQ(dialog->findChild<TitleBar*>()->fullTitle(), "Tambah Barang");
  EXPECT_EQ(s.ctx.formSlots.EditTextku("2"), "");  // the form starts empty
  EXPECT_TRUE(lumora::testing::saveGrab(s.p.root.get(), "crud_form_add.png"));
  // Row 4 is stored while the dialog is open, so a count of 4 afterwards can come only from a
  // reload on closing.
  s.addRows(1, 4);
  QTest::mouseClick(dialog->findChild<TitleBar*>()->findChild<QAbstractButton*>(), Qt::LeftButton);
  s.flush();
  EXPECT_EQ(s.topDialog(), nullptr);
  EXPECT_EQ(list->rowCount(), 4);
}

// The add form opened from the list after a search closes by Escape, and Escape in the search field
// then leaves the list.
TEST(ListScreen, EscapeClosesTheAddFormThenTheListFromItsSearchField) {
  Screens s(3);
  s.p.root->activateWindow();
  (void)QTest::qWaitForWindowActive(s.p.root.get());
  auto* list = s.openList();
  list->searchField()->setFocus();
  QTest::keyClicks(list->searchField(), "Bar");
  s.settle();
  QTest::mouseClick(list->addButton(), Qt::LeftButton);
  s.settle();
  ASSERT_TRUE(s.topDialog());
  ASSERT_EQ(s.topDialog()->objectName(), "formDialog");
  // The key goes to the window and not to a chosen widget, so focus and the dialog decide who
  // handles it.
  QTest::keyClick(s.p.root->windowHandle(), Qt::Key_Escape);
  s.flush();
  EXPECT_EQ(s.topDialog(), nullptr);
  list->searchField()->setFocus();
  // Counted after the dialog has closed, so the difference of one is due to the second Escape
  // alone.
  const int pages = s.p.root->navigator()->count();
  QTest::keyClick(s.p.root->windowHandle(), Qt::Key_Escape);
  s.settle();
  EXPECT_EQ(s.p.root->navigator()->count(), pages - 1);
}

// A closed add dialog empties the form slots; the filter drop-down still shows the filter the list
// runs, and choosing "Semua" again shows every row.
TEST(ListScreen, TheFilterShownIsTheFilterRun) {
  Screens s(6);
  auto* list = s.openList();
  QTest::mouseClick(list->filterToggle(), Qt::LeftButton);
  s.settle();
  auto* combo = list->filterPanel()->findChild<QComboBox*>();
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  s.settle();
  // Of the six rows 1, 3 and 5 have status A.
  ASSERT_EQ(list->rowCount(), 3);

  QTest::mouseClick(list->addButton(), Qt::LeftButton);
  s.settle();
  QWidget* dialog = s.topDialog();
  ASSERT_NE(dialog, nullptr);
  QTest::mouseClick(dialog->findChild<TitleBar*>()->findChild<QAbstractButton*>(), Qt::LeftButton);
  s.flush();
  EXPECT_EQ(list->rowCount(), 3);
  // Looked up again rather than kept from before, so the test does not depend on the old drop-down
  // outliving a reload.
  combo = list->filterPanel()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "A=>Aktif");

  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Up);
  s.settle();
  EXPECT_EQ(list->rowCount(), 6);
  EXPECT_EQ(list->filterPanel()->findChild<QComboBox*>()->currentText(), "Semua Status");
}

// Rows that a download stores while the list is open show at once, not only when it opens again.
TEST(ListScreen, DownloadedRowsShowAtOnce) {
  Screens s(0);
  auto* list = s.openList();
  ASSERT_NE(list->findChild<QLabel*>("listEmptyText"), nullptr);
  // These rows go straight into the database and the list hears nothing of them until the
  // notification below.
  s.addRows(3);
  s.ctx.syncdata.downloaded.notifyListeners();
  s.settle();
  EXPECT_EQ(list->rowCount(), 3);
  auto* empty = list->findChild<QLabel*>("listEmptyText");
  // The label may be gone or merely hidden; either is accepted.
  EXPECT_TRUE(empty == nullptr || !empty->isVisibleTo(list));
}

TEST(ListScreen, SavingARequiredGapShowsItsMessageAndAsksNothing) {
  Screens s(1);
  auto* list = s.openList();
  QTest::mouseClick(list->addButton(), Qt::LeftButton);
  s.settle();
  QWidget* dialog = s.topDialog();
  // The Simpan button may be among the parts that are built late.
  finishDrawing(dialog);
  QAbstractButton* simpan = nullptr;
  for (auto* b : dialog->findChildren<QAbstractButton*>())
    if (b->text() == "Simpan" || b->property("text").toString() == "Simpan") simpan = b;
  ASSERT_NE(simpan, nullptr);
  QTest::mouseClick(simpan, Qt::LeftButton);
  s.settle();
  // Nama Barang and Harga are both marked "1" and both empty; the message names the one that comes
  // first.
  EXPECT_EQ(s.p.ui.toasts.back(), "* Nama Barang Tidak Boleh Kosong");
  EXPECT_EQ(s.topDialog(), dialog);  // no question
}

TEST(DetailView, LinesFollowTheColumnKinds) {
  Screens s(2);
  // Prepares two gaps in row 2: a NULL text and a category id, 9, that m_kat does not hold.
  s.ctx.db().exec("UPDATE t_barang SET kode = NULL, id_kat = 9 WHERE id = 2");
  auto* list = s.openList();
  QTest::mouseClick(list->rowCards()[0], Qt::LeftButton);
  s.settle();
  // No isi_menu_include: the bottom sheet.
  auto* detail = qobject_cast<DetailData*>(s.topDialog());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->titleText(), "Barang 1");
  EXPECT_EQ(s.ctx.akun.id_detail, "1");
  EXPECT_NE(detail->editButton(), nullptr);
  EXPECT_NE(detail->deleteButton(), nullptr);
  EXPECT_EQ(detail->findChild<QAbstractButton*>("teleponWhatsApp")->toolTip(), "WhatsApp");
  EXPECT_EQ(detail->findChild<QAbstractButton*>("teleponCall")->toolTip(), "Telephone");
  QStringList values;
  for (auto* l : detail->detailCard()->findChildren<QLabel*>("textColomValue")) values << l->text();
  // Each kind has its own form here: the price is "1,500" although the card shows "Rp1.500", the
  // enum shows its stored key A, the relation turns id 2 into Minuman, and 2024-03-01 is written
  // day first.
  EXPECT_EQ(values, (QStringList{"Barang 1", "K1", "0812555", "1,500", "A", "Minuman", "01/03/2024"}));
  bool heading = false;
  for (auto* l : detail->detailCard()->findChildren<QLabel*>()) heading |= l->text() == "Informasi";
  EXPECT_TRUE(heading);
  EXPECT_TRUE(lumora::testing::saveGrab(s.p.root.get(), "crud_detail.png"));
  QTest::keyClick(detail, Qt::Key_Escape);
  s.settle();

  // Row 2 is opened directly, without the list, to see the two gaps: NULL is shown as the word
  // null, and the unknown category as a request to synchronise.
  auto* second = new DetailData(s.ctx, "2", "Barang 2", "t_barang", "", s.barang);
  s.p.root->navigator()->push(second);
  values.clear();
  for (auto* l : second->detailCard()->findChildren<QLabel*>("textColomValue")) values << l->text();
  EXPECT_TRUE(values.contains("null"));
  bool missing = false;
  for (auto* l : second->detailCard()->findChildren<QLabel*>())
    missing |= l->text() == "Data Kategori Tidak Di Temukan, Silahkan Sikronkan Data";
  EXPECT_TRUE(missing);
}

TEST(DetailView, FlagsAndPictureHeader) {
  Screens s(1);
  Json menu = db::selectSqlite(s.ctx.db(), "m_mobile_menu", "*", "where id = 3")[0];
  // Changes a copy of the menu row in memory; the stored row keeps its flags.
  menu["flag_delete"] = "0";
  auto* plain = new DetailData(s.ctx, "1", "Barang 1", "t_barang", "", menu);
  s.p.root->navigator()->push(plain);
  EXPECT_NE(plain->editButton(), nullptr);
  EXPECT_EQ(plain->deleteButton(), nullptr);
  EXPECT_NE(plain->findChild<QWidget*>("detailHeader"), nullptr);
  menu["flag_edit"] = "0";
  // The fifth argument is the picture. With a path it puts "fotodata" in place of the plain header
  // that an empty text gives.
  auto* picture = new DetailData(s.ctx, "1", "Barang 1", "t_barang", "dokumen-file/a.png", menu);
  s.p.root->navigator()->push(picture);
  s.settle();
  EXPECT_EQ(picture->findChild<QWidget*>("detailHeader"), nullptr);
  EXPECT_NE(picture->findChild<QWidget*>("fotodata"), nullptr);
  EXPECT_EQ(picture->editButton(), nullptr);
  EXPECT_TRUE(lumora::testing::saveGrab(s.p.root.get(), "crud_detail_picture.png"));
}

TEST(DetailView, EditFormOpensWithTheStoredRow) {
  Screens s(2);
  // No list was opened in this test, so what it would have put into the provider is set by hand,
  // here and before the dialog is closed.
  s.ctx.listSqliteProvider().title = "Barang 2";
  Json menu = db::selectSqlite(s.ctx.db(), "m_mobile_menu", "*", "where id = 3")[0];
  auto* detail = new DetailData(s.ctx, "2", "Barang 2", "t_barang", "", menu);
  s.p.root->navigator()->push(detail);
  s.settle();
  // Stands for text left by another form; the edit form has to replace it with the stored name.
  s.ctx.formSlots.setEdit("2")->setText("dari form lain");
  QTest::mouseClick(detail->editButton(), Qt::LeftButton);
  s.settle();
  QWidget* dialog = s.topDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<TitleBar*>()->fullTitle(), "Edit Barang 2");
  finishDrawing(dialog);
  EXPECT_EQ(s.ctx.formSlots.EditTextku("2"), "Barang 2");
  // Row 2 has category 1. A relation fills both sides of its slot, the label shown and the id to
  // be stored.
  EXPECT_EQ(s.ctx.formSlots.getSpinnertxt("8"), "Makanan");
  EXPECT_EQ(s.ctx.formSlots.getSpinnerId("8"), "1");
  EXPECT_TRUE(lumora::testing::saveGrab(s.p.root.get(), "crud_form_edit.png"));
  // Closed after the row changed elsewhere: the view shows the stored row and title again.
  s.ctx.db().exec("UPDATE t_barang SET nama = 'Teh Manis' WHERE id = 2");
  s.ctx.listSqliteProvider().menu = menu;
  s.ctx.listSqliteProvider().tampil = kTampil;
  popDialog(dialog);
  s.flush();
  EXPECT_EQ(detail->titleText(), "Teh Manis");
}

}  // namespace
}  // namespace lumora::app
