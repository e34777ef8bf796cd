#pragma once
// The screens of one server-defined table, in the mode its display definition (the decoded
// "isi_menu_tampil" of its m_mobile_sqlite row) names: a form, pages behind tabs, or the generic list.
//
// A display definition of mode "Form" or "Page" carries its node list or tab list in "isi_widget"
// (Base64 of UTF-8 JSON), the shape of a form description's first element. A Form-mode definition
// without it shows the table's generated add form; a Page-mode one without it, and any mode other
// than "Form", "Page", "List" and "Grid", show "Data Tidak Di Temukan". A screen that cannot be built
// says so too: no screen is left showing a spinner for ever.
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>

class QStackedWidget;
class QTabBar;
class QAbstractButton;

namespace lumora {
class Context;
}

namespace lumora::app {

// koneksiWidget: the screen of a table definition row. nama, the menu entry's name, heads a form or
// tab screen opened from a menu.
class KoneksiWidget : public QWidget {
  Q_OBJECT
 public:
  KoneksiWidget(Context& ctx, const nlohmann::ordered_json& table, const QString& nama = {}, QWidget* parent = nullptr);
  // The screen shown: a SetForm, SetPage, SetList or the "Data Tidak Di Temukan" text.
  QWidget* content() const { return content_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QWidget* content_ = nullptr;
};

// setForm: the node list of a form description ([{"isi_widget": Base64 of the node list}]) drawn in
// one scrolling list on a light grey ground.
class SetForm : public QWidget {
  Q_OBJECT
 public:
  SetForm(Context& ctx, const nlohmann::ordered_json& description, QWidget* parent = nullptr);
  // The drawn list (or the not-found text).
  QWidget* body() const { return body_; }

 private:
  QWidget* body_ = nullptr;
};

// setPagenation: a tab bar (scrolling sideways beyond 4 tabs) over the page of the chosen tab, which
// shows the screens of the table its entry names; the last "FloatingActionButton" entry also gives
// the add button "Tambah Data".
class SetPagenation : public QWidget {
  Q_OBJECT
 public:
  SetPagenation(Context& ctx, const nlohmann::ordered_json& tabs, const QString& addEntry, QWidget* parent = nullptr);
  QTabBar* tabBar() const { return tabBar_; }
  // The screen of the chosen tab.
  QWidget* page() const { return page_; }
  QAbstractButton* addButton() const { return add_; }
  // Builds the chosen tab's page again (a list starts from its first page).
  void showTab(int index);

 protected:

 private:
  void onAdd();
  Context& ctx_;
  nlohmann::ordered_json tabs_;
  QString addEntry_;
  QTabBar* tabBar_ = nullptr;
  QWidget* holder_ = nullptr;
  QWidget* page_ = nullptr;
  QAbstractButton* add_ = nullptr;
};

// setPage: the tab screen of a form description whose "isi_widget" holds a tab list.
class SetPage : public QWidget {
  Q_OBJECT
 public:
  SetPage(Context& ctx, const nlohmann::ordered_json& description, QWidget* parent = nullptr);
  SetPagenation* pagenation() const { return pagenation_; }

 private:
  SetPagenation* pagenation_ = nullptr;
};

// setList: resets the list state for the table, loads its first page and shows the list screen.
class SetList : public QWidget {
  Q_OBJECT
 public:
  SetList(Context& ctx, const nlohmann::ordered_json& table, QWidget* parent = nullptr);
  QWidget* screen() const { return screen_; }

 private:
  QWidget* screen_ = nullptr;
};

// The centred "Data Tidak Di Temukan".
QWidget* dataTidakDitemukan();

}  // namespace lumora::app
