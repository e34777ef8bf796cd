// The layout-node interpreter: one description per node kind, malformed descriptions, and the stored
// screen descriptions of the fixtures drawn for every business kind.
#include "app/forms/parse_widget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <functional>

#include "app/common/html.h"
#include "app/common/images.h"
#include "app/forms/check_box.h"
#include "app/forms/datetime.h"
#include "app/forms/rating_star.h"
#include "app/forms/scan_barcode.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/forms/spinner_jenjang.h"
#include "common/base64.h"
#include "support/form_page.h"
#include "support/shop_tables.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::FormPage;

QString b64(const char* s) { return QString::fromStdString(base64encode(s)); }

// The texts in the order the drop-down offers them, so that a comparison checks order and
// duplicates too.
std::vector<std::string> choiceTexts(const Spinner* s) {
  std::vector<std::string> out;
  for (const auto& c : s->choices()) out.push_back(c.text);
  return out;
}

// Every node kind of a description: the element it makes, its slot and the value read back.
TEST(Interpreter, EachNodeKindMakesItsElementBoundToItsSlot) {
  FormPage p;
  Context& ctx = p.context();
  auto& fs = ctx.formSlots;
  // Label A stands in rows 1 and 3, which tells drop-downs that list distinct labels from those
  // that list rows. The aktif column serves the case with a condition.
  ctx.db().exec("CREATE TABLE m_satuan (id INTEGER, nama TEXT, aktif INTEGER)");
  ctx.db().exec("INSERT INTO m_satuan VALUES (1, 'A', 1), (2, 'B', 1), (3, 'A', 0), (4, 'C', 0)");
  // These two slots are filled before any element exists, so the cases for slots 8 and 9 can show
  // that a filled slot wins over the value in the node.
  fs.setSpinnertxt("9", "C");
  fs.setEdit("8")->setText("Ani");
  // Text size follows the window: a root 768 high gives 14.2, and a label uses 14 after rounding
  // to the nearest pixel.
  const double labelSize = p.root->height() / 54.0;

  // Pairs a description with the checks on the element made from it. An ASSERT that fails inside a
  // check returns from that lambda alone, so the loop still runs the remaining cases.
  struct Case {
    const char* node;
    std::function<void(QWidget*)> check;
  };
  const Case cases[] = {
      {R"({"class": "ListView", "child": []})",
       [](QWidget* w) {
         auto* list = qobject_cast<QScrollArea*>(w);
         ASSERT_TRUE(list);
         EXPECT_EQ(list->widget()->layout()->count(), 1);  // only the stretch below the (no) children
       }},
      {R"({"class": "Container", "child": {"class": "LabelCenter", "judul": "Halo"}})",
       [&](QWidget* w) {
         auto* label = w->findChild<QLabel*>("textView");
         ASSERT_TRUE(label);
         EXPECT_EQ(label->text(), "Halo");
         EXPECT_EQ(label->font().pixelSize(), static_cast<int>(labelSize + 0.5));
       }},
      {R"({"class": "HeaderScreen", "child": {"class": "LabelLeft", "judul": "Kiri"}})",
       [](QWidget* w) {
         EXPECT_EQ(w->objectName(), "HeaderScreen");
         EXPECT_TRUE(w->findChild<QLabel*>("textViewLeft"));
       }},
      {R"({"class": "DivColumn", "child": [{"class": "LabelColor", "judul": "Warna"}, {"class": "Margin", "jum_margin": 4}]})",
       [](QWidget* w) { EXPECT_EQ(w->findChild<QLabel*>("textViewGrey")->text(), "Warna"); }},
      {R"({"class": "Column", "child": [{"class": "Margin", "jum_margin": 20}, {"class": "Margin", "jum_margin": 20.0}]})",
       [](QWidget* w) {
         // The margin is given once as 20 and once as 20.0; JSON keeps these as different number
         // types and both have to work.
         auto margins = w->findChildren<QWidget*>("margin");
         ASSERT_EQ(margins.size(), 2);
         EXPECT_EQ(margins[0]->height(), 20);
         EXPECT_EQ(margins[1]->height(), 20);
       }},
      {R"({"class": "Row", "child": [{"class": "RatingStar", "jumlah": 4}, {"class": "RatingStarInput", "jumlah": 2.5}]})",
       [](QWidget* w) {
         auto* shown = w->findChild<RatingStar*>("RatingStar");
         auto* input = w->findChild<RatingStarInput*>("RatingStarInput");
         ASSERT_TRUE(shown && input);
         EXPECT_EQ(shown->rating(), 4);
         // The half star of the description is kept as it is; the clicks and keys below then set
         // whole stars.
         EXPECT_EQ(input->rating(), 2.5);
         QTest::mouseClick(shown, Qt::LeftButton, {}, shown->starRect(1).center());
         EXPECT_EQ(shown->rating(), 4);  // a shown rating changes nothing
         // starRect counts from 0, so index 2 is the third star and gives 3. The Right key adds
         // one to make 4, and a digit key sets its own number.
         QTest::mouseClick(input, Qt::LeftButton, {}, input->starRect(2).center());
         EXPECT_EQ(input->rating(), 3);
         QTest::keyClick(input, Qt::Key_Right);
         EXPECT_EQ(input->rating(), 4);
         QTest::keyClick(input, Qt::Key_1);
         EXPECT_EQ(input->rating(), 1);
       }},
      {R"({"class": "EditText", "no": "7", "judul": "* Nama", "value": "Budi", "type": "varchar"})",
       [&](QWidget* w) {
         auto* f = qobject_cast<SetEditTex*>(w);
         ASSERT_TRUE(f);
         EXPECT_EQ(fs.EditTextku("7"), "Budi");
         // The typed text lands after the value, and the slot follows without any saving step.
         QTest::keyClicks(f->lineEdit(), " S");
         EXPECT_EQ(fs.EditTextku("7"), "Budi S");
       }},
      {R"({"class": "EditText", "no": 8, "judul": "Nama", "value": "Budi", "type": "number"})",
       [&](QWidget* w) {
         // The slot number is a JSON number here and a string in the other fields; both lead to
         // the same slot "8".
         EXPECT_EQ(qobject_cast<SetEditTex*>(w)->type(), "number");
         EXPECT_EQ(fs.EditTextku("8"), "Ani");  // a slot that holds a text keeps it
       }},
      {R"({"class": "LatLng", "no": "11", "judul": "Lokasi", "value": "0.0,0.0"})",
       [&](QWidget* w) {
         ASSERT_TRUE(qobject_cast<GetLatLng*>(w));
         // The field cannot be typed in, but the value from the node still reaches the slot.
         EXPECT_EQ(fs.EditTextku("11"), "0.0,0.0");
         EXPECT_TRUE(qobject_cast<GetLatLng*>(w)->field()->isReadOnly());
       }},
      {R"({"class": "ScanBarcode", "no": "12", "judul": "Kode", "value": "899"})",
       [&](QWidget* w) {
         ASSERT_TRUE(qobject_cast<ScanBarcode*>(w));
         EXPECT_EQ(fs.EditTextku("12"), "899");
       }},
      {R"({"class": "CheckBox", "no": "3", "judul": "Hari", "value": "Senin", "data": "Senin_!_Selasa"})",
       [&](QWidget* w) {
         auto* c = qobject_cast<CheckBox*>(w);
         ASSERT_TRUE(c);
         // "_!_" separates the choices in data, and the same mark joins the checked ones in the
         // slot.
         ASSERT_EQ(c->rows().size(), 2u);
         EXPECT_TRUE(c->rows()[0]->isChecked());
         // The click lands 8 pixels from the left edge, at half the height of the row. Selasa
         // joins Senin, which the value had already checked.
         QTest::mouseClick(c->rows()[1], Qt::LeftButton, {}, QPoint(8, c->rows()[1]->height() / 2));
         EXPECT_EQ(fs.getCheckBox("3"), "Senin_!_Selasa");
       }},
      {R"({"class": "Spinner", "no": "9", "judul": "Satuan", "value": "A", "wajib": "1", "tabel": "m_satuan",
           "fild_label": "nama", "where": "", "tipe": "search"})",
       [&](QWidget* w) {
         auto* s = qobject_cast<Spinner*>(w);
         ASSERT_TRUE(s);
         // Four rows give three choices: without fild_value the entries are distinct labels, so
         // the second A is dropped.
         EXPECT_EQ(choiceTexts(s), (std::vector<std::string>{"A", "B", "C"}));
         // A wajib of "1" puts the star before the title; the next case, with "0", has none.
         EXPECT_EQ(s->judul(), "* Satuan");
         EXPECT_EQ(s->fieldText(), "C");  // the slot's text, not the node's value
         EXPECT_EQ(s->value(), "C");
       }},
      {R"({"class": "Spinner", "no": "10", "judul": "Satuan", "value": "B", "wajib": "0", "tabel": "m_satuan",
           "fild_label": "nama", "where": "aktif = 1 or nama in ('C') ", "tipe": "search"})",
       [&](QWidget* w) {
         auto* s = qobject_cast<Spinner*>(w);
         // The condition admits rows 1 and 2 through aktif and row 4 through its name, so C is
         // offered although it is not active. Slot 10 was empty, which is why the node's value B
         // is shown.
         EXPECT_EQ(choiceTexts(s), (std::vector<std::string>{"A", "B", "C"}));
         EXPECT_EQ(s->judul(), "Satuan");
         EXPECT_EQ(s->fieldText(), "B");
       }},
      {R"({"class": "Spinner", "no": "13", "judul": "Satuan", "value": "", "wajib": "0", "tabel": "m_satuan",
           "fild_label": "nama", "fild_value": "id", "fild": "id_satuan", "tipe": "search"})",
       [&](QWidget* w) {
         auto* s = qobject_cast<Spinner*>(w);
         ASSERT_EQ(s->choices().size(), 4u);  // each row, so two rows labelled A keep their ids
         // Index 2 is the third row, labelled A with id 3. Looking the id up by label could just
         // as well give 1, so the choice itself has to carry it.
         s->choose(s->choices()[2]);
         EXPECT_EQ(fs.getSpinnertxt("13"), "A");
         EXPECT_EQ(fs.getSpinnerId("13"), "3");
       }},
      {R"({"class": "Enum", "no": "14", "judul": "Status", "value": "", "data": "* Pilih Status_!_1=>Aktif_!_0=>Tidak"})",
       [&](QWidget* w) {
         auto* s = qobject_cast<Spinner*>(w);
         // The prompt "* Pilih Status" counts as a choice, so index 1 is the first real one. The
         // slot keeps the whole text, key and label together.
         ASSERT_EQ(s->choices().size(), 3u);
         EXPECT_EQ(s->judul(), "Status");
         s->choose(s->choices()[1]);
         EXPECT_EQ(fs.getSpinnertxt("14"), "1=>Aktif");
       }},
      {R"({"class": "Spinner_Jenjang", "data": []})", [](QWidget* w) { EXPECT_EQ(w->maximumHeight(), 0); }},
      {R"({"class": "Spinner_Jenjang", "data": [{"no": "1", "label": "Provinsi", "data": "Bali_?_", "value": "Bali"}]})",
       [](QWidget* w) {
         auto* j = qobject_cast<Spinner_jenjang*>(w);
         // One object in data makes one level, and its value preselects the entry of that name.
         ASSERT_EQ(j->levelCount(), 1u);
         EXPECT_EQ(j->comboBox(0)->currentText(), "Bali");
       }},
      {R"({"class": "Button", "status": "proses", "judul": "Simpan", "action": "simpan_t_x", "isi": ""})",
       [](QWidget* w) { EXPECT_EQ(w->findChild<QPushButton*>("button")->text(), "Simpan"); }},
      {R"({"class": "ImageUrl", "url": "http://127.0.0.1:1/x.png", "width": 80, "height": 60, "status": "ada"})",
       [](QWidget* w) {
         auto* pic = qobject_cast<PictureView*>(w);
         ASSERT_TRUE(pic);
         EXPECT_TRUE(pic->rounded());
         // The padding counts on both sides: 80 + 2 * 5 = 90 and 60 + 2 * 5 = 70.
         EXPECT_EQ(pic->size(), QSize(90, 70));  // with its padding of 5
       }},
      {R"({"class": "ImageBase64", "url": "data:image/png;base64,iVBORw0KGgo=", "width": 48, "height": 48})",
       [](QWidget* w) { EXPECT_EQ(w->objectName(), "imageBase64"); }},
      {R"({"class": "ImageButton", "url": "http://127.0.0.1:1/x.png", "nama": "Produk"})",
       [](QWidget* w) { EXPECT_EQ(w->findChild<QLabel*>("imageButtonCaption")->text(), "Produk"); }},
      {R"({"class": "Date", "no": "4", "judul": "* Join Date", "value": ""})",
       [&](QWidget* w) {
         auto* d = qobject_cast<Datetime*>(w);
         ASSERT_TRUE(d);
         // The empty value is filled with 2024-03-07, which is also the last day this field
         // allows.
         EXPECT_EQ(fs.getDateku("4"), "2024-03-07");
         EXPECT_EQ(d->firstDate(), QDate(2020, 1, 1));
         EXPECT_EQ(d->lastDate(), QDate(2024, 3, 7));
       }},
      {R"({"class": "Date", "no": "5", "judul": "Join Date", "value": "2024-3-5"})",
       [&](QWidget* w) {
         auto* d = qobject_cast<Datetime*>(w);
         // The slot keeps the text as it was given, without leading zeros, while the display shows
         // the parsed date.
         EXPECT_EQ(fs.getDateku("5"), "2024-3-5");
         EXPECT_EQ(d->shownText(), "Mar 5, 2024");
         EXPECT_EQ(d->lastDate(), QDate(2101, 1, 1));
       }},
      {R"({"class": "Date", "no": "6", "judul": "Tanggal Lahir", "value": "", "fild": "tgl_lahir", "wajib": "0"})",
       [&](QWidget* w) {
         EXPECT_EQ(fs.getDateku("6"), "");  // an optional date of a generated form stays empty
         EXPECT_EQ(qobject_cast<Datetime*>(w)->shownText(), "");
       }},
      {R"({"class": "Time", "no": "7", "label": "Jam Buka", "value": "2024-01-02"})",
       [&](QWidget* w) {
         EXPECT_EQ(w->findChild<QLabel*>("datetimeHeading")->text(), "Jam Buka");
         // Slot 7 already holds the text "Budi S" from an EditText above. Dates are kept apart
         // from texts, so the same number does not collide.
         EXPECT_EQ(fs.getDateku("7"), "2024-01-02");
         EXPECT_EQ(qobject_cast<Datetime*>(w)->lastDate(), QDate(2102, 1, 1));
       }},
      {R"({"class": "Manual", "action": "kontak", "isi": ""})",
       [](QWidget* w) { EXPECT_EQ(w->objectName(), "Kontak"); }},
      {R"({"class": "Manual", "action": "tidak_dikenal", "isi": {}})", [](QWidget* w) { EXPECT_EQ(w->height(), 10); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    QWidget* w = parseWidget(ctx, Json::parse(c.node), p.page);
    ASSERT_TRUE(w);
    // The element has to be in the page and laid out before the check, since clicks and sizes
    // depend on its geometry.
    p.add(w);
    p.settle();
    c.check(w);
    // Each element is gone before the next is made, while the slots stay in the context and carry
    // over from case to case.
    delete w;
  }

  // HTML cards show the decoded text; unknown kinds and other letter case are empty spacers.
  QWidget* html = parseWidget(ctx, Json{{"class", "Html"}, {"value", b64("<b>Halo</b> dunia").toStdString()}, {"color", "red"}}, p.page);
  // The value arrives as base64 of the markup; plainText gives what is left once the tags are
  // interpreted.
  EXPECT_EQ(html->findChild<HtmlView*>()->plainText(), "Halo dunia");
  QWidget* klik = parseWidget(ctx, Json{{"class", "Html_Klik"}, {"value", b64("<i>x</i>").toStdString()}, {"color", ""}}, p.page);
  EXPECT_EQ(klik->findChild<HtmlView*>()->plainText(), "x");
  for (const char* cls : {"listview", "Tabel", "webview", "addimage"}) {
    QWidget* w = parseWidget(ctx, Json{{"class", cls}, {"judul", "x"}, {"url", "https://a"}}, p.page);
    EXPECT_EQ(w->objectName(), "margin") << cls;
    EXPECT_EQ(w->maximumHeight(), 0) << cls;
    delete w;
  }
  // The picture fields and the web view.
  for (const char* cls : {"AddImage", "FileAll", "WebView"}) {
    QWidget* w = parseWidget(ctx, Json{{"class", cls}, {"judul", "Foto"}, {"url", "file:///etc/hostname"}}, p.page);
    EXPECT_EQ(w->objectName(), QString(cls) == "AddImage" ? "AddImageDataku"
                               : QString(cls) == "FileAll" ? "AddImageDatakuMulti"
                                                           : "MyWebView");
    delete w;
  }
  delete html;
  delete klik;
}

