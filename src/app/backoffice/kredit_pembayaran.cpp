/*
 * Shows the monthly schedule of a credit sale and opens a sheet in which one month's payment is
 * saved or deleted. setDataKredit reads the schedule and rebuilds the whole content as an error, a
 * notice or the month rows with their total. It runs at construction, on every show event and
 * after each successful save or delete, so the list follows what is stored. editProduct puts the
 * tapped month into text slots 17 and 18 before it builds the fields on them, and the sheet's
 * buttons reload the list before closing the sheet.
 */
#include "app/backoffice/kredit_pembayaran.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/html.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/forms/datetime.h"
#include "app/forms/icons.h"
#include "app/forms/set_edit_tex.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {
namespace {

namespace bo = backoffice;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// One month: the calendar in a circle, title and subtitle, the amount on the right.
QWidget* monthRow(Context& ctx, const bo::Angsuran& m) {
  const auto& s = ctx.setting_size;
  auto* card = new Card(12, Qt::white, true);
  card->setPadding({12, 10, 14, 10});
  auto* h = new QHBoxLayout;
  // layout() answers a plain QLayout, which has no addLayout, hence the cast; it relies on Card
  // using a box layout.
  static_cast<QBoxLayout*>(card->layout())->addLayout(h);
  auto* icon = new QLabel;
  icon->setFixedSize(40, 40);
  icon->setAlignment(Qt::AlignCenter);
  icon->setStyleSheet("background: #e8f1fd; border-radius: 20px;");
  icon->setPixmap(formIcon(FormIcon::calendar, themeColor(ctx), 22).pixmap(22, 22));
  h->addWidget(icon);
  h->addSpacing(10);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(boldLabel(qs(m.title), QColor(0x37, 0x41, 0x51), std::max(12.0, s.font_besar), "rowTitle", true));
  if (!m.subtitle.empty())
    texts->addWidget(boldLabel(qs(m.subtitle), QColor(0x6b, 0x72, 0x80), std::max(11.0, s.font_kecil), "rowSubtitle", true));
  h->addLayout(texts, 1);
  // A paid month shows its amount in blue, an unpaid one in red.
  h->addWidget(boldLabel(rupiahText(static_cast<double>(m.amount)), m.paid ? QColor(0x29, 0x79, 0xff) : QColor(0xd3, 0x2f, 0x2f),
                         std::max(12.0, s.font_besar), "rowAmount", false));
  return card;
}

}  // namespace

// The form is moved into form_, so unlike the context, which is kept by reference, it need not
// outlive the constructor call.
SetKreditPembayaran::SetKreditPembayaran(Context& ctx, bo::StockForm form, QWidget* parent)
    : QWidget(parent), ctx_(ctx), form_(std::move(form)) {
  setObjectName("setKreditPembayaran");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#setKreditPembayaran { background: #f2f4f7; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  area_ = columnScroll("kreditPembayaranScroll");
  area_->setStyleSheet("QScrollArea { background: transparent; }");
  col->addWidget(area_);
  setDataKredit();
}

void SetKreditPembayaran::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Shown again after the other tabs' saves: what they changed shows.
  setDataKredit();
}

void SetKreditPembayaran::setDataKredit() {
  // These pointers lead into the content that is about to be replaced. Whichever of them the new
  // content does not set stays empty or null, so after a failed read there are no rows, no total
  // and no notice.
  rows_.clear();
  total_ = nullptr;
  notice_ = nullptr;
  auto* content = new QWidget;
  content->setObjectName("kreditPembayaranContent");
  content->setStyleSheet("#kreditPembayaranContent { background: #f2f4f7; }");
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(14, 16, 14, 20);
  col->setSpacing(10);
  bo::Jadwal jadwal;
  if (!guarded(ctx_, "setDataKredit", [&] { jadwal = bo::setDataKredit(ctx_, form_); })) {
    col->addWidget(ErrorLoad(this), 1);
  } else if (!jadwal.withTenor) {
    notice_ = setHtmlKlik(
        "<table><tr><td><b>Pembayaran Transaksi Bulanan Tidak Di Tambahkan Dalam Transaksi Ini.</b></td></tr>"
        "<tr><td><b><font color=\"#0256b1\">Silahkan Anda Lunasi Pembayaran Di Halaman Informasi Apabila Transaksi "
        "Ini Sudah Di Bayarakan</font></b></td></tr></table>",
        "", [] {});
    notice_->setObjectName("kreditTanpaTenor");
    col->addWidget(notice_);
  } else {
    for (const auto& m : jadwal.months) {
      QPointer<SetKreditPembayaran> self(this);
      // The month is captured by value, since m refers into jadwal, which is gone when this method
      // returns, long before a tap.
      auto* entry = new TapArea([self, m] {
        if (self) self->editProduct(m);
      });
      // The count is taken before the row is added, so the names start at pembayaranRow_0.
      entry->setObjectName("pembayaranRow_" + QString::number(rows_.size()));
      auto* inner = new QVBoxLayout(entry);
      inner->setContentsMargins(2, 2, 2, 2);
      inner->addWidget(monthRow(ctx_, m));
      col->addWidget(entry);
      rows_.push_back(entry);
    }
    // The sum comes from the schedule as read and is not added up from the rows.
    total_ = new QLabel("Total Di Bayarkan= " + rupiahText(static_cast<double>(jadwal.paidSum)));
    total_->setObjectName("totalDibayarkan");
    total_->setAlignment(Qt::AlignCenter);
    total_->setFont(sizedFont(std::max(11.0, ctx_.setting_size.font_kecil), true));
    total_->setStyleSheet("color: #2979ff;");
    col->addWidget(total_);
  }
  col->addStretch();
  replaceScrollContent(area_, content);
}

