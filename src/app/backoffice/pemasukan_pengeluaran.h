#pragma once
// The form of one other-income or other-expense entry: code, name, quantity, unit cost, payment kind and
// date; saving and deleting refresh the transaction list it was opened from.
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

#include "backoffice/pemasukan.h"

class QAbstractButton;

namespace lumora {
class Context;
}

namespace lumora::app {

class Datetime;
class SetEditTex;

class PemasukanPengeluaran : public QWidget {
  Q_OBJECT
 public:
  PemasukanPengeluaran(Context& ctx, nlohmann::ordered_json params, std::optional<nlohmann::ordered_json> row,
                       QWidget* parent = nullptr);
  const backoffice::PemasukanForm& form() const { return form_; }
  QString title() const;
  SetEditTex* field(int slot) const;
  QAbstractButton* saveButton() const { return save_; }
  QAbstractButton* deleteButton() const { return delete_; }
  void SimpanData();
  void HapusData();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Context& ctx_;
  backoffice::PemasukanForm form_;
  std::vector<std::pair<int, SetEditTex*>> fields_;
  QAbstractButton* save_ = nullptr;
  QAbstractButton* delete_ = nullptr;
};

}  // namespace lumora::app
