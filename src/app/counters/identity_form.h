#pragma once
// What the clinic's patient form and the rental's customer form share: the "MASUKKAN NIK ANDA" dialog
// and a bottom sheet whose first rows are the person's identity (NIK, name, gender, birthplace,
// birth date, address), all bound to the form slots.
#include <QString>
#include <functional>

class QAbstractButton;
class QFrame;
class QVBoxLayout;
class QWidget;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetEditTex;

// Clears the form slots and asks for the NIK (slot 10); "Cek NIK", or Enter in the field, runs onCek
// with the dialog's card.
void askNik(Context& ctx, QWidget* context, const QString& objectName, std::function<void(QWidget* card)> onCek);

// The sheet: a titled bar with its close button over a scrolling column. The caller adds its rows to
// col, then opens it.
struct IdentitySheet {
  QFrame* sheet = nullptr;
  QVBoxLayout* col = nullptr;
  SetEditTex* nik = nullptr;
};
// The identity rows come first; object names are prefix + "Nik", "Nama", "Jenkel", "TempatLahir",
// "TanggalLahir", "Alamat". afterNik (may be null) stands right below the NIK.
IdentitySheet identitySheet(Context& ctx, const QString& objectName, const QString& title, const QString& prefix,
                            QWidget* afterNik = nullptr);
// Opens the sheet 80 % of the window high with the focus in the NIK field (or on the name when the NIK
// is read-only).
void openIdentitySheet(Context& ctx, QWidget* context, const IdentitySheet& s);

// A form button named objectName that Enter presses too; box is what Button() answered.
QAbstractButton* nameFormButton(QWidget* box, const QString& objectName);

}  // namespace lumora::app
