/*
 * Draws the checkout form from the form slots and the sale's state, and turns key presses into pay
 * steps. A drop-down choice is stored in its slot and queues a redraw, because it can change which
 * fields the form has. redraw works out the instalment, has build make a whole new column and puts
 * the focus back by name. Each widget in that column passes its events through eventFilter, so the
 * form's keys work wherever the focus is.
 */
#include "app/cashier/pos_checkout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/enter_clicks.h"
#include "app/common/guard.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/qris/qris_payment.h"
#include "common/context.h"
#include "sales/pay_steps.h"
#include "sales/simpan_data.h"
#include "sales/transaksi_tables.h"

namespace lumora::app {
namespace {

// Interest and month counts typed here are bounded, so their product stays a whole number of rupiah.
constexpr int kMaxCreditDigits = 9;

}  // namespace

SetPOSCheckOut::SetPOSCheckOut(SetPOSProvider& screen, QWidget* parent)
    : QWidget(parent), screen_(screen), ctx_(screen.context()) {
  setObjectName("setPOSCheckOut");
  keepsItsEnter(this);  // Enter is the next pay step, whichever key has the focus
  setFocusPolicy(Qt::StrongFocus);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setObjectName("checkoutScroll");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll_);
  // Has to run before the first redraw, which reads the slots and the sale's state to decide what
  // to show.
  guarded(ctx_, "setPOSCheckOut", [&] { sales::openCheckout(ctx_); });
  redraw();
}

void SetPOSCheckOut::redraw() {
  // Cleared first, so a redraw called directly also cancels a queued one: the timer's callback
  // then finds the flag false and does nothing.
  redrawQueued_ = false;
  // Where the keyboard was, so it stays on the same field in the form drawn anew.
  QWidget* focus = window() ? window()->focusWidget() : nullptr;
  QString focusName;
  if (focus && column_ && column_->isAncestorOf(focus)) {
    // The focused widget may lie inside a SetEditTex, so the search climbs its parents up to the
    // column. A field is remembered by label, such as "field:* Nama Transaksi"; other widgets by
    // object name, such as "jenisPembayaran".
    for (QWidget* w = focus; w && w != column_; w = w->parentWidget())
      if (auto* f = qobject_cast<SetEditTex*>(w)) {
        focusName = "field:" + f->label();
        break;
      }
    if (focusName.isEmpty()) focusName = focus->objectName();
  }
  guarded(ctx_, "setPOSCheckOut", [&] { sales::checkoutInstalment(ctx_); });
  build();
  if (focusName.isEmpty()) return;
  QWidget* target = nullptr;
  if (focusName.startsWith("field:")) {
    // mid(6) drops the six characters of "field:". If the new form no longer has that field,
    // target stays null and the focus is not set.
    if (SetEditTex* f = field(focusName.mid(6))) target = f->lineEdit();
  } else {
    target = column_->findChild<QWidget*>(focusName);
  }
  if (target) target->setFocus(Qt::OtherFocusReason);
}

void SetPOSCheckOut::redrawLater() {
  // Several requests before the event loop runs again share one redraw.
  if (redrawQueued_) return;
  redrawQueued_ = true;
  // The drop-down that asked is still on the stack: the form is drawn anew after it returns.
  QPointer<SetPOSCheckOut> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self && self->redrawQueued_) self->redraw();
  });
}

