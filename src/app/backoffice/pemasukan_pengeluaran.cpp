/*
 * Builds the form for one income or expense entry and runs its save and delete. The constructor
 * first lets openPemasukan set form_, because the title, the labels and the delete button depend
 * on it, then binds each input to a slot of ctx.formSlots. Saving hands over ctx and form_, not
 * the widgets, so the slots are the state the inputs and the save share. After a save or delete
 * that succeeded, the transaction list is refreshed and the form closes.
 */
#include "app/backoffice/pemasukan_pengeluaran.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/money.h"
#include "app/backoffice/backoffice_widgets.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "common/context.h"
#include "sales/transaksi_provider.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
namespace bo = backoffice;

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

PemasukanPengeluaran::PemasukanPengeluaran(Context& ctx, Json params, std::optional<Json> row, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
  setObjectName("PemasukanPengeluaran");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#PemasukanPengeluaran { background: white; }");
  // Has to come before any widget is made: title(), stored(), judul and the slot texts are all
  // read further down.
  guarded(ctx, "openPemasukan", [&] { form_ = bo::openPemasukan(ctx, params, row); });
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* bar = new SheetBar(ctx, title());
  bar->setObjectName("pemasukanBar");
  // Only an entry that is already stored can be deleted. For a new one delete_ stays null, so
  // callers of deleteButton() must check it.
  if (form_.form.stored()) {
    auto* remove = new BarButton(BarButton::Icon::remove, "Hapus Data", Qt::white);
    remove->setObjectName("hapusData");
    delete_ = remove;
    bar->actions()->addWidget(remove);
    connect(remove, &QAbstractButton::clicked, this, &PemasukanPengeluaran::HapusData);
  }
  auto* save = new BarButton(BarButton::Icon::check, "Simpan Data", Qt::white);
  save->setObjectName("simpanData");
  save_ = save;
  bar->actions()->addWidget(save);
  connect(save, &QAbstractButton::clicked, this, &PemasukanPengeluaran::SimpanData);
  col->addWidget(bar);

  auto* scroll = columnScroll("pemasukanScroll");
  auto* body = new QWidget;
  body->setObjectName("pemasukanBody");
  auto* form = new QVBoxLayout(body);
  form->setContentsMargins(20, 14, 20, 20);
  form->setSpacing(10);
  auto& fs = ctx.formSlots;
  const QString judul = qs(form_.judul);
  struct Field {
    int slot;
    QString label, type;
    int maxLength;
  };
  // maxLength counts digits for a "number" and characters for a "varchar"; 0 sets no limit. Slot 2
  // thus takes 100 characters and slot 1 is left as it is.
  const Field shown[] = {{1, "* Kode Transaksi", "varchar", 0},
                         {2, "* Nama " + judul, "varchar", 100},
                         {3, "* Jumlah", "number", kQuantityDigits},
                         {4, "* Biaya", "number", kAmountDigits}};
  for (const auto& f : shown) {
    auto* field = new SetEditTex(ctx, fs.setEdit(f.slot), f.label, false, f.type, QString::number(f.slot));
    field->setObjectName("pemasukanField_" + QString::number(f.slot));
    // A number's limit goes to the field itself, a text's to its line edit. The test for 0
    // matters, since setMaxLength(0) would let nothing be typed.
    if (f.type == "number")
      field->setAmountDigits(f.maxLength);
    else if (f.maxLength > 0 && field->lineEdit())
      field->lineEdit()->setMaxLength(f.maxLength);
    form->addWidget(field);
    fields_.push_back({f.slot, field});
  }
  // This "4" is a spinner slot and not the text slot 4 that holds the unit cost; the two are read
  // through different getters. The choices are one string joined by "_!_", with the prompt first.
  auto* payment = new SpinnerStandar(ctx, optionChoices(QString(bo::kPilihJenisPembayaran) + "_!_TUNAI_!_NON TUNAI"),
                                     qs(fs.getSpinnertxt(4)), "4", "* Jenis Pembayaran");
  payment->setObjectName("jenisPembayaran");
  form->addWidget(payment);
  auto* date = new Datetime(ctx, "date", qs(fs.getDateku(5)), "5", "* Tanggal", QDate(2024, 1, 1), std::nullopt);
  date->setObjectName("tanggal");
  form->addWidget(date);
  form->addStretch();
  scroll->setWidget(body);
  col->addWidget(scroll, 1);
  if (auto* nama = field(2)) nama->setFocus();
}

QString PemasukanPengeluaran::title() const { return qs(form_.title); }

SetEditTex* PemasukanPengeluaran::field(int slot) const {
  for (const auto& [s, f] : fields_)
    if (s == slot) return f;
  return nullptr;
}

void PemasukanPengeluaran::SimpanData() {
  QPointer<PemasukanPengeluaran> self(this);
  askToSave(ctx_, this, "cekPemasukan", [this] { return bo::cekPemasukan(ctx_, form_); }, [self] {
    auto& ctx = self->ctx_;
    bool saved = false;
    // saved starts as false, so a call that fails before assigning it counts as not saved and the
    // form stays open.
    guarded(ctx, "SimpanData", [&] { saved = bo::SimpanDataPemasukan(ctx, self->form_); });
    if (!self || !saved) return;
    // Copied into locals so that the refresh needs nothing from the form. An entry that was stored
    // is refreshed by its code; a new one reruns the search.
    const bool stored = self->form_.form.stored();
    const std::string kode = ctx.formSlots.EditTextku(1);
    guarded(ctx, "transaction list", [&] {
      auto& list = ctx.transaksiProvider();
      if (stored) list.setDataProdukWhere(ctx, kode);
      else list.onSearchTextChanged(ctx);
    });
    if (self) Finish(self);
  });
}

void PemasukanPengeluaran::HapusData() {
  QPointer<PemasukanPengeluaran> self(this);
  // Nothing is deleted until the user confirms. self is tested again after each guarded step,
  // because the form may be gone by then.
  showAlertDialogProses(this, "Yakin Untuk Menghapus Data ?", [self] {
    if (!self) return;
    popDialog(self);
    auto& ctx = self->ctx_;
    bool deleted = false;
    guarded(ctx, "HapusData", [&] { deleted = bo::HapusDataPemasukan(ctx, self->form_); });
    if (!self || !deleted) return;
    // There is no row left to refresh by its code, so the whole search runs again.
    guarded(ctx, "transaction list", [&] { ctx.transaksiProvider().onSearchTextChanged(ctx); });
    if (self) Finish(self);
  });
}

void PemasukanPengeluaran::keyPressEvent(QKeyEvent* e) {
  // Escape closes the form without asking or saving. Other keys go on to the base class.
  if (e->key() == Qt::Key_Escape) {
    Finish(this);
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
