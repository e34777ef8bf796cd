/*
 * Builds the picker and line editor bodies for the stock pages and opens a picker in its sheet.
 * The chosen keys live in the spinner slot SpinnerCostume::kSlot: the picker's callback writes
 * them, and both the summary and the sheet's save button read them from there. The product and
 * material pickers differ only in title, object names and summary function. The line editor works
 * the same way on text slots 17 to 22, which it fills before it builds its fields.
 */
#include "app/backoffice/po_product_list_add.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/html.h"
#include "app/common/theme.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner_costume.h"
#include "backoffice/stock_form.h"
#include "backoffice/bahan_lines.h"
#include "backoffice/stock_lines.h"
#include "common/context.h"
#include "forms/user_model.h"
#include "sales/row_values.h"

namespace lumora::app {

PickerBody::PickerBody(Context& ctx, const QString& title, std::shared_ptr<const forms::ItemSource> choices,
                       std::function<std::string(const std::string&)> summary, const Names& names, QWidget* parent)
    : QWidget(parent), ctx_(ctx), summaryOf_(std::move(summary)), names_(names) {
  setObjectName(names.body);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(16, 10, 16, 20);
  col->setSpacing(8);
  auto* heading = new QLabel(title);
  heading->setObjectName(names.title);
  heading->setTextFormat(Qt::PlainText);
  heading->setFont(sizedFont(ctx.setting_size.font_sedang, true));
  col->addWidget(heading);
  // The picker starts from whatever the slot holds, so keys already in it show as chosen. Its
  // callback ends in TampilPilihProduct, which adds to summarySlot_, so no pick may be reported
  // before that layout exists.
  picker_ = new SpinnerCostume(ctx, std::move(choices),
                               QString::fromStdString(ctx.formSlots.getSpinnertxt(SpinnerCostume::kSlot)),
                               [this](const std::vector<forms::UserModel>& picked) {
                                 // The slot is written first because TampilPilihProduct reads the
                                 // slot and not the picked list.
                                 ctx_.formSlots.setSpinnertxt(SpinnerCostume::kSlot, forms::pickedKeys(picked));
                                 TampilPilihProduct();
                               });
  picker_->setObjectName(names.picker);
  picker_->setAttribute(Qt::WA_StyledBackground);
  picker_->setStyleSheet("#" + names.picker + " { background: #f2f4f7; border-radius: 10px; }");
  col->addWidget(picker_);
  summarySlot_ = new QVBoxLayout;
  col->addLayout(summarySlot_);
  col->addStretch();
  TampilPilihProduct();
}

void PickerBody::TampilPilihProduct() {
  // deleteLater waits for the event loop; without hide() the old summary would stay visible beside
  // the new one until then.
  if (summary_) {
    summary_->hide();
    summary_->deleteLater();
  }
  const std::string picked = ctx_.formSlots.getSpinnertxt(SpinnerCostume::kSlot);
  std::string html;
  // html stays empty when nothing is picked and also when the summary yields nothing or fails, so
  // all these cases end in the "Produk Belum Di Pilih" notice.
  if (!picked.empty()) guarded(ctx_, "TampilPilihProduct", [&] { html = summaryOf_(picked); });
  if (html.empty()) {
    auto* none = new QLabel("Produk Belum Di Pilih");
    none->setObjectName(names_.none);
    none->setFont(sizedFont(ctx_.setting_size.font_sedang, true));
    none->setStyleSheet("color: " + themeColor(ctx_).name() + ";");
    summary_ = none;
  } else {
    summary_ = setHtml(QString::fromStdString(html), "");
    summary_->setObjectName(names_.picked);
  }
  summarySlot_->addWidget(summary_);
}

namespace produk {

// word is captured by copy because the function is kept in summaryOf_ and runs long after this
// constructor returns. ctx is captured by reference and must outlive the picker.
PoProductListAdd::PoProductListAdd(Context& ctx, std::shared_ptr<const forms::ItemSource> choices,
                                   const std::string& word, QWidget* parent)
    : PickerBody(ctx, "Pilih Product*", std::move(choices),
                 [&ctx, word](const std::string& picked) { return backoffice::tampilPilihProduct(ctx, word, picked); },
                 {"PoProductListAdd", "pilihProductTitle", "pilihProduct", "produkBelumDipilih", "produkDipilih"},
                 parent) {}

PoBahanListAdd::PoBahanListAdd(Context& ctx, std::shared_ptr<const forms::ItemSource> choices, const std::string& word,
                               QWidget* parent)
    : PickerBody(ctx, "Pilih Bahan Cafe & Resto*", std::move(choices),
                 [&ctx, word](const std::string& picked) { return backoffice::tampilPilihBahan(ctx, word, picked); },
                 {"PoBahanListAdd", "pilihBahanTitle", "pilihBahan", "produkBelumDipilih", "produkDipilih"}, parent) {}

PoEditProduct::PoEditProduct(Context& ctx, const nlohmann::ordered_json& main, const QString& hargaJual,
                             const std::string& add, const QString& bonus, const QString& potongan, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PoEditProduct");
  auto& fs = ctx.formSlots;
  const bool keluar = add == backoffice::kInventroy;
  // All six slots are filled, even those the editor won't show, so no value of a previously edited
  // line stays behind in them.
  fs.setEdit(17)->setText(sales::asText(sales::field(main, "nama_transaksi")));
  fs.setEdit(18)->setText(sales::asText(sales::field(main, "jumlah")));
  fs.setEdit(19)->setText(sales::asText(sales::field(main, "harga")));
  fs.setEdit(20)->setText(hargaJual.toStdString());
  fs.setEdit(21)->setText(bonus.toStdString());
  fs.setEdit(22)->setText(potongan.toStdString());
  // The flags belong to the shared slots, not to this editor. That is why slot 19's is written
  // both ways: setting it only for a stock-out would leave the price locked for the next stock-in.
  fs.setHiddenEdit(17, true);
  // A stock-out is written off at the price it was taken in at.
  fs.setHiddenEdit(19, keluar);

  // Two columns, each field's name shown once: the whole editor fits a low window's sheet.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 12, 16, 16);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  outer->addLayout(grid);
  outer->addStretch();
  struct Field {
    int slot;
    QString label, type;
    int maxLength;
  };
  // A stock-out ends up with slots 17 to 20, a material with 17, 18, 19, 21 and 22, and other
  // stock-in lines with all six.
  std::vector<Field> shown = {{17, "Kode Produk / Nama Produk", "varchar", 0},
                              {18, "Jumlah", "number", 6},
                              {19, keluar ? "Harga" : "Harga Beli", "number", 10}};
  // A material has no selling price.
  if (add != backoffice::kAddBahanMasuk) shown.push_back({20, "Harga Jual", "number", 10});
  if (!keluar) {
    shown.push_back({21, "Bonus", "number", 6});
    shown.push_back({22, "Potongan Harga", "number", 10});
  }
  // Field 0 spans both columns and the rest fill the grid from row 1. For i = 3 the row is 1 + 2 /
  // 2 = 2 and the column 2 % 2 = 0; for i = 4 the row is 1 + 3 / 2 = 2 and the column 1. Positions
  // follow the index in shown, so a field left out leaves no gap.
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto& f = shown[i];
    auto* field = new SetEditTex(ctx, fs.setEdit(f.slot), f.label, false, f.type, QString::number(f.slot));
    field->setObjectName("editField_" + QString::number(f.slot));
    field->setNameShownOnce();
    if (f.maxLength > 0 && field->lineEdit()) field->lineEdit()->setMaxLength(f.maxLength);
    // The name across the top; the numbers two by two under it.
    if (i == 0) grid->addWidget(field, 0, 0, 1, 2);
    else grid->addWidget(field, 1 + static_cast<int>(i - 1) / 2, static_cast<int>(i - 1) % 2);
    fields_.push_back({f.slot, field});
  }
}

SetEditTex* PoEditProduct::field(int slot) const {
  for (const auto& [s, f] : fields_)
    if (s == slot) return f;
  return nullptr;
}

}  // namespace produk

