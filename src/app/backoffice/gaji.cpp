/*
 * Edits one payroll record on two tabs under a shared header. initSetGaji fills gaji_ first, and
 * the title, the delete button, the date limits and the lines tab are then built from it, while
 * the fields work on the context's numbered form slots. Leaving a new record, saving and deleting
 * put a question first, run the matching operation under guarded, and close the form only if it
 * reports success. The question's callbacks hold the form in a QPointer and test it again after
 * such an operation.
 */
#include "app/backoffice/gaji.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/backoffice/gaji_add_karyawan.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "backoffice/line_operations.h"
#include "common/context.h"
#include "sales/change_records.h"
#include "sales/transaksi_provider.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
namespace bo = backoffice;

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Gaji::Gaji(Context& ctx, Json params, std::optional<Json> row, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("Gaji");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#Gaji { background: white; }");
  // This has to run before any part is built: stored() decides on the delete button, judul names
  // the title and the second tab, and the pages read the dates and slots.
  guarded(ctx, "initSetGaji", [&] { gaji_ = bo::initSetGaji(ctx, row, params); });

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(TampilanSearch());
  tabs_ = formTabBar(ctx, "gajiTabs");
  tabs_->addTab("* Informasi");
  tabs_->addTab("* " + judul());
  col->addWidget(tabs_);
  pages_ = new QStackedWidget;
  pages_->setObjectName("gajiPages");
  pages_->addWidget(InformasiAddGaji());
  lines_ = new GajiAddKaryawan(ctx, gaji_);
  pages_->addWidget(lines_);
  col->addWidget(pages_, 1);
  // The tab index is used directly as the page index, so tabs and pages must be added in the same
  // order.
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
}

QString Gaji::judul() const { return qs(gaji_.judul); }
QString Gaji::title() const { return "Tambah " + judul(); }
QWidget* Gaji::page(int index) const { return pages_->widget(index); }

QWidget* Gaji::TampilanSearch() {
  const FormHeader h = formHeader(ctx_, title(), "gajiTitle", gaji_.form.stored(), "* Nama Transaksi");
  back_ = h.back;
  save_ = h.save;
  delete_ = h.remove;
  kode_ = h.kode;
  nama_ = h.nama;
  // A new record has no delete button, so there is nothing to connect.
  if (h.remove) connect(h.remove, &QAbstractButton::clicked, this, &Gaji::onDelete);
  connect(h.back, &QAbstractButton::clicked, this, &Gaji::onBack);
  connect(h.save, &QAbstractButton::clicked, this, &Gaji::onSave);
  return h.area;
}

QWidget* Gaji::InformasiAddGaji() {
  auto* scroll = columnScroll("informasiPage");
  auto* body = new QWidget;
  body->setObjectName("informasiBody");
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(20, 14, 20, 20);
  col->setSpacing(12);
  auto& fs = ctx_.formSlots;
  // The choices form one string with _!_ between them: the prompt, then TUNAI and NON TUNAI.
  auto* payment = new SpinnerStandar(ctx_, optionChoices(QString(bo::kPilihJenisPembayaran) + "_!_TUNAI_!_NON TUNAI"),
                                     qs(fs.getSpinnertxt(4)), "4", "* Jenis Pembayaran");
  payment->setObjectName("jenisPembayaran");
  col->addWidget(payment);
  std::optional<QDate> last;
  // Without a last date the optional stays empty and the field is given no upper limit. A text
  // such as "2024-03-31" matches the format; one that does not would give an invalid QDate.
  if (gaji_.lastDate) last = QDate::fromString(qs(*gaji_.lastDate), "yyyy-MM-dd");
  date_ = new Datetime(ctx_, "date", qs(fs.getDateku(5)), "5", "* Tanggal",
                       QDate::fromString(qs(gaji_.firstDate), "yyyy-MM-dd"), last);
  date_->setObjectName("tanggal");
  col->addWidget(date_);
  auto* status = new SpinnerStandar(ctx_, optionChoices(qs(gaji_.statusOptions)), qs(fs.getSpinnertxt(6)), "6",
                                    "* Status Transaksi");
  status->setObjectName("statusTransaksi");
  col->addWidget(status);
  col->addStretch();
  scroll->setWidget(body);
  return scroll;
}

// With whole set the list runs its search again, which is what brings in a new record; otherwise
// just the row with the form's current code is read again.
void Gaji::refreshList(bool whole) {
  // Commissions are listed by the transaction list; salaries by the year view, which reads again itself.
  if (gaji_.form.add != bo::kKomisi) return;
  guarded(ctx_, "transaction list", [&] {
    auto& list = ctx_.transaksiProvider();
    if (whole) list.onSearchTextChanged(ctx_);
    else list.setDataProdukWhere(ctx_, bo::kodeOf(ctx_));
  });
}

void Gaji::onBack() {
  // A stored record closes without a question, and edits that were not saved are dropped.
  if (gaji_.form.stored()) {
    Finish(this);
    return;
  }
  // The lines of a new record were never sent: leaving deletes them, after a question.
  QPointer<Gaji> self(this);
  showAlertDialogProses(this, "Yakin Untuk Keluar Dari Halaman Ini ?, Data Akan Di Hapus", [self] {
    if (!self) return;
    popDialog(self);
    bool deleted = false;
    guarded(self->ctx_, "hapusTransaksiBaru", [&] { deleted = bo::hapusTransaksiBaru(self->ctx_, self->gaji_.form); });
    // If the delete fails the form stays open, so the user can try again and the lines are not
    // left behind unseen.
    if (self && deleted) Finish(self);
  });
}

void Gaji::onSave() {
  QPointer<Gaji> self(this);
  // The check runs inside askToSave while the form surely exists, so it may capture this. The save
  // runs after the question and captures self, which askToSave has tested through its own pointer
  // just before.
  askToSave(ctx_, this, "cekSimpanDataGaji", [this] { return bo::cekSimpanDataGaji(ctx_, gaji_); }, [self] {
    bool saved = false;
    guarded(self->ctx_, "SimpanDataGaji", [&] { saved = bo::SimpanDataGaji(self->ctx_, self->gaji_); });
    if (!self || !saved) return;  // the form stays as entered
    // A record not yet stored asks for the whole list, a stored one for its own row.
    self->refreshList(!self->gaji_.form.stored());
    if (self) Finish(self);
  });
}

void Gaji::onDelete() {
  QPointer<Gaji> self(this);
  showAlertDialogProses(this, "Yakin Untuk Menghapus Data ?", [self] {
    if (!self) return;
    popDialog(self);
    // This refers to the context itself and not to the form's member, so it still works if the
    // form is destroyed during the delete.
    auto& ctx = self->ctx_;
    const bool listed = self->gaji_.form.add == bo::kKomisi;
    bool deleted = false;
    guarded(ctx, "deleteDataTransaksi", [&] {
      // Only a commission passes its kind; the other records pass an empty string. The last
      // argument is the callback that makes the transaction list search again.
      deleted = sales::deleteDataTransaksi(ctx, self->gaji_.form.word, listed ? self->gaji_.form.add : std::string(),
                                           self->gaji_.form.params, bo::kodeOf(ctx),
                                           [&ctx] { ctx.transaksiProvider().onSearchTextChanged(ctx); });
    });
    if (self && deleted) Finish(self);
  });
}

void Gaji::keyPressEvent(QKeyEvent* e) {
  // Escape takes the same way as the back arrow, so a new record still gets its question.
  // Accepting the event keeps a parent from handling the key as well.
  if (e->key() == Qt::Key_Escape) {
    onBack();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
