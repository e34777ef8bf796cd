/*
 * Lets the user pick one held sale, then shows its receipt with the actions that sale allows.
 * kode_ and totalUang_ carry the choice: choose sets them, buildHead drops them once the sale is
 * no longer held, and build and the actions read them. Form slot 9 mirrors the choice as the
 * picker's text and id, so it has to change together with kode_. Editing, saving and deleting ask
 * for confirmation first and work on a copy of the code taken before the question.
 */
#include "app/cashier/transaksi_draft.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/cashier/pos_screen.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/text_view.h"
#include "app/forms/spinner.h"
#include "app/printing/nota_view.h"
#include "app/printing/receipt_dialogs.h"
#include "cashier/cart_pages.h"
#include "common/context.h"
#include "counters/klinik.h"
#include "sales/drafts.h"

namespace lumora::app {

TransaksiDraft::TransaksiDraft(SetPOSProvider& screen) : CartPage(screen, "TransaksiDraft") {
  // Slot 9 belongs to the context, not to this page, so it may still carry an earlier choice while
  // kode_ starts out empty.
  ctx_.formSlots.setSpinnertxt(9, "");
  ctx_.formSlots.setSpinnerId(9, "");
  redraw();
}

TransaksiDraft::TransaksiDraft(Context& ctx, sales::ProvideController& cart, QObject* owner,
                               std::function<void(int)> pageSwitch,
                               std::function<void(const std::string&)> editInCart)
    : CartPage(ctx, cart, owner, std::move(pageSwitch), "TransaksiDraft"), editInCart_(std::move(editInCart)) {
  ctx_.formSlots.setSpinnertxt(9, "");
  ctx_.formSlots.setSpinnerId(9, "");
  // Comes after the initialiser list has set editInCart_; a virtual call made from CartPage's
  // constructor would not reach this class's buildHead and build.
  redraw();
}

void TransaksiDraft::buildHead(QVBoxLayout* body) {
  const auto held = cashier::heldSales(ctx_);
  // The chosen held sale is known by its code; one that is gone (saved, deleted) is no choice.
  bool chosen = false;
  for (const auto& h : held)
    if (!kode_.empty() && sales::asText(sales::field(h, "kode_transaksi")) == kode_) chosen = true;
  if (!chosen) {
    kode_.clear();
    totalUang_ = 0;
    ctx_.formSlots.setSpinnertxt(9, "");
  }
  body->addWidget(Margin(20));
  QPointer<TransaksiDraft> self(this);
  // Reads slot 9 only after the reset above, so the picker does not show the name of a sale that
  // is gone.
  auto* drafts = new SpinnerDialog(ctx_, cashier::heldSaleChoices(held),
                                   QString::fromStdString(ctx_.formSlots.getSpinnertxt(9)), "9", "* Transaksi Draft",
                                   [self](const forms::OptionChoice& c) {
                                     if (self) self->choose(c);
                                   });
  drafts->setObjectName("transaksiDraft");
  body->addWidget(drafts);
}

void TransaksiDraft::build(QVBoxLayout* body) {
  QPointer<TransaksiDraft> self(this);
  if (kode_.empty()) {
    QWidget* grey = TextViewgrey(ctx_, sales::kDraftBelumDipilih, 13);
    grey->setObjectName("belumDipilih");
    body->addWidget(Margin(10));
    body->addWidget(grey);
    body->addWidget(Margin(20));
    return;
  }
  QWidget* nota = setNota(ctx_, kode_);
  nota->setObjectName("draftNota");
  body->addWidget(nota);
  body->addWidget(Margin(20));
  body->addWidget(button("edit", "Edit Di Keranjang", "editDiKeranjang", [self] {
    if (self) self->editDiKeranjang();
  }));
  // A sale with a total of 0 gets only the edit and delete buttons; one of 25000 also gets the
  // bill and save buttons.
  if (totalUang_ != 0) {
    body->addWidget(Margin(10));
    body->addWidget(button("", "Cetak Bill", "cetakBill", [self] {
      if (self) self->cetakBill();
    }));
    body->addWidget(Margin(10));
    body->addWidget(button("", "Simpan Transaksi", "simpanTransaksi", [self] {
      if (self) self->simpanTransaksi();
    }));
  }
  body->addWidget(Margin(10));
  body->addWidget(button("hapus", "Hapus Transaksi", "hapusTransaksi", [self] {
    if (self) self->hapusTransaksi();
  }));
  body->addWidget(Margin(20));
}

void TransaksiDraft::choose(const forms::OptionChoice& choice) {
  guarded(ctx_, "Transaksi Draft", [&] {
    ctx_.formSlots.setSpinnertxt(9, choice.text);
    ctx_.formSlots.setSpinnerId(9, choice.id);
    kode_ = choice.id;
    // Zeroed before the search, so a code no longer among the held sales does not inherit the
    // previous sale's total.
    totalUang_ = 0;
    for (const auto& h : cashier::heldSales(ctx_))
      if (sales::asText(sales::field(h, "kode_transaksi")) == kode_) totalUang_ = sales::asInt(sales::field(h, "total_uang"));
  });
  // The name must match the object name buildHead gives the picker.
  chosenInHead("transaksiDraft", QString::fromStdString(choice.text));
  redrawRestLater();
}

void TransaksiDraft::editDiKeranjang() {
  const std::string kode = kode_;
  if (editInCart_) {
    if (kode.empty()) {
      ctx_.ui().toast(sales::kDraftBelumDipilih);
      return;
    }
    // The callback is copied so that the confirmed step needs nothing from this page.
    auto edit = editInCart_;
    confirmThen(sales::kTanyaEditDraft, [edit, kode] { edit(kode); });
    return;
  }
  confirmThen(sales::kTanyaEditDraft, [this, kode] { sales::EditKeranjangDraft(ctx_, kode, pageSwitch()); });
}

void TransaksiDraft::cetakBill() {
  guarded(ctx_, "Cetak Bill", [&] { ShowAlertNota(ctx_, this, QString::fromStdString(kode_)); });
}

void TransaksiDraft::simpanTransaksi() {
  const std::string kode = kode_;
  confirmThen(sales::kTanyaSimpanDraft, [this, kode] { sales::simpandataDraft(ctx_, kode, pageSwitch()); });
}

void TransaksiDraft::hapusTransaksi() {
  if (kode_.empty()) {
    ctx_.ui().toast(sales::kDraftBelumDipilih);
    return;
  }
  const std::string kode = kode_;
  confirmThen("Yakin Untuk Menghapus Data ?", [this, kode] {
    QPointer<QWidget> wait = openWaitDialog(this);
    // Taken before the deletion, so that closing the wait dialog does not have to go through this
    // page after a page switch.
    QWidget* window = this->window();
    if (counters::isKunjungan(ctx_, kode)) {
      // A waiting clinic visit: the queue's bin, its examination (and a new patient) with it.
      auto pageSwitch = this->pageSwitch();
      // The form is reset and page 0 shown only when the visit was really deleted; otherwise the
      // page stays as it is.
      if (counters::hapusKunjungan(ctx_, kode)) {
        ctx_.formSlots.setResetdata();
        pageSwitch(0);
      }
    } else {
      cart_.HapusDataDraftProvider(ctx_, kode, pageSwitch());
    }
    // Placed after both branches, so the wait dialog also closes when a visit could not be
    // deleted.
    closeWaitDialog(window, wait);
  });
}

}  // namespace lumora::app