// Answers null, with no sheet, when the status cannot be read or is not "Kredit". The status is
// read at the tap, so a change made since the list was drawn counts.
QWidget* SetKreditPembayaran::editProduct(const bo::Angsuran& month) {
  std::string status;
  if (!guarded(ctx_, "storedStatus", [&] { status = bo::storedStatus(ctx_, form_); })) return nullptr;
  // Only an open credit sale takes payments.
  if (status != "Kredit") return nullptr;
  auto& fs = ctx_.formSlots;
  fs.setEdit(17)->setText(month.title);
  fs.setEdit(18)->setText(std::to_string(month.amount));
  // The same flag makes the line editor's fields read-only; the name and amount here stay as the
  // schedule gives them.
  for (int flag : {17, 18, 19}) fs.setHiddenEdit(flag, true);

  auto* bar = new SheetBar(ctx_, "Pembayaran Kredit");
  QAbstractButton* remove = nullptr;
  // Only a month that already has a transaction id has something to delete. For the others remove
  // stays null, which is tested again before its handler is connected.
  if (!month.idTransaksi.empty()) {
    remove = new BarButton(BarButton::Icon::remove, "Hapus Data", Qt::white);
    remove->setObjectName("hapusPembayaran");
    bar->actions()->addWidget(remove);
  }
  auto* save = new BarButton(BarButton::Icon::check, "Simpan Data", Qt::white);
  save->setObjectName("simpanPembayaran");
  bar->actions()->addWidget(save);
  auto* body = new QWidget;
  body->setObjectName("EditPembayaranProduk");
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(16, 12, 16, 16);
  col->setSpacing(8);
  auto* nama = new SetEditTex(ctx_, fs.setEdit(17), "Kode Produk / Nama Produk", false, "varchar", "17");
  nama->setObjectName("editField_17");
  nama->setNameShownOnce();
  auto* amount = new SetEditTex(ctx_, fs.setEdit(18), "Total Harga", false, "number", "18");
  amount->setObjectName("editField_18");
  amount->setNameShownOnce();
  // Slot 19 is not filled here, unlike 17 and 18: the field starts from whatever getDateku answers
  // for it.
  auto* date = new Datetime(ctx_, "date", qs(fs.getDateku(19)), "19", "Tanggal", QDate(2024, 1, 1), std::nullopt);
  date->setObjectName("tanggalPembayaran");
  col->addWidget(nama);
  col->addWidget(amount);
  col->addWidget(date);
  col->addStretch();
  QWidget* sheet = openBackofficeSheet(this, "pembayaranKreditSheet", 0.6, bar, columnScroll("pembayaranScroll", body));
  if (!sheet) return nullptr;
  QPointer<SetKreditPembayaran> self(this);
  QPointer<QWidget> held(sheet);
  connect(save, &QAbstractButton::clicked, this, [self, held, month] {
    if (!self) return;
    auto& ctx = self->ctx_;
    std::optional<std::string> refusal;
    // The wait display has to close on both ways out. On an exception it is closed here and the
    // exception thrown on, so that guarded still sees the failure and written becomes false.
    bool written = guarded(ctx, "EditPembayaranKredit", [&] {
      ctx.ui().showWait();
      try {
        refusal = bo::EditPembayaranKredit(ctx, self->form_, month.idTransaksi, month.title);
      } catch (...) {
        ctx.ui().closeWait();
        throw;
      }
      ctx.ui().closeWait();
    });
    // There are two ways not to save: a call that threw ends here, and one that was refused shows
    // its message below. The sheet stays open in both.
    if (!self || !written) return;
    if (refusal) {
      ctx.ui().toast(*refusal);
      return;
    }
    self->setDataKredit();
    if (held) Finish(held);
  });
  if (remove)
    connect(remove, &QAbstractButton::clicked, this, [self, held, month] {
      if (!self) return;
      // Nothing is deleted until the question is confirmed. self and held are captured again
      // because the answer comes later, when the tab or the sheet may be gone.
      showAlertDialogProses(self, "Yakin Untuk Menghapus Data ?", [self, held, month] {
        if (!self) return;
        // The question is closed before the delete runs, so if the delete fails the user is back
        // at the open sheet with the list unchanged.
        popDialog(self);
        auto& ctx = self->ctx_;
        if (!guarded(ctx, "HapusPembayaranKredit", [&] { bo::HapusPembayaranKredit(ctx, self->form_, month.idTransaksi); }))
          return;
        if (!self) return;
        self->setDataKredit();
        if (held) Finish(held);
      });
    });
  save->setFocus();
  return sheet;
}

}  // namespace lumora::app