// A description that cannot be drawn shows the message in place of the screen, and nothing crashes.
TEST(Interpreter, MalformedDescriptionsShowTheMessage) {
  FormPage p;
  std::string deepNodes = R"({"class": "Margin", "jum_margin": 1})";
  // Each turn wraps the text so far in one more Container. Seventy levels have to be refused and
  // sixty drawn, so the depth limit lies between the two.
  for (int i = 0; i < 70; ++i) deepNodes = R"({"class": "Container", "child": )" + deepNodes + "}";
  std::string deepOk = R"({"class": "Margin", "jum_margin": 1})";
  for (int i = 0; i < 60; ++i) deepOk = R"({"class": "Container", "child": )" + deepOk + "}";
  // Well-formed brackets nested 100,000 deep: this has to end in the message and not exhaust the
  // stack while it is read.
  const std::string hugeNesting = std::string(100000, '[') + std::string(100000, ']');
  // Each entry breaks one expectation, for example text that is no JSON, an object where the list
  // of nodes belongs, a missing or non-text class, or a margin given as a string. ListView takes
  // its child as an array and Container as a single object, so each is tried with the other's
  // shape. The drop-down entries name a table that does not exist, a condition with a subquery and
  // a table name with a second statement.
  const std::string bad[] = {
      "not json",
      R"({"class": "LabelCenter", "judul": "x"})",
      R"([{"judul": "no class"}])",
      R"([{"class": 7}])",
      R"([7])",
      R"([{"class": "EditText", "judul": "Nama", "value": "", "type": "varchar"}])",
      R"([{"class": "EditText", "no": {"x": 1}, "judul": "Nama", "value": "", "type": "varchar"}])",
      R"([{"class": "Margin", "jum_margin": "20"}])",
      R"([{"class": "ListView", "child": {"class": "Margin", "jum_margin": 1}}])",
      R"([{"class": "Container", "child": [{"class": "Margin", "jum_margin": 1}]}])",
      R"([{"class": "Spinner", "no": "1", "judul": "X", "value": "", "wajib": "0", "tabel": "tidak_ada",
           "fild_label": "nama", "where": "", "tipe": "search"}])",
      R"([{"class": "Spinner", "no": "1", "judul": "X", "value": "", "wajib": "0", "tabel": "m_mobile_menu",
           "fild_label": "nama", "where": "1 = 1 or id = (select id from m_akun) ", "tipe": "search"}])",
      R"([{"class": "Spinner", "no": "1", "judul": "X", "value": "", "wajib": "0", "tabel": "m_mobile_menu; DROP TABLE m_mobile_widget",
           "fild_label": "nama", "where": "", "tipe": "search"}])",
      R"([{"class": "Html", "value": "%%%", "color": ""}])",
      R"([{"class": "Spinner_Jenjang", "data": [{"no": 1, "label": "A", "data": "", "value": ""}]}])",
      R"([{"class": "ImageUrl", "url": "x", "width": -5, "height": 10, "status": ""}])",
      R"([{"class": "Manual", "action": "transaksi", "isi": {"menu": 5}}])",
      "[" + deepNodes + "]",
      hugeNesting,
  };
  for (const auto& text : bad) {
    // The trace is cut to 120 characters because one of the texts is 200,000 long.
    SCOPED_TRACE(text.substr(0, 120));
    QWidget* w = drawDescription(p.context(), QString::fromStdString(text), p.page);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), "descriptionNotFound");
    EXPECT_EQ(w->findChild<QLabel*>("descriptionNotFoundText")->text(), "Data Tidak Di Temukan");
    delete w;
  }
  QWidget* ok = drawDescription(p.context(), QString::fromStdString("[" + deepOk + "]"), p.page);
  // A description that is accepted is drawn into a ListView, so the name tells success from the
  // message.
  EXPECT_EQ(ok->objectName(), "ListView");
  delete ok;
  // One of the entries above carries a DROP TABLE for this table in its table name; the table has
  // to be there still.
  EXPECT_TRUE(p.context().db().query("select name from sqlite_master where name = 'm_mobile_widget'").size() == 1);
}