QWidget* openPickerSheet(Context& ctx, QWidget* page, const QString& judul, PickerBody* body, const QString& scrollName,
                         const QString& sheetName, std::function<bool()> add, std::function<void()> added) {
  auto* bar = new SheetBar(ctx, "Tambah " + judul);
  auto* save = new BarButton(BarButton::Icon::check, "Simpan Data", Qt::white);
  save->setObjectName("simpanPilihan");
  bar->actions()->addWidget(save);
  SpinnerCostume* picker = body->picker();
  QWidget* sheet = openBackofficeSheet(page, sheetName, 0.8, bar, columnScroll(scrollName, body));
  // Without a sheet nothing is connected, so neither add nor added will run.
  if (!sheet) return nullptr;
  // Page and sheet are tracked separately, since either can go while add or added runs. With page
  // as the connection's context, the handler is also dropped once the page is destroyed.
  QPointer<QWidget> pageRef(page), held(sheet);
  QObject::connect(save, &QAbstractButton::clicked, page,
                   [&ctx, pageRef, held, judul, add = std::move(add), added = std::move(added)] {
                     if (!pageRef) return;
                     // Read at the moment of the click, so it sees the latest pick. An empty
                     // choice only shows the toast and leaves the sheet open.
                     if (ctx.formSlots.getSpinnertxt(SpinnerCostume::kSlot).empty()) {
                       ctx.ui().toast(("Pilih Dulu Data " + judul).toStdString());
                       return;
                     }
                     // When add returns false the sheet stays open with the choice intact. added
                     // runs before the sheet closes and is skipped if the page has gone meanwhile.
                     if (!add() || !pageRef) return;
                     added();
                     if (held) Finish(held);
                   });
  picker->setFocus();
  return sheet;
}

}  // namespace lumora::app
