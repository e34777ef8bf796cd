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
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

QPushButton* namedButton(QWidget* box, const QString& objectName) {
  auto* b = box->findChild<QPushButton*>("button");
  if (b) b->setObjectName(objectName);
  clickOnEnter(b);
  return b;
}

void cekNik(Context& ctx, QWidget* dialog, const std::function<void()>& onSaved) {
  std::optional<Json> found;
  if (!guarded(ctx, "Cek NIK", [&] { found = counters::cekNik(ctx, ctx.formSlots.EditTextku(10)); })) return;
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
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  ctx.formSlots.setResetdata();
  auto* card = new Card(8, Qt::white, false);
  card->setObjectName("AddPasien");
  card->setMinimumWidth(380);
  card->setMaximumWidth(520);
  card->setPadding({24, 16, 24, 20});
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  col->setSpacing(12);
  auto* title = new QLabel("MASUKKAN NIK ANDA");
  title->setObjectName("addPasienTitle");
  title->setFont(sizedFont(ctx.setting_size.font_judul, true));
  col->addWidget(title);
  auto* field = EditTextOtomatis(ctx, "10", "NIK", false, "", "varchar");
  field->setObjectName("nikField");
  col->addWidget(field);
  QWidget* box = Button(ctx, card, "", "Cek NIK", [&ctx, card, onSaved] { cekNik(ctx, card, onSaved); });
  namedButton(box, "cekNik");
  col->addWidget(box);
  QObject::connect(field->lineEdit(), &QLineEdit::returnPressed, card,
                   [&ctx, card, onSaved] { cekNik(ctx, card, onSaved); });
  host->open(card, true);
  field->lineEdit()->setFocus();
}

void AddFormPasien(Context& ctx, QWidget* context, counters::FormPasien mode, const Json& row,
                   std::function<void()> onSaved) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  if (!guarded(ctx, "AddFormPasien", [&] { counters::fillFormPasien(ctx, mode, row); })) return;
  const std::string rm = mode == counters::FormPasien::baru ? std::string()
                                                            : sales::asText(sales::field(row, "no_rekam_medis"));
  auto* sheet = new QFrame;
  sheet->setObjectName("AddFormPasien");
  sheet->setAttribute(Qt::WA_StyledBackground);
  sheet->setStyleSheet("#AddFormPasien { background: white; border-top-left-radius: 14px; "
                       "border-top-right-radius: 14px; }");
  auto* outer = new QVBoxLayout(sheet);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(ColorBarr(ctx, "Masukkan Data Pasien"));
  auto* scroll = new QScrollArea;
  scroll->setObjectName("pasienFormScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  body->setObjectName("pasienFormBody");
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(24, 12, 24, 24);
  col->setSpacing(8);
  auto text = [&](const char* slot, const QString& label, const QString& type, const QString& name) {
    auto* f = EditTextOtomatis(ctx, slot, label, false, "", type);
    f->setObjectName(name);
    col->addWidget(f);
    return f;
  };
  SetEditTex* first = text("1", "* NIK", "varchar", "pasienNik");
  if (!rm.empty()) {
    QWidget* rmText = TextViewLeft(QString::fromStdString("No Rekam Medis " + rm), ctx.setting_size.font_sedang);
    rmText->setObjectName("noRekamMedis");
    col->addWidget(rmText);
  }
  text("2", "* Nama", "varchar", "pasienNama");
  auto* jenkel = new SpinnerStandar(ctx, optionChoices(counters::kOpsiJenisKelamin), counters::kPilihJenisKelamin, "3",
                                    counters::kPilihJenisKelamin);
  jenkel->setObjectName("pasienJenkel");
  col->addWidget(jenkel);
  text("4", "* Tempat Lahir", "varchar", "pasienTempatLahir");
  auto* lahir = new Datetime(ctx, "date", "", "5", "* Tanggal Lahir", QDate(1945, 1, 1), std::nullopt, true);
  lahir->setObjectName("pasienTanggalLahir");
  col->addWidget(lahir);
  text("6", "* Alamat Lengkap", "varchar", "pasienAlamat");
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
  auto save = [&ctx, self, mode, row, rm, onSaved] {
    if (!self) return;
    bool saved = false;
    guarded(ctx, "AddUpdatePemeriksaan", [&] { saved = counters::AddUpdatePemeriksaan(ctx, mode, row, rm); });
    if (!saved) return;  // the form stays, with what was typed
    QWidget* window = self->window();
    if (DialogHost* h = dialogHostOf(window)) h->closeDialog(self);
    if (onSaved) onSaved();
  };
  QWidget* box = Button(ctx, sheet, "", "Simpan", save);
  namedButton(box, "simpanPasien");
  col->addSpacing(8);
  col->addWidget(box);
  col->addStretch();
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);
  host->openSheet(sheet, 0.8);
  if (first->lineEdit()) first->lineEdit()->setFocus();
}

}  // namespace lumora::app
