/*
 * Turns a table definition row into a screen. KoneksiWidget decodes the row's Base64 JSON, reads
 * its mode and builds a SetForm, SetPage or SetList, falling back to the not-found text. SetPage
 * passes its tab list to SetPagenation, which builds a new KoneksiWidget for the chosen tab, so
 * screens can nest. The list state lives in one provider reached through the Context, not in the
 * widgets, which is why just the tab on screen is kept built and why SetList resets that state
 * before it loads.
 */
#include "app/forms/koneksi_widget.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/common/painted_button.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/forms/list_icons.h"
#include "app/forms/list_view_sqlite.h"
#include "app/forms/parse_widget.h"
#include "app/router/set_action.h"
#include "common/base64.h"
#include "common/context.h"
#include "common/json_parse.h"
#include "db/db_helper.h"
#include "forms/crud_form.h"
#include "layout/layout_records.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

std::string textAt(const Json& v, const char* key) {
  if (!v.is_object()) return "";
  auto it = v.find(key);
  return it == v.end() ? std::string() : layout::textOf(*it);
}

// Base64 of UTF-8 JSON, decoded; nothing when it is not.
std::optional<Json> decodedJson(const std::string& base64) {
  try {
    std::string text = base64decode(base64);
    // Any valid JSON comes back, a bare number or null included, so callers still check for an
    // object or array before they look inside.
    return tryParseJson(text, 2 * kMaxNesting + 4);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The "isi_widget" text of a form description's first element.
std::optional<std::string> firstIsiWidget(const Json& description) {
  // The order matters: indexing a const array past its end is undefined, so the empty test must
  // come before description[0]. The text returned is still Base64.
  if (!description.is_array() || description.empty() || !description[0].is_object()) return std::nullopt;
  auto it = description[0].find("isi_widget");
  if (it == description[0].end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

QVBoxLayout* column(QWidget* w, int margin = 0) {
  auto* col = new QVBoxLayout(w);
  col->setContentsMargins(margin, margin, margin, margin);
  col->setSpacing(0);
  return col;
}

}  // namespace

QWidget* dataTidakDitemukan() {
  QWidget* page = descriptionNotFoundView();
  page->setObjectName("dataTidakDitemukan");
  return page;
}

QWidget* koneksiWidget(Context& ctx, const Json& table, const QString& nama) {
  return new KoneksiWidget(ctx, table, nama);
}

KoneksiWidget::KoneksiWidget(Context& ctx, const Json& table, const QString& nama, QWidget* parent) : QWidget(parent) {
  setObjectName("koneksiWidget");
  // A click on bare ground gives this widget the focus, so that Escape reaches keyPressEvent.
  setFocusPolicy(Qt::ClickFocus);
  QVBoxLayout* col = column(this);
  ctx.formSlots.imageadd.clear();
  guarded(ctx, "koneksiWidget", [&] {
    auto tampil = decodedJson(textAt(table, "isi_menu_tampil"));
    const std::string mode = tampil ? textAt(*tampil, "fild_mode") : "";
    const bool described = tampil && tampil->is_object() && tampil->contains("isi_widget");
    if (mode == "Form") {
      Json description;
      if (described) {
        // SetForm expects the shape of a form description, an array whose first element holds
        // "isi_widget", so the definition is wrapped in an array of one.
        description = Json::array({*tampil});
      } else {
        const std::string nodes = forms::getDataFormCrud(ctx, textAt(table, "nama"), "simpan", "");
        // With no nodes the description stays null, no form is built and the not-found text below
        // takes its place.
        if (!nodes.empty()) description = forms::formDescription(nodes);
      }
      if (!description.is_null()) content_ = new SetForm(ctx, description);
    } else if (mode == "Page" && described) {
      content_ = new SetPage(ctx, Json::array({*tampil}));
    } else if (mode == "List" || mode == "Grid") {
      content_ = new SetList(ctx, table);
    }
    // Tab pages and the add page pass no nama, so a nested screen does not get a second bar.
    if (content_ && !nama.isEmpty() && (mode == "Form" || mode == "Page")) {
      // On the theme colour, so the bar's rounded corners run into the tab strip below it.
      auto* box = new QWidget;
      box->setObjectName("koneksiBar");
      if (mode == "Page") {
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet("#koneksiBar { background: " + themeColor(ctx).name() + "; }");
      }
      column(box)->addWidget(ColorBarr(ctx, nama));
      col->addWidget(box);
    }
  });
  // content_ is still null here when no mode matched, when a Page had no "isi_widget" or when a
  // Form had no description. The layout therefore gets a screen in each of these cases.
  if (!content_) content_ = dataTidakDitemukan();
  col->addWidget(content_, 1);
}

// Escape is used up here, so with nested screens the innermost one around the focus handles it.
// Other keys go to QWidget, which ignores them and lets the parent have them.
void KoneksiWidget::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    Finish(this);
    return;
  }
  QWidget::keyPressEvent(e);
}

SetForm::SetForm(Context& ctx, const Json& description, QWidget* parent) : QWidget(parent) {
  setObjectName("setForm");
  // A QWidget subclass paints a style sheet background only with this attribute. The #setForm
  // selector keeps the grey off the child widgets.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#setForm { background: #eef1f5; }");
  QVBoxLayout* col = column(this, 12);
  auto base64 = firstIsiWidget(description);
  std::optional<std::string> nodes;
  if (base64) {
    try {
      // The optional tells text that failed to decode from text that decoded to nothing: a throw
      // leaves nodes unset and gives the not-found text, while an empty string is still drawn.
      nodes = base64decode(*base64);
    } catch (const std::exception&) {
    }
  }
  body_ = nodes ? drawDescription(ctx, QString::fromStdString(*nodes), this) : dataTidakDitemukan();
  col->addWidget(body_, 1);
}

SetPage::SetPage(Context& ctx, const Json& description, QWidget* parent) : QWidget(parent) {
  setObjectName("setPage");
  QVBoxLayout* col = column(this);
  auto base64 = firstIsiWidget(description);
  auto tabs = base64 ? decodedJson(*base64) : std::nullopt;
  if (!tabs || !tabs->is_array()) {
    // pagenation_ stays null on this path, so users of pagenation() must test it.
    col->addWidget(dataTidakDitemukan());
    return;
  }
  // The last "FloatingActionButton" entry describes the add button; it is a tab too.
  QString addEntry;
  for (const auto& tab : *tabs)
    if (textAt(tab, "class") == "FloatingActionButton") addEntry = QString::fromStdString(tab.dump());
  pagenation_ = new SetPagenation(ctx, *tabs, addEntry);
  col->addWidget(pagenation_);
}

SetPagenation::SetPagenation(Context& ctx, const Json& tabs, const QString& addEntry, QWidget* parent)
    : QWidget(parent), ctx_(ctx), tabs_(tabs), addEntry_(addEntry) {
  setObjectName("setPagenation");
  QVBoxLayout* col = column(this);
  auto* strip = new QWidget;
  strip->setObjectName("tabStrip");
  strip->setAttribute(Qt::WA_StyledBackground);
  strip->setStyleSheet("#tabStrip { background: " + themeColor(ctx).name() + "; }");
  auto* stripRow = new QHBoxLayout(strip);
  stripRow->setContentsMargins(8, 0, 8, 0);
  tabBar_ = new QTabBar;
  tabBar_->setObjectName("tabBar");
  tabBar_->setDrawBase(false);
  tabBar_->setFont(sizedFont(ctx.setting_size.font_sedang, true));
  // Up to 4 tabs share the width; more scroll sideways.
  const bool scrolls = tabs_.size() > 4;
  tabBar_->setExpanding(!scrolls);
  tabBar_->setUsesScrollButtons(scrolls);
  tabBar_->setElideMode(Qt::ElideNone);
  tabBar_->setStyleSheet(
      "QTabBar::tab { color: rgba(255,255,255,170); background: transparent; padding: 12px 18px; border: none; "
      "border-bottom: 3px solid transparent; }"
      "QTabBar::tab:selected { color: white; border-bottom: 3px solid white; }"
      "QTabBar::tab:hover { color: white; }");
  // Each entry gets a tab, even one that is not an object, because a tab's index is used directly
  // as the index into tabs_. A name that is not a string is shown as JSON, 12 as "12".
  for (const auto& tab : tabs_) {
    auto it = tab.is_object() ? tab.find("nama") : tab.end();
    const QString text = !tab.is_object() || it == tab.end()
                             ? QString()
                             : QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
    tabBar_->addTab(QString(text).replace('&', "&&"));  // shown, not a shortcut marker
  }
  stripRow->addWidget(tabBar_, 1);
  col->addWidget(strip);
  holder_ = new QWidget;
  holder_->setObjectName("tabPageHolder");
  column(holder_, 10);
  col->addWidget(holder_, 1);
  // Connected only after the tabs are in: adding the first tab to an empty bar already emits
  // currentChanged, and showTab would then run before holder_ exists. The first page is built by
  // the explicit showTab(0) at the end instead.
  connect(tabBar_, &QTabBar::currentChanged, this, &SetPagenation::showTab);

  if (!addEntry_.isEmpty()) {
    add_ = new FloatingAddButton(themeColor(ctx), 2 * static_cast<int>(ctx.setting_size.tinggi_bar), "addData", this);
    col->addLayout(addButtonRow(add_));
    connect(add_, &QAbstractButton::clicked, this, [this] { guarded(ctx_, "setPagenation add", [&] { onAdd(); }); });
  }
  if (!tabs_.empty()) showTab(0);
}

void SetPagenation::showTab(int index) {
  // QTabBar reports -1 when no tab is current; testing that first keeps the cast to size_t from
  // turning it into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= tabs_.size()) return;
  auto* layout = holder_->layout();
  // The old card leaves the layout and is hidden at once, so it never shares the space with the
  // new one. deleteLater keeps it alive until control is back in the event loop.
  if (page_) {
    layout->removeWidget(page_);
    page_->hide();
    page_->deleteLater();
    page_ = nullptr;
  }
  // Each tab is built when it is chosen: the one list holder serves the tab on screen.
  Json action;
  auto isi = decodedJson(textAt(tabs_[static_cast<size_t>(index)], "isi_widget"));
  // An entry without an action leaves this null; KoneksiWidget then finds no mode and shows the
  // not-found text inside the tab.
  if (isi && isi->is_object() && isi->contains("action")) action = (*isi)["action"];
  auto* screen = new KoneksiWidget(ctx_, action);
  auto* card = new Card(14, Qt::white, true);
  card->setObjectName("tabPage");
  card->setPadding({4, 4, 4, 4});
  card->layout()->addWidget(screen);
  page_ = card;
  layout->addWidget(page_);
}

void SetPagenation::onAdd() {
  Json entry = tryParseJson(addEntry_.toStdString()).value_or(Json());
  auto isi = decodedJson(textAt(entry, "isi_widget"));
  Json action = isi && isi->is_object() && isi->contains("action") ? (*isi)["action"] : Json();
  auto* page = new QWidget;
  page->setObjectName("tambahDataPage");
  QVBoxLayout* col = column(page);
  col->addWidget(ColorBarr(ctx_, QString::fromStdString(textAt(entry, "nama"))));
  col->addWidget(new KoneksiWidget(ctx_, action), 1);
  // The callback may run after this widget is gone, so it holds a QPointer, which turns null on
  // deletion, and not a bare this. Showing the current tab again rebuilds its page, so a list is
  // loaded afresh.
  QPointer<SetPagenation> self(this);
  Navigate(this, page, [self] {
    if (self) self->showTab(self->tabBar_->currentIndex());
  });
}

SetList::SetList(Context& ctx, const Json& table, QWidget* parent) : QWidget(parent) {
  setObjectName("setList");
  QVBoxLayout* col = column(this);
  auto tampil = decodedJson(textAt(table, "isi_menu_tampil"));
  // The menu entry with the lowest id_mobile_menu among those that point at this table; the id is
  // bound as a parameter.
  auto menus = db::selectSqlite(ctx.db(), "m_mobile_menu", "*", "where id_mobile_sqlite = ?",
                                "order by id_mobile_menu limit 1", {textAt(table, "id")});
  const std::string mode = tampil ? textAt(*tampil, "fild_mode") : "";
  if (!tampil || menus.empty() || (mode != "List" && mode != "Grid")) {
    // A table no menu entry opens cannot be listed.
    screen_ = menus.empty() ? dataTidakDitemukan() : Margin(0);
    col->addWidget(screen_);
    return;
  }
  ctx.formSlots.setResetdata();
  // This object outlives the screen and may still hold another table's filters and search. Clear
  // them and set the new definition and menu before ongetData loads, and build the view last, on
  // the loaded state.
  auto& list = ctx.listSqliteProvider();
  list.filters.clear();
  list.where_search.clear();
  list.filter_open = false;
  list.tampil = *tampil;
  list.menu = menus[0];
  list.iconn = "arrow_down";
  list.corner = 30;
  list.ongetData(ctx, textAt(menus[0], "id_mobile_sqlite"));
  screen_ = new SetListviewSqlite(ctx, menus[0], table);
  col->addWidget(screen_);
}

}  // namespace lumora::app
