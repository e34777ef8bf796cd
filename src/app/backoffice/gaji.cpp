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
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
}

QString Gaji::judul() const { return qs(gaji_.judul); }
QString Gaji::title() const { return "Tambah " + judul(); }
QWidget* Gaji::page(int index) const { return pages_->widget(index); }

QWidget* Gaji::TampilanSearch() {
  auto* area = new FormHeaderArea(themeColor(ctx_));
  area->setObjectName("tampilanSearch");
  auto* col = new QVBoxLayout(area);
  col->setContentsMargins(10, 8, 12, 14);
  col->setSpacing(6);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  auto* back = new BarButton(BarButton::Icon::back, "Back", Qt::white);
  back->setObjectName("back");
  back_ = back;
  row->addWidget(back);
  auto* title = new QLabel(this->title());
  title->setObjectName("gajiTitle");
  title->setTextFormat(Qt::PlainText);
  title->setFont(sizedFont(ctx_.setting_size.font_besar, true));
  title->setStyleSheet("color: white; background: transparent;");
  row->addWidget(title, 1);
  if (gaji_.form.stored()) {
    auto* remove = new BarButton(BarButton::Icon::remove, "Hapus Data", Qt::white);
    remove->setObjectName("hapusData");
    delete_ = remove;
    row->addWidget(remove);
    connect(remove, &QAbstractButton::clicked, this, &Gaji::onDelete);
  }
  auto* save = new BarButton(BarButton::Icon::check, "Simpan Data", Qt::white);
  save->setObjectName("simpanData");
  save_ = save;
  row->addWidget(save);
  col->addLayout(row);
  connect(back, &QAbstractButton::clicked, this, &Gaji::onBack);
  connect(save, &QAbstractButton::clicked, this, &Gaji::onSave);

  auto* fields = new QWidget;
  fields->setObjectName("headerFields");
  fields->setAttribute(Qt::WA_StyledBackground);
  fields->setStyleSheet("#headerFields { background: white; border-radius: 12px; }");
  auto* h = new QHBoxLayout(fields);
  h->setContentsMargins(10, 8, 10, 8);
  h->setSpacing(10);
  kode_ = new SetEditTex(ctx_, ctx_.formSlots.setEdit(1), "* Kode Transaksi", false, "varchar", "1");
  kode_->setObjectName("kodeTransaksi");
  nama_ = new SetEditTex(ctx_, ctx_.formSlots.setEdit(2), "* Nama Transaksi", false, "varchar", "2");
  nama_->setObjectName("namaTransaksi");
  if (nama_->lineEdit()) nama_->lineEdit()->setMaxLength(100);
  kode_->setNameShownOnce();
  nama_->setNameShownOnce();
  h->addWidget(kode_, 1);
  h->addWidget(nama_, 1);
  col->addWidget(fields);
  return area;
}

QWidget* Gaji::InformasiAddGaji() {
  auto* scroll = columnScroll("informasiPage");
  auto* body = new QWidget;
  body->setObjectName("informasiBody");
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(20, 14, 20, 20);
  col->setSpacing(12);
  auto& fs = ctx_.formSlots;
  auto* payment = new SpinnerStandar(ctx_, optionChoices(QString(bo::kPilihJenisPembayaran) + "_!_TUNAI_!_NON TUNAI"),
                                     qs(fs.getSpinnertxt(4)), "4", "* Jenis Pembayaran");
  payment->setObjectName("jenisPembayaran");
  col->addWidget(payment);
  std::optional<QDate> last;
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
    if (self && deleted) Finish(self);
  });
}

void Gaji::onSave() {
  std::optional<std::string> refusal;
  if (!guarded(ctx_, "cekSimpanDataGaji", [&] { refusal = bo::cekSimpanDataGaji(ctx_, gaji_); })) return;
  if (refusal) {
    ctx_.ui().toast(*refusal);
    return;
  }
  QPointer<Gaji> self(this);
  showAlertDialogProses(this, "Yakin Untuk Menyimpan Data ?", [self] {
    if (!self) return;
    popDialog(self);
    bool saved = false;
    guarded(self->ctx_, "SimpanDataGaji", [&] { saved = bo::SimpanDataGaji(self->ctx_, self->gaji_); });
    if (!self || !saved) return;  // the form stays as entered
    self->refreshList(!self->gaji_.form.stored());
    if (self) Finish(self);
  });
}

void Gaji::onDelete() {
  QPointer<Gaji> self(this);
  showAlertDialogProses(this, "Yakin Untuk Menghapus Data ?", [self] {
    if (!self) return;
    popDialog(self);
    auto& ctx = self->ctx_;
    const bool listed = self->gaji_.form.add == bo::kKomisi;
    bool deleted = false;
    guarded(ctx, "deleteDataTransaksi", [&] {
      deleted = sales::deleteDataTransaksi(ctx, self->gaji_.form.word, listed ? self->gaji_.form.add : std::string(),
                                           self->gaji_.form.params, bo::kodeOf(ctx),
                                           [&ctx] { ctx.transaksiProvider().onSearchTextChanged(ctx); });
    });
    if (self && deleted) Finish(self);
  });
}

void Gaji::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    onBack();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
