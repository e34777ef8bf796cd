/*
 * Builds the counters' identity input: a small dialog that asks for a NIK, and a sheet with a
 * person's fields. The fields are tied to numbered form slots in the context, "10" for the dialog
 * and "1" to "6" for the sheet. The sheet takes two calls: identitySheet makes it and returns its
 * open column, the caller may add widgets of its own, and openIdentitySheet closes the column and
 * shows it.
 */
#include "app/counters/identity_form.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/header.h"
#include "app/common/theme.h"
#include "app/counters/counter_frame.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "common/context.h"
#include "counters/pasien.h"

namespace lumora::app {

// The button is found by the object name "button" and then renamed, so a second call on the same
// box finds nothing and answers null, unless the new name is "button" too.
QAbstractButton* nameFormButton(QWidget* box, const QString& objectName) {
  auto* b = box->findChild<QPushButton*>("button");
  if (!b) return nullptr;
  b->setObjectName(objectName);
  clickOnEnter(b);
  return b;
}

void askNik(Context& ctx, QWidget* context, const QString& objectName, std::function<void(QWidget* card)> onCek) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  // Reset before the field is made, and only once a host is found: a call that cannot open the
  // dialog leaves the slots as they were.
  ctx.formSlots.setResetdata();
  auto* card = new Card(8, Qt::white, false);
  card->setObjectName(objectName);
  card->setMinimumWidth(380);
  card->setMaximumWidth(520);
  card->setPadding({24, 16, 24, 20});
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  col->setSpacing(12);
  auto* title = new QLabel("MASUKKAN NIK ANDA");
  title->setObjectName(objectName + "Title");
  title->setFont(sizedFont(ctx.setting_size.font_judul, true));
  col->addLayout(titleWithClose(title, card));
  auto* field = EditTextOtomatis(ctx, "10", "NIK", false, "", "varchar");
  field->setObjectName("nikField");
  col->addWidget(field);
  // The button and Return in the field share this step. It passes the card on, so the callback can
  // close the dialog; nothing here closes it or checks the NIK.
  auto cek = [card, onCek] { onCek(card); };
  QWidget* box = Button(ctx, card, "", "Cek NIK", cek);
  nameFormButton(box, "cekNik");
  col->addWidget(box);
  QObject::connect(field->lineEdit(), &QLineEdit::returnPressed, card, cek);
  host->open(card, true);
  field->lineEdit()->setFocus();
}

// The sheet has no parent yet: until openIdentitySheet takes it, it is the caller's to free.
// Object names are made from the prefix, so "pasien" gives "pasienNik" and "pasienNama".
IdentitySheet identitySheet(Context& ctx, const QString& objectName, const QString& title, const QString& prefix,
                            QWidget* afterNik) {
  IdentitySheet s;
  s.sheet = new QFrame;
  s.sheet->setObjectName(objectName);
  s.sheet->setAttribute(Qt::WA_StyledBackground);
  s.sheet->setStyleSheet("#" + objectName +
                         " { background: white; border-top-left-radius: 14px; border-top-right-radius: 14px; }");
  auto* outer = new QVBoxLayout(s.sheet);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(ColorBarr(ctx, title));
  auto* scroll = new QScrollArea;
  scroll->setObjectName(prefix + "FormScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  body->setObjectName(prefix + "FormBody");
  s.col = new QVBoxLayout(body);
  s.col->setContentsMargins(24, 12, 24, 24);
  s.col->setSpacing(8);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);
  auto text = [&](const char* slot, const QString& label, const QString& name) {
    auto* f = EditTextOtomatis(ctx, slot, label, false, "", "varchar");
    f->setObjectName(prefix + name);
    s.col->addWidget(f);
    return f;
  };
  s.nik = text("1", "* NIK", "Nik");
  // Placed between the NIK and the name; null leaves the gap out.
  if (afterNik) s.col->addWidget(afterNik);
  text("2", "* Nama", "Nama");
  auto* jenkel = new SpinnerStandar(ctx, optionChoices(counters::kOpsiJenisKelamin), counters::kPilihJenisKelamin, "3",
                                    counters::kPilihJenisKelamin);
  jenkel->setObjectName(prefix + "Jenkel");
  s.col->addWidget(jenkel);
  text("4", "* Tempat Lahir", "TempatLahir");
  auto* lahir = new Datetime(ctx, "date", "", "5", "* Tanggal Lahir", QDate(1945, 1, 1), std::nullopt, true);
  lahir->setObjectName(prefix + "TanggalLahir");
  s.col->addWidget(lahir);
  text("6", "* Alamat Lengkap", "Alamat");
  return s;
}

void openIdentitySheet(Context& ctx, QWidget* context, const IdentitySheet& s) {
  DialogHost* host = dialogHostOf(context);
  if (!host) {
    // With no host to take the sheet, it is freed here along with its fields, so the pointers in s
    // must not be used after this call.
    delete s.sheet;
    return;
  }
  // Added last, so the widgets the caller put in the column stay above it and the spare height
  // gathers at the bottom.
  s.col->addStretch();
  host->openSheet(s.sheet, 0.8);
  // A read-only NIK (a known customer) hands the focus to the name.
  SetEditTex* first = s.nik;
  // The name field is found through the NIK's object name: "pasienNik" less its last 3 letters is
  // "pasien", and "Nama" makes it "pasienNama". Renaming either field breaks this; the focus is
  // then simply not set.
  if (ctx.formSlots.getHiddenEdit(forms::SlotKey("1")))
    first = s.sheet->findChild<SetEditTex*>(s.nik->objectName().chopped(3) + "Nama");
  if (first && first->lineEdit()) first->lineEdit()->setFocus();
}

}  // namespace lumora::app
