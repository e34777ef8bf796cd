#pragma once
// The report table: setDataTable, a page with a coloured band (back arrow, title, up to four
// subtitle lines) over the table, and DataTableShow, the table itself (a view over a model: every
// row is handed over, none is built as a widget).
#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>

#include "reports/report_table.h"

class QLabel;

namespace lumora {
class Context;
}

namespace lumora::app {

class ReportTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  ReportTableModel(std::vector<std::string> headers, std::vector<reports::Row> rows, QObject* parent = nullptr);
  int rowCount(const QModelIndex& = {}) const override;
  int columnCount(const QModelIndex& = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The row under the mouse pointer (-1: none): white while hovered.
  void setHovered(int row);
  int hovered() const { return hovered_; }
  // The background of a row: white when even or hovered, the tint when odd.
  QColor background(int row) const;
  QString cell(int row, int column) const;

  static QColor tint();

 private:
  std::vector<std::string> headers_;
  std::vector<reports::Row> rows_;
  int hovered_ = -1;
};

class DataTableShow : public QWidget {
  Q_OBJECT
 public:
  DataTableShow(Context& ctx, const std::vector<std::string>& headers, std::vector<reports::Row> rows,
                const std::vector<std::string>& widths, QWidget* parent = nullptr);
  // The table once getDataTable has built it (null while the progress indicator shows).
  QTableView* table() const { return table_; }
  ReportTableModel* model() const { return model_; }
  // The grey notice under the column titles of an empty table (null when there are rows).
  QLabel* emptyNotice() const { return empty_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void getDataTable();
  void fitColumns();
  Context& ctx_;
  std::vector<std::string> headers_;
  std::vector<reports::Row> rows_;
  QWidget* progress_ = nullptr;
  QTableView* table_ = nullptr;
  ReportTableModel* model_ = nullptr;
  QLabel* empty_ = nullptr;
  std::vector<int> natural_;
};

class setDataTable : public QWidget {
  Q_OBJECT
 public:
  setDataTable(Context& ctx, const reports::ReportTable& table, QWidget* parent = nullptr);
  DataTableShow* table() const { return table_; }
  QWidget* band() const { return band_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  DataTableShow* table_;
  QWidget* band_;
};

// Opens a report's page: above the dialog that holds context (a filter screen in its dialog), or
// pushed on context's page stack.
void pushReportPage(QWidget* context, QWidget* page);

}  // namespace lumora::app
