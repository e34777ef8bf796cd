#pragma once
// The payroll year view of one group of staff: twelve month rows and the holiday allowance row, each
// with its record's code, date and amount; a row opens the payroll form in a dialog and the view reads
// again when the dialog closes. The year menu chooses the year; the bottom bar shows its total.
#include <QLabel>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <vector>

#include "backoffice/payroll.h"

class QMenu;
class QToolButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetGaji : public QWidget {
  Q_OBJECT
 public:
  SetGaji(Context& ctx, nlohmann::ordered_json params, QWidget* parent = nullptr);

  int year() const { return year_; }
  const backoffice::GajiYear& view() const { return view_; }
  const std::vector<QWidget*>& rows() const { return rows_; }
  QString totalText() const;
  QString yearText() const;
  QToolButton* yearButton() const { return yearButton_; }
  // The year menu ("Tahun 2023" … this year), opened under its button.
  QMenu* openYearMenu();
  // Chooses a year and reads the view again.
  void setYear(int year);
  // Opens the form of the row at index in a dialog; answers the dialog's card.
  QWidget* onAddData(int index);
  // Reads the rows and the total again.
  void setDataGaji();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Context& ctx_;
  nlohmann::ordered_json params_;
  int year_;
  backoffice::GajiYear view_;
  QVBoxLayout* list_ = nullptr;
  QWidget* body_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* yearLabel_ = nullptr;
  QToolButton* yearButton_ = nullptr;
  std::vector<QWidget*> rows_;
};

}  // namespace lumora::app
