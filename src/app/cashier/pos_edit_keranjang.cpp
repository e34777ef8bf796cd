/*
 * Edits one cart line, the one named by ctx_.pos.edit_id_transaksi. The constructor reads the
 * line, copies its values into the form slots and keeps the item in item_; build draws the fields
 * over those slots, and simpan hands the item to the sales code. Both depend on item_, which is
 * empty when the read failed.
 */
#include "app/cashier/pos_edit_keranjang.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/cashier/pos_screen.h"
#include "app/common/guard.h"
#include "app/common/text_view.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "common/context.h"
#include "common/log.h"
#include "sales/adjustments.h"
#include "sales/cashier_support.h"

namespace lumora::app {
POSEditKeranjang::POSEditKeranjang(SetPOSProvider& screen) : CartPage(screen, "POSEditKeranjang") {
  auto& form = ctx_.formSlots;
  form.setSpinnertxt(4, cashier::kPilihSales);
  form.setSpinnertxt(6, cashier::kPilihKomisi);
  form.setSpinnertxt(7, cashier::kPilihPotonganPersen);
  // item_ is assigned last, after the slots are filled, so any exception leaves it empty. The
  // failure is logged, then build refuses to draw the form and simpan returns at once.
  try {
    auto item = cashier::readEditKeranjang(ctx_, ctx_.pos.edit_id_transaksi);
    if (item.mainLine.empty()) throw std::runtime_error("no such cart item");
    // The name is the item's, not the cashier's to change.
    form.setHiddenEdit(2, true);
    form.setEdit(2)->setText(sales::asText(sales::field(item.mainLine, "nama_transaksi")));
    form.setEdit(3)->setText(sales::asText(sales::field(item.mainLine, "jumlah")));
    form.setEdit(4)->setText(item.bonus);
    form.setEdit(5)->setText(item.potongan);
    item_ = std::move(item);
  } catch (const std::exception& e) {
    logLine(std::string("POSEditKeranjang: ") + errorText(e));
  }
  redraw();
}

void POSEditKeranjang::build(QVBoxLayout* body) {
  if (!item_) throw std::runtime_error("cart item not read");
  auto& form = ctx_.formSlots;
  // Every draw puts the line's own sales person and commission back.
  if (auto sales = cashier::salesOfLine(ctx_, ctx_.pos.edit_id_transaksi)) {
    form.setSpinnertxt(4, sales->nama);
    form.setSpinnertxt(6, sales->komisi);
  }
  body->addWidget(Margin(20));
  body->addWidget(EditTextOtomatis(ctx_, "2", "* Nama Transaksi", false, "", "varchar"));
  body->addWidget(EditTextOtomatis(ctx_, "3", "* Jumlah Produk", false, "", "number"));
  addSalesFields(body);
  body->addWidget(EditTextOtomatis(ctx_, "4", "Bonus", false, "", "number"));
  QPointer<POSEditKeranjang> self(this);
  // Copied by value, so the percentage is worked out on the line's total as read when the page
  // opened.
  const int64_t lineTotal = item_->total;
  auto* persen = new SpinnerStandar(
      ctx_, withPrompt(cashier::kPilihPotonganPersen, cashier::persenChoices()), cashier::kPilihPotonganPersen, "7",
      "Potongan Harga Persen", [self, lineTotal](const forms::OptionChoice& c) {
        if (!self) return;
        auto& s = self->ctx_.formSlots;
        s.setSpinnertxt(7, c.text);
        // A choice that yields an amount overwrites the discount in text slot 5, the slot behind
        // the "Potongan Harga" field below. A choice without one, where potonganPersen returns
        // nothing, leaves that slot as it was.
        if (auto amount = cashier::potonganPersen(lineTotal, c.text)) s.setEdit(5)->setText(std::to_string(*amount));
      });
  persen->comboBox()->setObjectName("potonganPersen");
  persen->showFractionsAsPercent();
  body->addWidget(persen);
  body->addWidget(EditTextOtomatis(ctx_, "5", "Potongan Harga", false, "", "number"));
  body->addWidget(Margin(20));
  body->addWidget(button("", "Simpan", "simpan", [self] {
    if (self) self->simpan();
  }));
  body->addWidget(Margin(20));
}

void POSEditKeranjang::simpan() {
  if (!item_) return;
  guarded(ctx_, "setSimpanDtaSales", [&] {
    // The main line, bonus and discount passed here are the values read on opening, not what the
    // cashier has typed since; the typed texts are in the form slots, reachable through ctx_.
    sales::setSimpanDtaSales(ctx_, ctx_.pos.edit_id_transaksi, item_->mainLine, item_->bonus, item_->potongan,
                             pageSwitch());
  });
}

}  // namespace lumora::app
