/*
 * Builds the left pane of the cashier screen: a bar with title and tools, a body holding the page
 * at pos.left_page, and a total bar with the pay button. refresh() brings all of it in line with
 * the shared pos state, while a cart listener calls updateTotal() for changes in between. The cart
 * list and the receipt preview are kept and shown again; other pages are deleted once left. Menu
 * choices switch the page or open a dialog. The amount dialogs pass what was typed through
 * numbered form slots to a sales function and then have the cart read again.
 */
#include "app/cashier/tampilan_kiri.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/cashier/pos_icons.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/after_frame.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/common/sheetless_button.h"
#include "app/common/theme.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/printing/cart_print.h"
#include "app/printing/preview_nota.h"
#include "app/printing/printer_bluetoth.h"
#include "app/printing/receipt_dialogs.h"
#include "app/qris/qris_payment.h"
#include "common/business.h"
#include "common/context.h"
#include "common/money.h"
#include "sales/adjustments.h"
#include "sales/cart_support.h"
#include "sales/cashier_support.h"
#include "sales/drafts.h"
#include "sales/pay_steps.h"
#include "sales/simpan_data.h"
#include "sales/transaksi_tables.h"

namespace lumora::app {
namespace {

// Page numbers index childrenAtas. On the pages listed here refresh() hides the whole total bar,
// pay button included.
bool hidesTotalBar(int page) { return page == 2 || page == 3 || page == 5 || page == 7 || page == 8 || page == 9; }

// Whether text is wider than room in the font. Its characters' own advances, summed, decide unless
// they come within a line's height of the room, where kerning could tip it: only then is the text
// shaped and measured (a tap's new total rarely is).
bool widerThan(const QFont& font, const QString& text, int room) {
  // Example with a line height of 20 and a room of 200: a sum of 170 fits (190 <= 200), a sum of
  // 230 does not (210 > 200), and a sum of 205 lies between the two and is measured exactly.
  const QFontMetricsF fm(font);
  qreal sum = 0;
  for (QChar c : text) sum += fm.horizontalAdvance(c);
  const qreal slack = fm.height();
  if (sum + slack <= room) return false;
  if (sum - slack > room) return true;
  return QFontMetrics(font).horizontalAdvance(text) > room;
}

}  // namespace

TampilanKiri::TampilanKiri(SetPOSProvider& screen, double barHeight, QWidget* parent)
    : QWidget(parent), screen_(screen), ctx_(screen.context()), barHeight_(barHeight) {
  setObjectName("tampilanKiri");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  const QColor theme = themeColor(ctx_);
  const int icon = std::max(22, static_cast<int>(ctx_.setting_size.ikon + 4));
  appBar_ = new RoundedBar(theme, 15, 0, 0, 0);
  appBar_->setObjectName("cartAppBar");
  appBar_->setFixedHeight(static_cast<int>(barHeight));
  auto* bar = new QHBoxLayout(appBar_);
  bar->setContentsMargins(8, 0, 8, 0);
  bar->setSpacing(2);
  back_ = posIconButton(PosIcon::back, Qt::white, icon, "Kembali", "posBack");
  bar->addWidget(back_);
  title_ = boldLabel("", Qt::white, std::max(14.0, ctx_.setting_size.font_judul), "posTitle");
  // Ignored lets the layout make the label narrower than its text; otherwise a long title would
  // push the tool buttons aside or widen the pane. The text is cut to the width it gets.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(title_, 1);
  print_ = posIconButton(PosIcon::print, Qt::white, icon, "Cetak Print", "posCetakPrint");
  barcode_ = posIconButton(PosIcon::barcode, Qt::white, icon, "Barcode Produk", "posBarcodeProduk");
  draft_ = posIconButton(PosIcon::save, Qt::white, icon, "Simpan Draft", "posSimpanDraft");
  list_ = posIconButton(PosIcon::menu, Qt::white, icon, "List Menu", "posListMenu");
  // Shown and hidden together as the page changes: Qt asks the X server where the pointer is at each
  // widget shown under it, so one holder costs one such round trip instead of four.
  tools_ = new QWidget;
  tools_->setObjectName("posTools");
  auto* tools = new QHBoxLayout(tools_);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->setSpacing(bar->spacing());
  for (auto* b : {print_, barcode_, draft_, list_}) tools->addWidget(b);
  bar->addWidget(tools_);
  col->addWidget(appBar_);

  body_ = new QWidget;
  body_->setObjectName("cartBody");
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  col->addWidget(body_, 1);

  totalBar_ = new RoundedBar(theme, 0, 0, 0, 15);
  totalBar_->setObjectName("totalBar");
  totalBar_->setFixedHeight(static_cast<int>(barHeight));
  auto* totalRow = new QHBoxLayout(totalBar_);
  totalRow->setContentsMargins(16, 3, 20, 3);
  total_ = boldLabel("", Qt::white, std::max(15.0, ctx_.setting_size.font_total), "posTotal");
  // As with the title, a long amount must not claim width from the pay button; fitTotal() adapts
  // the text to the room instead.
  total_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  paintOwnGround(total_, theme);
  // The full size is remembered because fitTotal() may shrink the label's font and needs a fixed
  // starting point for each new amount.
  totalPx_ = total_->font().pixelSize();
  // Lets eventFilter() refit the total when the layout gives the label another size.
  total_->installEventFilter(this);
  // The total changes with every tap: held apart, its new text lays out nothing around it.
  totalRow->addWidget(new StillHolder(total_), 1);
  // Painted as its sheet below says: each press and release repaints it at once.
  pay_ = new SheetlessButton({}, {.ground = Qt::white,
                                  .hover = Qt::white,
                                  .pressed = QColor(0xe8, 0xec, 0xf2),
                                  .text = Qt::black,
                                  .border = Qt::transparent,
                                  .focusBorder = QColor(0x0b, 0x1f, 0x33),
                                  .borderWidth = 2,
                                  .radius = 18});
  pay_->setObjectName("posBayar");
  pay_->setCursor(Qt::PointingHandCursor);
  pay_->setFont(sizedFont(std::max(14.0, ctx_.setting_size.font_judul), true));
  pay_->setMinimumHeight(static_cast<int>(barHeight) - 18);
  pay_->setStyleSheet("QPushButton { background: white; color: black; border: 2px solid transparent; border-radius: 18px;"
                      " padding: 2px 16px; } QPushButton:focus { border-color: #0b1f33; }"
                      " QPushButton:pressed { background: #e8ecf2; }");
  totalRow->addWidget(pay_, 0, Qt::AlignVCenter);
  col->addWidget(totalBar_);

  connect(back_, &QToolButton::clicked, this, [this] { screen_.backStep(); });
  connect(pay_, &QPushButton::clicked, this, [this] { screen_.payStep(); });
  connect(print_, &QToolButton::clicked, this, &TampilanKiri::cetakPrint);
  connect(barcode_, &QToolButton::clicked, this, &TampilanKiri::barcodeProduk);
  connect(draft_, &QToolButton::clicked, this, &TampilanKiri::simpanDraft);
  connect(list_, &QToolButton::clicked, this, &TampilanKiri::openListMenu);
  listener_ = screen_.cart().addListener([this] { updateTotal(); });
}

// The cart holder belongs to the screen and the listener captures this, so it must not stay
// registered after the pane is gone.
TampilanKiri::~TampilanKiri() { screen_.cart().removeListener(listener_); }

void TampilanKiri::refresh() {
  auto& pos = ctx_.pos;
  const std::string& word = pos.tabel_kode;
  // There is something to go back to when a table, patient or rental is open, when a page past the
  // first is shown, or when the screen was pushed without a home page.
  back_->setVisible(pos.meja_open || pos.pasien_open || pos.rental_open || pos.left_page > 0 ||
                    screen_.pushedWithoutHome());
  const QString title = QString::fromStdString(ctx_.akun.nama_jenis_usaha + " " + pos.draft_kode);
  // The label's own text may be cut, so the whole title is kept as a property; updateTotal() cuts
  // from that again when the width changes.
  title_->setProperty("fullTitle", title);
  title_->setToolTip(title);
  // The width can still be tiny before the first layout; the floor of 40 px keeps some of the
  // title until updateTotal() cuts it to the real room.
  title_->setText(title_->fontMetrics().elidedText(title, Qt::ElideRight, std::max(40, title_->width())));
  const bool cartPage = pos.left_page == 0;
  // These two depend on the kind of business and on an open draft, while the holder below hides
  // all four buttons at once off the cart page.
  barcode_->setVisible(word != "jasa" && word != "rental");
  draft_->setVisible(pos.draft_kode.empty() && word != "rental");
  tools_->setVisible(cartPage);

  const int count = static_cast<int>(screen_.childrenAtas.size());
  // Corrected in the shared state, before the index is used to pick a builder and to decide on the
  // total bar.
  if (pos.left_page < 0 || pos.left_page >= count) pos.left_page = 0;
  // A page drawn again in its place keeps its state (what was typed on the keypad, the checkout's
  // sale code); a page switched to starts afresh.
  if (!page_ || pageIndex_ != pos.left_page) {
    if (page_) {
      page_->hide();
      // The cart list follows the cart by itself: it waits for the next sale instead of going; the
      // receipt page waits for the next sale's receipt.
      if (pageIndex_ == 0) cartList_ = page_;
      else if (page_ != preview_) deleteAfterFrame(page_);
    }
    // The kept list is still in the body's layout, so showing it is enough. It is scrolled back to
    // the top so that it does not open where the cashier last left it.
    if (pos.left_page == 0 && cartList_) {
      page_ = cartList_;
      if (auto* scroll = page_->findChild<QScrollArea*>()) scroll->verticalScrollBar()->setValue(0);
      page_->show();
    } else if (pos.left_page == sales::kPagePreviewNota && preview_) {
      page_ = preview_;
      // The kept preview still shows what it was last built from, so it is rebuilt before it
      // appears.
      preview_->rebuild();
      if (auto* scroll = page_->findChild<QScrollArea*>()) scroll->verticalScrollBar()->setValue(0);
      page_->show();
    } else {
      // childrenAtas holds builders: a new widget is made here and body_ owns it once it is in the
      // layout.
      page_ = screen_.childrenAtas[pos.left_page]();
      body_->layout()->addWidget(page_);
      if (pos.left_page == 0) cartList_ = page_;
      // The cast gives null if the builder returned some other widget; the page is then treated
      // like an ordinary one, deleted when left and built anew next time.
      if (pos.left_page == sales::kPagePreviewNota) preview_ = qobject_cast<PreviewNota*>(page_);
    }
    // Recorded only after the swap, because the branch above needs the old index to know which
    // page is being put away.
    pageIndex_ = pos.left_page;
    // Tab goes from the pane's buttons into its page, not past the whole catalogue first.
    if (page_->focusPolicy() != Qt::NoFocus) QWidget::setTabOrder(list_, page_);
  }
  totalBar_->setVisible(!hidesTotalBar(pos.left_page));
  updateTotal();
}

bool TampilanKiri::eventFilter(QObject* o, QEvent* e) {
  // Only watches: the event goes on to the base class, so the label still handles its own resize.
  if (o == total_ && e->type() == QEvent::Resize) fitTotal();
  return QWidget::eventFilter(o, e);
}

void TampilanKiri::fitTotal() {
  const int room = total_->width();
  // A tap that leaves the total as it was (or a resize that keeps its room) measures nothing again.
  const Fitted at{ctx_.pos.total, room, total_->height(), totalPx_};
  if (at == fitted_) return;
  fitted_ = at;
  const QString amount = rupiahText(static_cast<double>(ctx_.pos.total));
  QFont f = total_->font();
  // Starts from the full size each time, so a short total gets its large type back after a long
  // one had shrunk it.
  f.setPixelSize(totalPx_);
  const QString oneLine = "Total :  " + amount;
  // Without any width yet, as before the first layout, the one-line form is set unmeasured; the
  // resize that follows calls this again.
  if (room <= 0 || !widerThan(f, oneLine, room)) {
    if (total_->font() != f) total_->setFont(f);
    total_->setText(oneLine);
    return;
  }
  int px = totalPx_;
  const int lines = std::max(1, total_->height());
  // Shrinks a pixel at a time until the amount fits the width and two lines fit the height: in a
  // label 42 px high, a font with 28 px lines (56 in all) is reduced until its lines are at most
  // 21 px. It stops at 9 px even if the text is still too large, which also guarantees an end.
  while (px > 9 && (widerThan(f, amount, room) || 2 * QFontMetrics(f).height() > lines)) {
    f.setPixelSize(--px);
  }
  if (total_->font() != f) total_->setFont(f);
  total_->setText("Total :\n" + amount);
}

void TampilanKiri::updateTotal() {
  fitTotal();
  const QString pay = QString::fromStdString(ctx_.pos.pay_label);
  // Compared first, since this runs at every cart change and the pay label is often the same;
  // setting it again would cost a needless layout and repaint.
  if (pay_->text() != pay) pay_->setText(pay);
  // Elided again only when the title or its room changed.
  const Elided at{title_->property("fullTitle").toString(), title_->width(), title_->font()};
  // Skipped before refresh() has stored a title and while the label has no width, as there is
  // nothing to cut or no room to cut it to.
  if (!at.title.isEmpty() && at.room > 0 && !(at == elided_)) {
    elided_ = at;
    title_->setText(title_->fontMetrics().elidedText(at.title, Qt::ElideRight, at.room));
  }
}

// The keys are those chooseMenu() tests for, so a new entry needs a branch there. Group 4, for
// example, gets hapusall, potongan, promo, potongan_bpjs, member, draft and bill, in that order.
QList<PosMenuEntry> TampilanKiri::listMenu() const {
  const int group = setStatusCode(ctx_.pos.tabel_kode);
  auto entry = [](PosIcon icon, const char* text, const char* key) {
    return PosMenuEntry{static_cast<int>(icon), text, key};
  };
  QList<PosMenuEntry> out{entry(PosIcon::remove, "Hapus Semua Belanjaan", "hapusall"),
                          entry(PosIcon::moneyOff, "Potongan Harga Keseluruhan", "potongan")};
  if (group == 5) out.append(entry(PosIcon::dollar, "Total Deposit", "deposit"));
  out.append(entry(PosIcon::percent, "Paket Promo", "promo"));
  if (group == 1 || group == 2) out.append(entry(PosIcon::truck, "Biaya Pengiriman", "pengiriman"));
  if (group == 4) out.append(entry(PosIcon::bookmark, "Potongan BPJS/KIS", "potongan_bpjs"));
  out.append(entry(PosIcon::person, "Member", "member"));
  if (group == 5) out.append(entry(PosIcon::folderOpen, "Cek Status Rental", "cekstatus"));
  if (group <= 4) out.append(entry(PosIcon::cloudDownload, "Draft Penjualan", "draft"));
  out.append(entry(PosIcon::print, "Cetak Bill Transaksi", "bill"));
  return out;
}

void TampilanKiri::openListMenu() {
  menu_ = popupMenu(list_, "listMenu", listMenu(), [this](const QString& key) { chooseMenu(key); });
}

void TampilanKiri::chooseMenu(const QString& key) {
  guarded(ctx_, "List Menu", [&] {
    auto left = screen_.leftSwitch();
    if (key == "hapusall") {
      // The answer comes after chooseMenu() has returned, when the pane may already be destroyed;
      // the guarded pointer is then null and the tap does nothing.
      QPointer<TampilanKiri> self(this);
      showAlertDialogProses(this, "Yakin Untuk Hapus Semua Produk Keranjang ?, Data Akan Di Hapus", [self] {
        if (!self) return;
        popDialog(self);
        guarded(self->ctx_, "hapusall", [&] { self->screen_.cart().deleteAlldataKeranjangProvider(self->ctx_); });
      });
    } else if (key == "potongan") {
      specialDialog("Masukkan Potongan Harga Keseluruhan", "Potongan Harga Keseluruhan", "17", "id_produk",
                    sales::kIdPotonganKeseluruhan, &sales::setSimpanDataPotonganKeseluruhan, "potonganDialog");
    } else if (key == "potongan_bpjs") {
      specialDialog("Masukkan Potongan Harga BPJS/KIS", "Potongan Harga BPJS/KIS", "18", "id_jasa",
                    sales::kIdPotonganBpjs, &sales::setSimpanDataPotonganBPJS, "potonganBpjsDialog");
    } else if (key == "deposit") {
      depositDialog();
    } else if (key == "member") {
      left(3);
    } else if (key == "draft") {
      left(5);
    } else if (key == "bill") {
      left(7);
    } else if (key == "promo") {
      left(8);
    } else if (key == "pengiriman") {
      left(9);
    } else if (key == "cekstatus") {
      // The slots are reset and the status set to "Draft" before the rental data is loaded, and
      // the load comes before the switch, so page 10 does not open on the previous choice.
      ctx_.formSlots.setResetdata();
      ctx_.pos.rental_status = "Draft";
      ctx_.statusRentalProvider().ongetData(ctx_);
      left(10);
    }
  });
}

// Shared by both price cuts. The column and marker find the cart line that holds the cut, the slot
// carries the typed amount, and save receives only the context, so it has to read the amount from
// there.
void TampilanKiri::specialDialog(const QString& title, const QString& label, const QString& slot, const char* column,
                                 int64_t marker, void (*save)(Context&), const QString& objectName) {
  const auto line = sales::cartLineWith(ctx_, column, marker);
  // A cut is kept in the cart as a negative total but typed as a positive number: a line with
  // -5000 fills the field with 5000.
  if (!line.empty()) ctx_.formSlots.setEdit(slot.toStdString())->setText(std::to_string(-sales::asInt(line["total"])));
  auto* body = new QWidget;
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel;
  icon->setPixmap(QPixmap::fromImage(
      posImage(slot == "17" ? PosIcon::moneyOff : PosIcon::money, QColor(0x55, 0x55, 0x55), 26)));
  row->addWidget(icon);
  auto* amount = EditTextOtomatis(ctx_, slot, label, false, "", "number");
  amount->setAmountDigits(kAmountDigits);
  row->addWidget(amount, 1);
  QPointer<TampilanKiri> self(this);
  QWidget* card = nullptr;
  // save is a plain function pointer and is copied into the action, so it is still valid when the
  // button is tapped after this method has returned.
  card = openCartDialog(this, title, body, "Tambahkan", objectName, [self, save] {
    if (!self) return;
    guarded(self->ctx_, "Tambahkan", [&] {
      save(self->ctx_);
      self->screen_.cart().setDataKeranjang(self->ctx_);
    });
    // Closes also after a refusal: its message says why.
    popDialog(self);
  });
  (void)card;
}

void TampilanKiri::depositDialog() {
  auto& formSlots = ctx_.formSlots;
  const auto line = sales::cartLineWith(ctx_, "id_jasa", sales::kIdDeposit);
  if (!line.empty()) {
    // A deposit is shown with the sign it is stored with, unlike the cuts in specialDialog(). Its
    // payment kind is restored too, so an existing deposit opens as it was saved.
    formSlots.setEdit(18)->setText(std::to_string(sales::asInt(line["total"])));
    formSlots.setSpinnertxt(19, sales::asText(sales::field(line, "jenis_pembayaran")));
  } else {
    // A new deposit starts as cash, so a kind left in slot 19 by earlier use does not carry over.
    formSlots.setSpinnertxt(19, sales::kTunai);
  }
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  // A quarter of the window but at least 320 px: a window of 1600 gives 400, one of 1000 would
  // give 250 and gets 320.
  const int quarter = std::max(320, window()->width() / 4);
  auto* amount = EditTextOtomatis(ctx_, "18", "* Total Deposit", false, "", "number");
  amount->setAmountDigits(kAmountDigits);
  amount->setFixedWidth(quarter);
  col->addWidget(amount);
  auto* kind = new SpinnerStandar(ctx_, optionChoices(QString("%1_!_%2").arg(sales::kTunai, sales::kNonTunai)),
                                  sales::kTunai, "19", "Jenis Pembayaran");
  kind->comboBox()->setObjectName("jenisPembayaran");
  kind->setFixedWidth(quarter);
  col->addWidget(kind);
  auto* qris = new QPushButton("Pembayaran QRIS");
  qris->setObjectName("pembayaranQris");
  qris->setCursor(Qt::PointingHandCursor);
  qris->setStyleSheet("QPushButton { background: #e53935; color: white; border: none; border-radius: 8px;"
                      " padding: 8px 16px; font-weight: bold; }");
  col->addWidget(qris);
  QPointer<TampilanKiri> self(this);
  // With body as the context object the connection ends with the dialog, while self covers the
  // pane.
  connect(qris, &QPushButton::clicked, body, [self] {
    if (!self) return;
    Context& ctx = self->ctx_;
    const auto amount = sales::cart::parseDigits(ctx.formSlots.EditTextku(18));
    // Text that gives no number and a plain zero get the same message. This has to come first, as
    // the tests after it read the value.
    if (!amount || *amount == 0) {
      ctx.ui().toast("Total Deposit Belum Di Masukkan");
    } else if (*amount < 10000) {
      // The saved deposit takes 10.000 itself, so the QRIS payment does too.
      ctx.ui().toast("Total Deposit Harus Lebih Besar dari 10.000");
    } else if (ctx.formSlots.getSpinnertxt(19) == sales::kTunai) {
      ctx.ui().toast("Silahkan Pilih NON TUNAI");
    } else {
      // Reached only with at least 10000 and a kind other than cash; 9999 is turned away above.
      getQRIS(ctx, self, std::to_string(*amount));
    }
  });
  openCartDialog(this, "Masukkan Total Deposit", body, "Simpan", "depositDialog", [self] {
    if (!self) return;
    guarded(self->ctx_, "Simpan Deposit", [&] {
      sales::setSimpanDataDeposit(self->ctx_);
      self->screen_.cart().setDataKeranjang(self->ctx_);
    });
    popDialog(self);
  });
}

void TampilanKiri::cetakPrint() {
  guarded(ctx_, "Cetak Print", [&] {
    // An empty cart is refused before the printer is looked at, so the printer page does not open
    // when there is nothing to print.
    if (screen_.cart().listKeranjang.empty()) {
      ctx_.ui().toast(sales::kProdukBelumDitambahkan);
      return;
    }
    if (ctx_.printer.connected) {
      printChoice();
      return;
    }
    openPrinterSheet(ctx_, this);  // no printer: the printer page instead
  });
}

void TampilanKiri::printChoice() {
  // Emptied each time, so the name check below cannot be met by the name typed for an earlier
  // print.
  ctx_.formSlots.setEdit(23)->setText("");
  auto* card = new QFrame;
  card->setObjectName("pilihCetakPrinter");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet("#pilihCetakPrinter { background: white; border-radius: 10px; }");
  card->setMinimumSize(300, 220);
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(16, 14, 16, 12);
  auto* heading = new QLabel("Pilih Cetak Printer");
  heading->setFont(sizedFont(17, true));
  col->addWidget(heading);
  col->addWidget(EditTextOtomatis(ctx_, "23", "* Nama Transaksi", false, "", "text"));
  QPointer<TampilanKiri> self(this);
  for (const QString& text : {QString("Print Nota"), QString("Print List Produk"), QString("Tutup / Close")}) {
    auto* b = new QPushButton(text);
    b->setObjectName(text == "Print Nota" ? "printNota" : text == "Print List Produk" ? "printListProduk" : "printTutup");
    b->setStyleSheet("QPushButton { text-align: left; border: none; padding: 8px; color: #1f2937; }"
                     "QPushButton:hover { background: #eef3fb; }");
    col->addWidget(b);
    // text is captured by value because the loop's strings are gone by the time a button is
    // clicked; card as the context ends the connection together with the dialog.
    connect(b, &QPushButton::clicked, card, [self, card, text] {
      if (!self) return;
      if (text == "Tutup / Close") {
        Finish(card);
        return;
      }
      const std::string name = self->ctx_.formSlots.EditTextku(23);
      // Checked before the wait dialog opens, so returning here leaves nothing that would have to
      // be closed.
      if (name.empty()) {
        self->ctx_.ui().toast("Nama Transaksi Belum Di Isi");
        return;
      }
      // The wait dialog stays until the printer took the bytes or failed; the choice stays for another print.
      QPointer<QWidget> wait = openWaitDialog(self);
      // The result is ignored because the wait dialog must close after a success and after a
      // failure alike. Both pointers are guarded, since the pane or the dialog may be gone when
      // the printer answers.
      printProdukKeranjang(self->ctx_, self, text == "Print List Produk", self->ctx_.pos.total,
                           QString::fromStdString(name), [self, wait](bool) {
                             if (self) closeWaitDialog(self, wait);
                           });
    });
  }
  // The card was made without a parent, so when no host takes it, it has to be deleted here or it
  // would leak.
  if (DialogHost* host = dialogHostOf(this)) host->open(card, true);
  else delete card;
}

void TampilanKiri::barcodeProduk() {
  guarded(ctx_, "Barcode Produk", [&] {
    // The cart and the page switch are both handed over, so the barcode step can change either
    // without coming back to this pane.
    sales::setAddBarcode(ctx_, screen_.cart(), screen_.leftSwitch());
  });
}

void TampilanKiri::simpanDraft() {
  guarded(ctx_, "Simpan Draft", [&] {
    if (screen_.cart().listKeranjang.empty()) {
      ctx_.ui().toast(sales::kProdukBelumDitambahkan);
      return;
    }
    // The cart is emptied only when the draft reports success; otherwise its lines stay and the
    // cashier can try again.
    if (sales::setSimpanDraft(ctx_)) screen_.cart().deleteAlldataKeranjangProvider(ctx_);
  });
}

}  // namespace lumora::app
