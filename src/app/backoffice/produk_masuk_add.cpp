/*
 * Builds the transaction form from a header, a tab bar and a page stack, and runs its save, delete
 * and leave actions. The constructor loads the transaction into form_ first, because the header,
 * the lines page and the kind-dependent fields are all built from it. The drop-downs and the date
 * start from numbered slots in ctx.formSlots, and the save and delete calls get ctx and form_
 * instead of widgets. Each action asks first, works inside guarded(), and closes the form only
 * when the operation reports success.
 */
#include "app/backoffice/produk_masuk_add.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/common/layouts.h"
#include "app/backoffice/backoffice_widgets.h"
#include "app/backoffice/kredit_pembayaran.h"
#include "app/backoffice/produk_masuk_add_produk.h"
#include "app/backoffice/produk_masuk_add_return.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/shell/shell_support.h"
#include "backoffice/kind_config.h"
#include "backoffice/line_operations.h"
#include "backoffice/produk_controller.h"
#include "common/context.h"
#include "sales/change_records.h"
#include "sales/row_values.h"
#include "sales/transaksi_provider.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
namespace bo = backoffice;

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ProdukMasukAdd::ProdukMasukAdd(Context& ctx, const QString& action, Json params, std::optional<Json> row,
                               QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
  setObjectName("ProdukMasukAdd");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#ProdukMasukAdd { background: white; }");
  title_ = qs(bo::titleOf(sales::asText(sales::field(params, "label"))));
  statusOptions_ = qs(bo::statusOptions(params, action.toStdString(), row));
  // These fields are filled before setDataku() because it reads form_.add and form_.params. They
  // also serve as the fallback: if the load fails, its assignment never happens and form_ keeps
  // the insert or update mode chosen here from whether a row was given.
  form_.add = action.toStdString();
  form_.params = params;
  form_.mode = row ? bo::kUpdate : bo::kInsert;
  form_.word = ctx.pos.tabel_kode;
  // Must run before any widget is built. TampilanSearch() asks form_.stored(), and linesPage()
  // hands its page a copy of form_, so a later load would not reach that page.
  setDataku(row);

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(TampilanSearch());

  tabs_ = formTabBar(ctx, "produkMasukTabs");
  tabs_->addTab("* Informasi");
  tabs_->addTab("* Data " + title_);
  // Tabs and pages must be added in the same order, since the tab index selects the page directly.
  // For kredit, index 2 is this tab and the payment page added third below; the other kinds stop
  // at index 1.
  if (form_.add == bo::kKredit) tabs_->addTab("* Pembayaran " + title_);
  col->addWidget(tabs_);

  pages_ = new QStackedWidget;
  pages_->setObjectName("produkMasukPages");
  auto* info = columnScroll("informasiPage");
  auto* infoBody = new QWidget;
  infoBody->setObjectName("informasiBody");
  informasi_ = new QVBoxLayout(infoBody);
  informasi_->setContentsMargins(20, 14, 20, 20);
  informasi_->setSpacing(12);
  info->setWidget(infoBody);
  pages_->addWidget(info);
  pages_->addWidget(linesPage());
  if (form_.add == bo::kKredit) pages_->addWidget(new SetKreditPembayaran(ctx_, form_));
  col->addWidget(pages_, 1);
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
  InformasiAddProduk();
}

QWidget* ProdukMasukAdd::page(int index) const { return pages_->widget(index); }

void ProdukMasukAdd::setDataku(const std::optional<Json>& row) {
  guarded(ctx_, "setDataku", [&] { form_ = bo::setDataku(ctx_, form_.add, form_.params, row); });
}

// The remove button is requested only for a stored transaction that is neither a return nor a
// credit sale. A stored return, for example, gets none, so h.remove and delete_ can be null and
// the pointer is tested before connecting.
QWidget* ProdukMasukAdd::TampilanSearch() {
  const FormHeader h = formHeader(ctx_, "Tambah " + title_, "produkMasukTitle",
                                  form_.stored() && form_.add != bo::kReturn && form_.add != bo::kKredit,
                                  "* Nama Transaksi " + title_);
  back_ = h.back;
  save_ = h.save;
  delete_ = h.remove;
  kode_ = h.kode;
  nama_ = h.nama;
  if (h.remove) connect(h.remove, &QAbstractButton::clicked, this, &ProdukMasukAdd::onDelete);
  connect(h.back, &QAbstractButton::clicked, this, &ProdukMasukAdd::onBack);
  connect(h.save, &QAbstractButton::clicked, this, &ProdukMasukAdd::onSave);
  return h.area;
}

// Each of these pages takes the form by value and works on its own copy. Product stock-in,
// raw-material stock-in and stock-out share the last branch.
QWidget* ProdukMasukAdd::linesPage() {
  if (form_.add == bo::kReturn) return new ProdukMasukAddReturn(ctx_, form_);
  if (form_.add == bo::kKredit) return new ProdukMasukAddKredit(ctx_, form_);
  return new ProdukMasukAddProduk(ctx_, form_);
}

