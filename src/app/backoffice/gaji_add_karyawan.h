#pragma once
// The lines tab of the payroll form: one row per paid person with the person's picture and amount,
// the record's total, the staff picker sheet and the line editor sheet.
#include <QLabel>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/backoffice/po_product_list_add.h"
#include "backoffice/payroll.h"

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetEditTex;
class SpinnerCostume;

namespace gaji {

// The staff picker's body: "* Pilih " + judul over the staff, the chosen persons' details under it.
class PoProductListAdd : public PickerBody {
  Q_OBJECT
 public:
  PoProductListAdd(Context& ctx, const backoffice::GajiForm& gaji, QWidget* parent = nullptr);
};

// The line editor's body: the name (read-only) and the amount (read-only for a commission). Creating
// it fills text slots 17 and 18.
class PoEditGaji : public QWidget {
  Q_OBJECT
 public:
  PoEditGaji(Context& ctx, const nlohmann::ordered_json& line, const QString& judul, const std::string& add,
             QWidget* parent = nullptr);
  SetEditTex* nama() const { return nama_; }
  SetEditTex* total() const { return total_; }

 private:
  SetEditTex* nama_ = nullptr;
  SetEditTex* total_ = nullptr;
};

}  // namespace gaji

class GajiAddKaryawan : public QWidget {
  Q_OBJECT
 public:
  GajiAddKaryawan(Context& ctx, const backoffice::GajiForm& gaji, QWidget* parent = nullptr);
  // Reads the lines again and shows them.
  void setListdata();
  const std::vector<QWidget*>& rows() const { return rows_; }
  QLabel* totalLabel() const { return total_; }
  QAbstractButton* addButton() const { return add_; }
  // The staff picker sheet (slot "16" emptied first); the line editor sheet of the row at index.
  QWidget* addProduct();
  QWidget* editGaji(int index);

 private:
  Context& ctx_;
  const backoffice::GajiForm& gaji_;
  QString judul_;
  QScrollArea* area_ = nullptr;
  QAbstractButton* add_ = nullptr;
  QLabel* total_ = nullptr;
  std::vector<QWidget*> rows_;
  nlohmann::ordered_json lines_ = nlohmann::ordered_json::array();
};

}  // namespace lumora::app