void SetPOSCheckOut::build() {
  auto& form = ctx_.formSlots;
  const auto& pos = ctx_.pos;
  if (column_) {
    column_->hide();
    column_->deleteLater();
  }
  column_ = new QWidget;
  column_->setObjectName("checkoutColumn");
  auto* col = new QVBoxLayout(column_);
  col->setContentsMargins(14, 10, 14, 10);
  col->setSpacing(6);

  // Returns the field so that callers can go on to limit its line edit.
  auto text = [&](const char* slot, const QString& label, const char* kind) {
    SetEditTex* f = EditTextOtomatis(ctx_, slot, label, false, "", kind);
    col->addWidget(f);
    return f;
  };
  auto choice = [&](const char* slot, const char* options, const char* prompt, const QString& title,
                    const QString& name) {
    // The slot and a guarded pointer are copied into the callback, since it runs long after build
    // has returned.
    const std::string key = slot;
    QPointer<SetPOSCheckOut> self(this);
    auto* spinner = new SpinnerStandar(ctx_, optionChoices(options), prompt, slot, title,
                                       [self, key](const forms::OptionChoice& c) {
                                         if (!self) return;
                                         self->ctx_.formSlots.setSpinnertxt(key, c.text);
                                         self->redrawLater();
                                       });
    spinner->comboBox()->setObjectName(name);
    col->addWidget(spinner);
  };

  text("10", "* Kode Transaksi", "text");
  text("11", "* Nama Transaksi", "text");
  choice("12", sales::kOpsiJenisPembayaran, sales::kPilihJenisPembayaran, "Jenis Pembayaran", "jenisPembayaran");
  // Reset on each draw, so qrisButton() gives null unless the payment kind is kNonTunai.
  qris_ = nullptr;
  if (form.getSpinnertxt(12) == sales::kNonTunai) {
    qris_ = new QPushButton("Pembayaran QRIS");
    qris_->setObjectName("pembayaranQris");
    qris_->setCursor(Qt::PointingHandCursor);
    qris_->setStyleSheet("QPushButton { background: #e53935; color: white; border: none; border-radius: 8px;"
                         " padding: 9px 16px; font-weight: bold; } QPushButton:focus { border: 2px solid #8e0000; }");
    connect(qris_, &QPushButton::clicked, this, &SetPOSCheckOut::pembayaranQris);
    col->addWidget(qris_);
    col->addSpacing(6);
  }
  choice("13", sales::kOpsiJenisTransaksi, sales::kPilihJenisTransaksi, "Jenis Transaksi", "jenisTransaksi");
  const std::string status = form.getSpinnertxt(13), kredit = form.getSpinnertxt(14);
  // Spinner slots and text slots are numbered separately: spinner 13 holds the status, while text
  // slot 13 holds the interest for kSekaliBayar or the month count for kPerbulan, whose interest
  // is in text slot 17. The credit kind in spinner 14 adds fields only while the status is
  // kKredit.
  if (status == sales::kKredit) {
    choice("14", sales::kOpsiJenisKredit, sales::kPilihJenisKredit, "Jenis Kredit", "jenisKredit");
    if (kredit == sales::kSekaliBayar) {
      text("13", "* Bunga Kredit", "number")->lineEdit()->setMaxLength(kMaxCreditDigits);
    } else if (kredit == sales::kPerbulan) {
      text("13", "* Jumlah Bulan", "number")->lineEdit()->setMaxLength(kMaxCreditDigits);
      // Nine digits at most in each factor keeps months times interest below 10^18, within the
      // roughly 9.2 x 10^18 that an int64_t can hold.
      text("17", "* Bunga Kredit Perbulan", "number")->lineEdit()->setMaxLength(kMaxCreditDigits);
      text("18", "* Total Pembayaran Setiap Bulan (Tekan Ctrl + = Di Keyboard)", "text");
    }
  }
  text("14", "* Total Uang Pembayaran", "text");
  // Shown only when VAT is switched on and its amount is above zero. ppn_ outlives the redraws, so
  // its text is refreshed here each time; the field is read-only.
  if (pos.ppn_amount > 0 && pos.ppn_on) {
    ppn_->setText(pos.ppn_text);
    auto* f = new SetEditTex(ctx_, ppn_, QString::fromStdString("* " + ctx_.akun.nama_ppn), false, "text", "ppn");
    f->lineEdit()->setReadOnly(true);
    col->addWidget(f);
  }
  text("15", "* Total Keseluruhan", "text");
  text("16", "* Total Kembalian", "text");
  col->addStretch(1);
  scroll_->setWidget(column_);
  // Keys pressed anywhere in the form reach the form's own keys first.
  for (QWidget* w : column_->findChildren<QWidget*>()) w->installEventFilter(this);
}

// Searches the current column only, so the pointer must not be kept across a redraw, which
// replaces the fields.
SetEditTex* SetPOSCheckOut::field(const QString& label) const {
  if (!column_) return nullptr;
  for (auto* f : column_->findChildren<SetEditTex*>())
    if (f->label() == label) return f;
  return nullptr;
}

QComboBox* SetPOSCheckOut::choice(const QString& slot) const {
  static const std::map<QString, QString> names = {
      {"12", "jenisPembayaran"}, {"13", "jenisTransaksi"}, {"14", "jenisKredit"}};
  auto it = names.find(slot);
  // Gives null for a slot outside the map, and for one whose drop-down is not drawn, such as "14"
  // when the status is not kKredit.
  return column_ && it != names.end() ? column_->findChild<QComboBox*>(it->second) : nullptr;
}

void SetPOSCheckOut::pembayaranQris() {
  // What the customer pays in all: the total with the VAT, as the total field shows it.
  int64_t amount = 0;
  // A failed total stops here; otherwise the initial 0 would go on as the amount to pay.
  if (!guarded(ctx_, "Pembayaran QRIS", [&] { amount = sales::grandTotal(ctx_); })) return;
  getQRIS(ctx_, this, std::to_string(amount));
}

void SetPOSCheckOut::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  takeKeyboard(this);
}

bool SetPOSCheckOut::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e))) return true;
  if (e->type() == QEvent::ShortcutOverride) {
    // A text field would take Ctrl+Backspace for itself; here it is the way back.
    auto* k = static_cast<QKeyEvent*>(e);
    // Accepting the override makes Qt deliver the combination as an ordinary key press, which then
    // comes through this filter and reaches handleKey.
    if (k->key() == Qt::Key_Backspace && k->modifiers() == Qt::ControlModifier) {
      e->accept();
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

bool SetPOSCheckOut::handleKey(QKeyEvent* e) {
  // The keypad flag is masked out so that Enter on the number pad counts as plain Enter.
  const auto mods = e->modifiers() & ~Qt::KeypadModifier;
  const int key = e->key();
  // Repeats from a held key are not acted on, so holding Enter runs a single pay step. Returning
  // false lets the event go on to its widget.
  if (e->isAutoRepeat()) return false;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
    // A drop-down whose list is open takes Enter as its choice.
    if (auto* combo = qobject_cast<QComboBox*>(focusWidget()); combo && combo->view()->isVisible()) return false;
    screen_.payStep();
    return true;
  }
  if (key == Qt::Key_Backspace && mods == Qt::ControlModifier) {
    screen_.backStep();
    return true;
  }
  // Shift is accepted too, because some keyboard layouts need it to type "=". The redraw is what
  // works out the monthly instalment again.
  if (key == Qt::Key_Equal && (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
    redraw();
    return true;
  }
  return false;
}

}  // namespace lumora::app