// Can be called repeatedly, because it clears the column before filling it. Slots 3 to 6 must
// already hold the values to show, as each field reads its slot once while it is built.
void ProdukMasukAdd::InformasiAddProduk() {
  clearLayout(informasi_);
  auto& fs = ctx_.formSlots;
  if (form_.add == bo::kAddProdukMasuk) {
    std::vector<forms::OptionChoice> suppliers;
    // A failed supplier query leaves the list empty, and the drop-down is still added, so the
    // other fields remain usable.
    guarded(ctx_, "pilihSuplier", [&] { suppliers = bo::pilihSuplier(ctx_, form_.word); });
    auto* supplier = new Spinner(ctx_, suppliers, qs(fs.getSpinnertxt(3)), "3", "* Pilih Suplier");
    supplier->setObjectName("pilihSuplier");
    informasi_->addWidget(supplier);
  }
  // Stock-out has no payment kind. With no supplier either, its tab holds just the date and the
  // status.
  if (form_.add != bo::kInventroy) {
    auto* payment = new SpinnerStandar(ctx_, optionChoices(QString(bo::kPilihJenisPembayaran) + "_!_TUNAI_!_NON TUNAI"),
                                       qs(fs.getSpinnertxt(4)), "4", "* Jenis Pembayaran");
    payment->setObjectName("jenisPembayaran");
    informasi_->addWidget(payment);
  }
  auto* date = new Datetime(ctx_, "date", qs(fs.getDateku(5)), "5", "* Tanggal", QDate(2024, 1, 1), std::nullopt);
  date->setObjectName("tanggal");
  informasi_->addWidget(date);
  auto* status = new SpinnerStandar(ctx_, optionChoices(statusOptions_), qs(fs.getSpinnertxt(6)), "6",
                                    "* Status Transaksi");
  status->setObjectName("statusTransaksi");
  informasi_->addWidget(status);
  informasi_->addStretch();
}

void ProdukMasukAdd::close() { Finish(this); }

void ProdukMasukAdd::onBack() {
  if (form_.stored()) {
    close();
    return;
  }
  // The lines of a new transaction were never sent: leaving deletes them, after a question.
  QPointer<ProdukMasukAdd> self(this);
  showAlertDialogProses(this, "Yakin Untuk Keluar Dari Halaman Ini ?, Data Akan Di Hapus", [self] {
    if (!self) return;
    // The question is closed before the delete runs. If the delete fails, deleted stays false and
    // the form remains open.
    popDialog(self);
    bool deleted = false;
    guarded(self->ctx_, "hapusTransaksiBaru", [&] { deleted = bo::hapusTransaksiBaru(self->ctx_, self->form_); });
    if (self && deleted) self->close();
  });
}

void ProdukMasukAdd::onSave() {
  QPointer<ProdukMasukAdd> self(this);
  askToSave(ctx_, this, "cekSimpanDataPembelian", [this] { return bo::cekSimpanDataPembelian(ctx_, form_); }, [self] {
    auto& ctx = self->ctx_;
    bo::SaveOutcome out;
    guarded(ctx, "SimpanDataPembelian", [&] { out = bo::SimpanDataPembelian(ctx, self->form_); });
    if (!self || !out.saved) return;  // the form stays as entered
    // The refresh has its own guard because the transaction is already saved by now: an error
    // while updating the list must not keep the form open. ListRefresh::row passes this
    // transaction's code to the list, and any other value runs the list's current search again.
    guarded(ctx, "transaction list", [&] {
      auto& list = ctx.transaksiProvider();
      if (out.refresh == bo::ListRefresh::row) list.setDataProdukWhere(ctx, bo::kodeOf(ctx));
      else list.onSearchTextChanged(ctx);
    });
    if (self) self->close();
  });
}

void ProdukMasukAdd::onDelete() {
  QPointer<ProdukMasukAdd> self(this);
  showAlertDialogProses(this, "Yakin Untuk Menghapus Data ?", [self] {
    if (!self) return;
    popDialog(self);
    auto& ctx = self->ctx_;
    bool deleted = false;
    guarded(ctx, "deleteDataTransaksi", [&] {
      // The refresh callback captures ctx and not the form, so it does not depend on this widget
      // still existing when it is called.
      deleted = sales::deleteDataTransaksi(ctx, self->form_.word, self->form_.add, self->form_.params, bo::kodeOf(ctx),
                                           [&ctx] { ctx.transaksiProvider().onSearchTextChanged(ctx); });
    });
    if (self && deleted) self->close();
  });
}

void ProdukMasukAdd::keyPressEvent(QKeyEvent* e) {
  // The back request: the same as the arrow.
  if (e->key() == Qt::Key_Escape) {
    onBack();
    // Accepting the event keeps Escape from travelling on to the parent widget, which could react
    // to it a second time.
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
