#pragma once
// The body of the report lists (shifts, customers, patients): the rows of a paged holder, each
// followed by a divider, drawn anew after a new search and extended after a next page; the empty
// notice with the faded picture of the menu entry opened last; at the end of a list of more than 17
// rows, the next page (one at a time).
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}
namespace lumora::reports {
class PagedRows;
}

namespace lumora::app {

class ReportRowList : public QWidget {
  Q_OBJECT
 public:
  using RowMaker = std::function<QWidget*(const nlohmann::ordered_json& row, size_t index)>;
  ReportRowList(Context& ctx, reports::PagedRows& holder, const QString& name, const QString& emptyText,
                RowMaker makeRow, QWidget* parent = nullptr);
  ~ReportRowList() override;

  QScrollArea* scrollArea() const { return scroll_; }
  // The rows drawn now.
  int rowCount() const { return shown_; }
  QList<QWidget*> rows() const;
  // The scroll listener: at the end of a list of more than 17 rows, the next page.
  void atEnd();

 private:
  void follow();
  QWidget* emptyNotice();
  Context& ctx_;
  reports::PagedRows& holder_;
  QString name_, emptyText_;
  RowMaker makeRow_;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  int shown_ = 0;
  int listener_ = 0;
};

// A column of a stored row as text ("" when missing).
QString rowText(const nlohmann::ordered_json& row, const char* key);

// One row of a report list: the picture of the menu entry opened last in the icon box, the bold title
// over the subtitle, a chevron; a click, Enter or Space runs onTap.
QWidget* reportListRow(Context& ctx, const QString& name, const QString& title, const QString& subtitle,
                       std::function<void()> onTap, QWidget* trailing = nullptr);

// The search box of a report list's bar (text slot 1): the field calls onChange at every edit; the
// cancel icon ("Reset Pencarian") empties slot 1 and calls onChange.
QWidget* reportSearchBox(Context& ctx, const QString& name, std::function<void()> onChange);

}  // namespace lumora::app