// The node list of the fixtures' stored screen description of a business kind.
Json storedDescription(const std::string& word) {
  for (const auto& w : lumora::testing::fixtures().layouts.at(word)["m_mobile_widget"])
    if (w["nama"] == "pendaftaran_member") return Json::parse(base64decode(w["isi_widget"].get<std::string>()))["isi"];
  return nullptr;
}

// Gathers the class names of a node tree. An object adds its own class and an array is walked
// element by element; the set drops repeats.
void collectClasses(const Json& node, std::set<std::string>& out) {
  if (node.is_array()) {
    for (const auto& n : node) collectClasses(n, out);
  } else if (node.is_object()) {
    if (node.contains("class") && node["class"].is_string()) out.insert(node["class"].get<std::string>());
    // The descent goes through "child" alone, so a "class" inside other members such as data or
    // isi is not taken for a node.
    for (const auto& [k, v] : node.items())
      if (k == "child") collectClasses(v, out);
  }
}

TEST(Interpreter, EveryKindsStoredScreenUsesEveryNodeKindAndDraws) {
  // Compared for equality, so the test fails both when a stored screen lacks one of these kinds
  // and when it uses one that is not listed. A new kind has to be added here and to the fixtures
  // together.
  const std::set<std::string> kinds = {"Manual",       "ListView",        "Container", "HeaderScreen", "DivColumn",
                                       "Column",       "Row",             "LabelCenter", "LabelLeft",  "LabelColor",
                                       "Margin",       "EditText",        "LatLng",    "ScanBarcode",  "CheckBox",
                                       "Spinner",      "Enum",            "Spinner_Jenjang", "RatingStar", "RatingStarInput",
                                       "Button",       "AddImage",        "FileAll",   "ImageUrl",     "ImageBase64",
                                       "ImageButton",  "Html",            "Html_Klik", "Date",         "WebView",
                                       "Time"};
  for (const char* word : devserver::kBusinessWords) {
    SCOPED_TRACE(word);
    Json nodes = storedDescription(word);
    ASSERT_TRUE(nodes.is_array());
    std::set<std::string> used;
    collectClasses(nodes, used);
    EXPECT_EQ(used, kinds);

    // A fresh page for each business kind, so tables and slots of one do not reach the next.
    FormPage p;
    // The tables have to exist before drawing, because a drop-down over a missing table turns the
    // description into the message.
    lumora::testing::createShopTables(p.context(), word);
    QWidget* screen = p.add(drawDescription(p.context(), nodes, p.page));
    // The outcome is judged after the late parts are built, since a node can also fail there.
    finishDrawing(screen);
    EXPECT_EQ(screen->objectName(), "ListView");
    EXPECT_TRUE(drawingComplete(screen));
  }
}

