#pragma once
// The two sheets of the stock-in and stock-out lines page: the product picker's body and the line
// editor's body.
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "forms/user_model.h"

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetEditTex;
class SpinnerCostume;

namespace produk {

// The picker's body: the multi-select product drop-down "Pilih Product*" on slot "16" over the
// choices, and the summary of the chosen products under it.
class PoProductListAdd : public QWidget {
  Q_OBJECT
 public:
  PoProductListAdd(Context& ctx, std::shared_ptr<const forms::ItemSource> choices, const std::string& word,
                   QWidget* parent = nullptr);
  SpinnerCostume* picker() const { return picker_; }
  // TampilPilihProduct: "Produk Belum Di Pilih" while slot "16" is empty, else the chosen products'
  // details, numbered in the order they were chosen.
  void TampilPilihProduct();
  QWidget* summary() const { return summary_; }

 private:
  Context& ctx_;
  std::string word_;
  SpinnerCostume* picker_ = nullptr;
  QVBoxLayout* summarySlot_ = nullptr;
  QWidget* summary_ = nullptr;
};

// The editor's body: the line's name (read-only), quantity, price ("Harga Beli"; "Harga", read-only, for a
// stock-out), the product's selling price and, except for a stock-out, the bonus and the discount.
// Creating it fills text slots 17 to 22.
class PoEditProduct : public QWidget {
  Q_OBJECT
 public:
  PoEditProduct(Context& ctx, const nlohmann::ordered_json& main, const QString& hargaJual, const std::string& add,
                const QString& bonus, const QString& potongan, QWidget* parent = nullptr);
  // The field of text slot 17 to 22 (null for one the editor does not show).
  SetEditTex* field(int slot) const;

 private:
  std::vector<std::pair<int, SetEditTex*>> fields_;
};

}  // namespace produk
}  // namespace lumora::app
