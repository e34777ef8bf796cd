#pragma once
// The two sheets of the stock-in and stock-out lines page: the product picker's body and the line
// editor's body.
#include <QWidget>
#include <functional>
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

// A picker sheet's body: a multi-select drop-down on slot "16" over the choices under its title, and under
// it what summary makes of the picked keys (an HTML card), or "Produk Belum Di Pilih" while none is picked.
class PickerBody : public QWidget {
  Q_OBJECT
 public:
  struct Names {
    QString body, title, picker, none, picked;
  };
  PickerBody(Context& ctx, const QString& title, std::shared_ptr<const forms::ItemSource> choices,
             std::function<std::string(const std::string& picked)> summary, const Names& names,
             QWidget* parent = nullptr);
  SpinnerCostume* picker() const { return picker_; }
  // TampilPilihProduct: the summary of slot "16" as it is now.
  void TampilPilihProduct();
  QWidget* summary() const { return summary_; }

 private:
  Context& ctx_;
  std::function<std::string(const std::string&)> summaryOf_;
  Names names_;
  SpinnerCostume* picker_ = nullptr;
  QVBoxLayout* summarySlot_ = nullptr;
  QWidget* summary_ = nullptr;
};

// Opens body in a bottom sheet of 0.8 of the window's height under the bar "Tambah " + judul, whose
// "Simpan Data" refuses an empty choice with "Pilih Dulu Data " + judul, then runs add; when it added,
// added runs and the sheet closes. Null when page is in no window with dialogs.
QWidget* openPickerSheet(Context& ctx, QWidget* page, const QString& judul, PickerBody* body, const QString& scrollName,
                         const QString& sheetName, std::function<bool()> add, std::function<void()> added);

namespace produk {

// The product picker's body: "Pilih Product*" over the products, the chosen products' details under it,
// numbered in the order they were chosen.
class PoProductListAdd : public PickerBody {
  Q_OBJECT
 public:
  PoProductListAdd(Context& ctx, std::shared_ptr<const forms::ItemSource> choices, const std::string& word,
                   QWidget* parent = nullptr);
};

// The material picker's body: "Pilih Bahan Cafe & Resto*" over the materials, their details under it.
class PoBahanListAdd : public PickerBody {
  Q_OBJECT
 public:
  PoBahanListAdd(Context& ctx, std::shared_ptr<const forms::ItemSource> choices, const std::string& word,
                 QWidget* parent = nullptr);
};

// The editor's body: the line's name (read-only), quantity, price ("Harga Beli"; "Harga", read-only, for a
// stock-out), the product's selling price (not for raw materials) and, except for a stock-out, the bonus and
// the discount.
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