// The stored screen as the user sees it, at the usual window size and at a small one; and the whole
// of it, in a window tall enough to hold it.
TEST(Interpreter, StoredScreenLooksRightAtLargeAndSmallWindows) {
  // Sets up the same retail data for each window size, so the pictures differ by size alone. The
  // rows go in before the screen is drawn, and the cast gives null if the result is not a scroll
  // area.
  auto draw = [](FormPage& p) {
    Context& ctx = p.context();
    lumora::testing::createShopTables(ctx, "retail");
    for (const char* k : {"Makanan", "Minuman", "Sembako"})
      lumora::testing::insertRow(ctx.db(), "m_kategori_produk", {{"nama_kategori_produk", k}, {"kode_jenis_usaha", 10002}});
    lumora::testing::insertRow(ctx.db(), "t_retail_member", {{"kode_member", "M-1"}, {"nama_member", "Ayu"}, {"diskon", 5}});
    auto* screen = qobject_cast<QScrollArea*>(p.add(drawDescription(ctx, storedDescription("retail"), p.page)));
    finishDrawing(screen);
    p.settle();
    return screen;
  };
  for (QSize size : {QSize(1366, 768), QSize(800, 600)}) {
    SCOPED_TRACE(size.width());
    FormPage p(size);
    QScrollArea* screen = draw(p);
    ASSERT_TRUE(screen);
    // An empty list means that no label of the whole content is cut off, including those outside
    // the visible part.
    EXPECT_EQ(lumora::testing::clippedLabels(screen->widget()), QStringList());
    const QString suffix = QString("%1x%2").arg(size.width()).arg(size.height());
    EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "interpreter_window_" + suffix + ".png"));

    // The whole description as it scrolls.
    QWidget* content = screen->widget();
    // The content has to be taller than the visible part; otherwise the second picture would show
    // nothing beyond the first.
    EXPECT_GT(content->height(), screen->viewport()->height());
    // Grabbing the content widget and not the window renders it at its full height, with the parts
    // scrolled out of view.
    EXPECT_TRUE(content->grab().save(lumora::testing::testOutput("interpreter_full_" + suffix + ".png")));
  }
}

