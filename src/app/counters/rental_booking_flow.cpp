/*
 * Leads from a customer's NIK to the cashier screen. The lookup answers two things, the customer
 * if known and the code of a held booking if there is one, and both are passed to the form. The
 * save stores what the form slots hold, closes the sheet and then calls home.
 */
#include "app/counters/rental_booking_flow.h"

#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/counters/identity_form.h"
#include "app/forms/set_edit_tex.h"
#include "common/context.h"
#include "counters/pasien.h"

namespace lumora::app {
namespace {

// A failed lookup returns before the dialog is popped, so the NIK can be tried again.
void cekNik(Context& ctx, QWidget* dialog, const PageSwitch& home) {
  counters::CekNikResult found;
  if (!guarded(ctx, "Cek NIK", [&] { found = counters::cekNikRental(ctx, ctx.formSlots.EditTextku(10)); })) return;
  QPointer<QWidget> where(dialog->window());
  popDialog(dialog);
  if (!where) return;
  // An unknown NIK is no error: after the toast the same form opens with no customer.
  if (!found.pelanggan) ctx.ui().toast(counters::kNikTidakDitemukan);
  AddFormRental(ctx, where, found.pelanggan, found.heldKode, home);
}

}  // namespace

void AddRental(Context& ctx, QWidget* context, PageSwitch home) {
  askNik(ctx, context, "AddRental", [&ctx, home](QWidget* card) { cekNik(ctx, card, home); });
}

void AddFormRental(Context& ctx, QWidget* context, const std::optional<counters::Json>& pelanggan,
                   const std::string& heldKode, PageSwitch home) {
  if (!dialogHostOf(context)) return;
  // Comes before identitySheet, whose fields are bound to these slots.
  if (!guarded(ctx, "AddFormRental", [&] { counters::fillFormRental(ctx, pelanggan); })) return;
  IdentitySheet form = identitySheet(ctx, "AddFormRental", "Masukkan Data Pelanggan", "pelanggan");
  // Digits only, kept as typed ("08..."); the chat link turns it into "+62..." when it opens.
  auto* tlp = EditTextOtomatis(ctx, "7", "* No Telepon / WhatsApp", false, "", "tlp");
  tlp->setObjectName("pelangganTlp");
  form.col->addWidget(tlp);
  QPointer<QFrame> self(form.sheet);
  // heldKode and home are copied, since the click comes after this function has returned; self
  // guards against a sheet already gone.
  auto save = [&ctx, self, heldKode, home] {
    if (!self) return;
    bool saved = false;
    guarded(ctx, "AddUpdateLayananRental", [&] { saved = counters::AddUpdateLayananRental(ctx, heldKode); });
    if (!saved) return;  // the refusal was toasted; the form keeps what was typed
    if (DialogHost* h = dialogHostOf(self->window())) h->closeDialog(self);
    if (home) home(1, "pos");
  };
  // Changes only the button's look and label; both cases run the same save, which passes heldKode
  // on, empty or not.
  const bool held = !heldKode.empty();
  // Green "Lihat Keranjang" for a held booking, else the blue "Simpan".
  QWidget* box = Button(ctx, form.sheet, held ? "edit" : "", held ? "Lihat Keranjang" : "Simpan", save);
  nameFormButton(box, "simpanPelanggan");
  form.col->addSpacing(8);
  form.col->addWidget(box);
  openIdentitySheet(ctx, context, form);
}

}  // namespace lumora::app
