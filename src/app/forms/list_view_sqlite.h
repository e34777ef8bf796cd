#pragma once
// setListviewSqlite: the generic list of one server-defined table kept in the local database: a
// header with the menu entry's name, the search field, "Sync Data" and the filter toggle; the filter
// panel; the rows in pages of 18 (the next page is asked for at the end of the list, one at a time);
// the add button; a tap on a row opens its detail view. It follows ListSqliteProvider.
#include <QPointer>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "app/forms/list_icons.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetListviewSqlite : public QWidget {
  Q_OBJECT
 public:
  SetListviewSqlite(Context& ctx, const nlohmann::ordered_json& menu, const nlohmann::ordered_json& table,
                    QWidget* parent = nullptr);
  ~SetListviewSqlite() override;

  QLineEdit* searchField() const { return search_; }
  QScrollArea* rowList() const { return scroll_; }
  QAbstractButton* filterToggle() const { return toggle_; }
  QWidget* filterPanel() const { return panel_; }
  QAbstractButton* addButton() const { return add_; }
  // The row cards drawn now, in order.
  QList<QWidget*> rowCards() const;
  // The number of rows the list shows (the row counter).
  int rowCount() const { return counter_; }

  // The actions of the screen, as its buttons run them.
  void onSearchTextChanged(const QString& text);
  void getDataServer();
  void onAddData();
  void toggleFilter();
  void openRow(const nlohmann::ordered_json& row);
  // The end-of-list listener: asks for the next page once the list shows more than 17 rows.
  void scrollListener();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void build();
  void follow();           // the holder changed
  void TampilDatatbel();   // the row list, from the holder's rows
  void SearchEdit();       // the filter panel, from the holder's filter controls
  void appendCards(size_t from);
  // The rows drawn again from the holder, the list staying where it was scrolled.
  void rebuildKeepingPlace();
  QWidget* setListView(const nlohmann::ordered_json& row);

  Context& ctx_;
  nlohmann::ordered_json menu_, table_;
  int listener_ = 0;
  int downloaded_ = 0;
  int counter_ = 0;
  QWidget* header_ = nullptr;
  QLineEdit* search_ = nullptr;
  ListIconButton* toggle_ = nullptr;
  QWidget* panel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* rows_ = nullptr;
  QVBoxLayout* rowsColumn_ = nullptr;
  QWidget* empty_ = nullptr;
  QAbstractButton* add_ = nullptr;
};

}  // namespace lumora::app