// A long form shows what fills the window at once and builds the rest in later turns; a node that
// fails there puts the message in place of the list.
TEST(Interpreter, LongFormsOpenAtOnceAndFinishLater) {
  FormPage p;
  Json nodes = Json::array();
  // The 60 fields share 39 slots through i % 39 + 1: field 1 gets slot 2, field 38 slot 39 and
  // field 39 slot 1. The next field for slot 1 would be the 78th, so that slot shows exactly when
  // field 39 has been built.
  for (int i = 1; i <= 60; ++i)
    nodes.push_back({{"class", "EditText"}, {"no", std::to_string(i % 39 + 1)}, {"judul", "Isian " + std::to_string(i)},
                     {"value", "v" + std::to_string(i)}, {"type", "varchar"}});
  QWidget* screen = p.add(drawDescription(p.context(), nodes, p.page));
  EXPECT_FALSE(drawingComplete(screen));
  EXPECT_EQ(p.context().formSlots.EditTextku("1"), "");  // the 39th field: not built yet
  // Waiting runs the event loop, which gives the form the turns it needs to build the rest; five
  // seconds is the limit, not the expected time.
  EXPECT_TRUE(QTest::qWaitFor([&] { return drawingComplete(screen); }, 5000));
  EXPECT_EQ(p.context().formSlots.EditTextku("1"), "v39");
  EXPECT_EQ(screen->findChildren<SetEditTex*>().size(), 60);

  // The 56th field has no slot number. It lies past the 39th, which was not built at once above,
  // so the failure comes in a later turn and not while the description is first drawn.
  nodes[55] = Json{{"class", "EditText"}, {"judul", "tanpa nomor"}};
  QWidget* broken = p.add(drawDescription(p.context(), nodes, p.page));
  // Drawing starts well, as the faulty node has not been reached yet.
  EXPECT_EQ(broken->objectName(), "ListView");
  finishDrawing(broken);
  EXPECT_TRUE(broken->findChild<QLabel*>("descriptionNotFoundText"));
  // The fields that were already built go as well, so no half-finished form is left beside the
  // message.
  EXPECT_TRUE(broken->findChildren<SetEditTex*>().empty());
}

}  // namespace
}  // namespace lumora::app
