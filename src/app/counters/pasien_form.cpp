/*
 * Takes a clinic visit from the NIK lookup to a stored examination. The result of the lookup picks
 * the mode the form sheet opens in: ditemukan with the row found, or baru with an empty object.
 * Fields and counter functions meet in ctx.formSlots, so the slots are filled before the fields
 * are built and must still hold the input when the save runs. The caller's onSaved is handed along
 * the whole path and runs only after a save that succeeded.
 */
#include "app/counters/pasien_form.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/counters/counter_frame.h"
#include "app/counters/identity_form.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// Looks up the NIK in slot 10 and goes on to the form. When the guarded lookup fails, the function
// returns before popDialog, so the dialog stays with the NIK in it.
void cekNik(Context& ctx, QWidget* dialog, const std::function<void()>& onSaved) {
  std::optional<Json> found;
  if (!guarded(ctx, "Cek NIK", [&] { found = counters::cekNik(ctx, ctx.formSlots.EditTextku(10)); })) return;
  // Taken before popDialog, because the card may no longer lead to its window afterwards. The form
  // then opens on the window itself.
  QPointer<QWidget> where(dialog->window());
  popDialog(dialog);
  if (!where) return;
  if (found) {
    AddFormPasien(ctx, where, counters::FormPasien::ditemukan, *found, onSaved);
  } else {
    ctx.ui().toast(counters::kNikTidakDitemukan);
    AddFormPasien(ctx, where, counters::FormPasien::baru, Json::object(), onSaved);
  }
}

}  // namespace

void AddPasien(Context& ctx, QWidget* context, std::function<void()> onSaved) {
  askNik(ctx, context, "AddPasien", [&ctx, onSaved](QWidget* card) { cekNik(ctx, card, onSaved); });
}

void AddFormPasien(Context& ctx, QWidget* context, counters::FormPasien mode, const Json& row,
                   std::function<void()> onSaved) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  if (!guarded(ctx, "AddFormPasien", [&] { counters::fillFormPasien(ctx, mode, row); })) return;
  // Empty for a new patient, which leaves out the label below; the save hands the same value to
  // AddUpdatePemeriksaan.
  const std::string rm = mode == counters::FormPasien::baru ? std::string()
                                                            : sales::asText(sales::field(row, "no_rekam_medis"));
  QWidget* rmText = nullptr;
  if (!rm.empty()) {
    rmText = TextViewLeft(QString::fromStdString("No Rekam Medis " + rm), ctx.setting_size.font_sedang);
    rmText->setObjectName("noRekamMedis");
  }
  IdentitySheet form = identitySheet(ctx, "AddFormPasien", "Masukkan Data Pasien", "pasien", rmText);
  QFrame* sheet = form.sheet;
  QVBoxLayout* col = form.col;
  auto text = [&](const char* slot, const QString& label, const QString& type, const QString& name) {
    auto* f = EditTextOtomatis(ctx, slot, label, false, "", type);
    f->setObjectName(name);
    col->addWidget(f);
    return f;
  };
  QWidget* heading = TextViewgrey(ctx, "Masukkan Data Pemeriksaan", ctx.setting_size.font_judul);
  heading->setObjectName("dataPemeriksaan");
  col->addSpacing(8);
  col->addWidget(heading);
  auto* pelayanan = new SpinnerStandar(ctx, optionChoices(counters::kOpsiJenisPelayanan),
                                       counters::kPilihJenisPelayanan, "7", counters::kPilihJenisPelayanan);
  pelayanan->setObjectName("pasienPelayanan");
  col->addWidget(pelayanan);
  text("8", "No BPJS / KIS", "number", "pasienBpjs");
  text("9", "* Keluhan Penyakit", "varchar", "pasienKeluhan");
  QPointer<QFrame> self(sheet);
  // Runs long after this function has returned, so mode, row, rm and onSaved are copies; ctx is a
  // reference and must outlive the sheet.
  auto save = [&ctx, self, mode, row, rm, onSaved] {
    if (!self) return;
    // Stays false both when the guarded call fails and when AddUpdatePemeriksaan answers false, so
    // one test covers both.
    bool saved = false;
    guarded(ctx, "AddUpdatePemeriksaan", [&] { saved = counters::AddUpdatePemeriksaan(ctx, mode, row, rm); });
    if (!saved) return;  // the form stays, with what was typed
    QWidget* window = self->window();
    if (DialogHost* h = dialogHostOf(window)) h->closeDialog(self);
    if (onSaved) onSaved();
  };
  QWidget* box = Button(ctx, sheet, "", "Simpan", save);
  nameFormButton(box, "simpanPasien");
  col->addSpacing(8);
  col->addWidget(box);
  openIdentitySheet(ctx, context, form);
}

}  // namespace lumora::app
