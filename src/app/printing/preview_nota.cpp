/*
 * Builds two receipt pages whose contents follow the form slots, not the state of widgets.
 * PreviewNota redraws the sale named in text slot 10 and passes a plain Enter to its callback. In
 * TransaksiNota the filter controls write their slots, setFormEdit reads them, queries the sales
 * and rebuilds the picker, and setFormdatDraft turns the pick in drop-down slot 9 into a receipt.
 * A slot therefore has to be written before the step that reads it. Printing looks the pick up
 * again and hands its code to the bill dialog.
 */
#include "app/printing/preview_nota.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/layouts.h"
#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/guard.h"
#include "app/common/kept_scroll_bar.h"
#include "app/common/text_view.h"
#include "app/forms/datetime.h"
#include "app/forms/spinner.h"
#include "app/printing/nota_view.h"
#include "app/printing/receipt_dialogs.h"
#include "common/context.h"
#include "common/dates.h"
#include "printing/transaksi_nota.h"

namespace lumora::app {
namespace {

constexpr char kTransaksiBelumDipilih[] = "Transaksi Belum Di Pilih";

QString q(const std::string& s) { return QString::fromStdString(s); }

// The scroll area takes ownership of body. Being resizable it stretches body to the viewport,
// which is what gives the stretch at the end of each page's column room to push the content up.
QScrollArea* scrollOf(QWidget* body) {
  auto* scroll = new QScrollArea;
  scroll->setVerticalScrollBar(new KeptScrollBar(Qt::Vertical));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(body);
  return scroll;
}

// A magnifier drawn in the theme's dark text colour.
class SearchButton : public QToolButton {
 public:
  SearchButton() {
    setCursor(Qt::PointingHandCursor);
    setToolTip("Search");
    setFixedSize(40, 40);
    setAutoRaise(true);
  }

 protected:
  // The base class paints first, so the hover panel lies under the glyph. In the 40 x 40 button
  // the circle of radius 7 is centred on (17, 17) and the handle runs from (22, 22), about on the
  // circle's edge, to (28, 28).
  void paintEvent(QPaintEvent* e) override {
    QToolButton::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kDarkText, 2.4, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(width() / 2.0 - 3, height() / 2.0 - 3);
    p.drawEllipse(c, 7, 7);
    p.drawLine(c + QPointF(5, 5), c + QPointF(11, 11));
  }
};

}  // namespace

PreviewNota::PreviewNota(Context& ctx, std::function<void()> onEnter, QWidget* parent)
    : QWidget(parent), ctx_(ctx), onEnter_(std::move(onEnter)) {
  setObjectName("PreviewNota");
  // A plain QWidget takes no keyboard focus by default; without this policy keyPressEvent would
  // not get the Enter key.
  setFocusPolicy(Qt::StrongFocus);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* body = new QWidget;
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scrollOf(body));
  rebuild();
}

void PreviewNota::rebuild() {
  clearLayout(column_);
  // The layout is emptied first, so a failure in setNota leaves no earlier sale's receipt on the
  // page. The stretch below stands outside the guarded step and does not depend on a receipt
  // having been added.
  guarded(ctx_, "PreviewNota", [&] { column_->addWidget(setNota(ctx_, ctx_.formSlots.EditTextku("10"))); });
  column_->addStretch(1);
}

// Takes the focus whenever the page is shown, so Enter works without a click on the page first.
void PreviewNota::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  setFocus(Qt::OtherFocusReason);
}

void PreviewNota::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // The Enter key of the number pad carries KeypadModifier, which is masked out here; Shift+Enter
  // still fails the test and goes to the base class. A plain Enter is consumed even when onEnter_
  // is empty.
  if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (onEnter_) guarded(ctx_, "PreviewNota Enter", onEnter_);
    return;
  }
  QWidget::keyPressEvent(e);
}

TransaksiNota::TransaksiNota(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("TransaksiNota");
  // The presets go in before setFormEdit runs at the end of the constructor, as it builds its
  // filter from them. The number 8 serves twice: as drop-down slot for the status and as date slot
  // for the end date.
  ctx.formSlots.setSpinnertxt("6", printing::kSemuaJenisPembayaran);
  ctx.formSlots.setSpinnertxt("8", printing::kSemuaStatusTransaksi);
  ctx.formSlots.setDate("7", getDate(ctx.clock()));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(10, 10, 10, 10);
  col->setSpacing(4);
  outer->addWidget(scrollOf(body));

  // A new payment kind or status, or the search, lists again and drops the pick.
  auto relist = [this] {
    // Slot 9 is emptied before the rebuild because setFormEdit ends up in setFormdatDraft, which
    // would otherwise show a sale the new list may not contain.
    ctx_.formSlots.setSpinnertxt("9", "");
    setFormEdit();
  };
  jenis_ = new SpinnerStandar(ctx, optionChoices(printing::kJenisPembayaranChoices), printing::kSemuaJenisPembayaran,
                              "6", "* Jenis Pembayaran", [this, relist](const forms::OptionChoice& c) {
                                ctx_.formSlots.setSpinnertxt("6", c.text);
                                relist();
                              });
  status_ = new SpinnerStandar(ctx, optionChoices(printing::kStatusTransaksiChoices), printing::kSemuaStatusTransaksi,
                               "8", "* Status Transaksi", [this, relist](const forms::OptionChoice& c) {
                                 ctx_.formSlots.setSpinnertxt("8", c.text);
                                 relist();
                               });
  col->addWidget(jenis_);
  col->addWidget(status_);

  auto* dates = new QHBoxLayout;
  dates->setSpacing(0);
  // The date fields are not given relist; a changed date counts at the next relist, for example a
  // click on the search button.
  auto* dari = new Datetime(ctx, "date", "", "7", "Dari Tanggal", QDate(2024, 1, 1), std::nullopt);
  dari->setObjectName("dariTanggal");
  auto* sampai = new Datetime(ctx, "date", "", "8", "Sampai Tanggal", QDate(2024, 1, 1), std::nullopt);
  sampai->setObjectName("sampaiTanggal");
  dates->addWidget(dari, 1);
  dates->addWidget(sampai, 1);
  auto* searchCard = new Card(10, Qt::white, true);
  searchCard->setPadding({4, 4, 4, 4});
  auto* search = new SearchButton;
  search->setObjectName("transaksiNotaSearch");
  searchCard->layout()->addWidget(search);
  search_ = search;
  dates->addWidget(searchCard, 0, Qt::AlignBottom);
  dates->addSpacing(10);
  col->addLayout(dates);
  connect(search, &QToolButton::clicked, this, relist);

  // Holds what setFormEdit throws away and rebuilds; the filter controls above it stay as they
  // are.
  list_ = new QWidget;
  list_->setObjectName("transaksiNotaList");
  listColumn_ = new QVBoxLayout(list_);
  listColumn_->setContentsMargins(0, 0, 0, 0);
  listColumn_->setSpacing(0);
  col->addWidget(list_);
  col->addStretch(1);
  setFormEdit();
}

void TransaksiNota::setFormEdit() {
  clearLayout(listColumn_);
  // These point into the section just cleared. Null tells the accessors' callers that the widgets
  // are gone, and makes setFormdatDraft return at once until a new receipt section exists.
  transaksi_ = nullptr;
  cetak_ = nullptr;
  receipt_ = nullptr;
  receiptColumn_ = nullptr;
  printing::TransaksiNotaFilter filter{ctx_.formSlots.getSpinnertxt("6"), ctx_.formSlots.getSpinnertxt("8"),
                                       ctx_.formSlots.getDateku("7"), ctx_.formSlots.getDateku("8")};
  // Without a start date, or when the query below fails, the section stays empty: no picker, no
  // receipt, no button.
  if (filter.dari.empty()) return;
  std::vector<std::string> choices;
  if (!guarded(ctx_, "TransaksiNota", [&] { choices = printing::transaksiNotaChoices(ctx_, filter); })) return;
  std::vector<forms::OptionChoice> options;
  for (const auto& c : choices) options.push_back({c, ""});
  // A pick redraws the receipt section alone, so the picker is not torn down while its own
  // callback is running.
  transaksi_ = new SpinnerDialog(ctx_, std::move(options), "", "9", "* Transaksi", [this](const forms::OptionChoice& c) {
    ctx_.formSlots.setSpinnertxt("9", c.text);
    setFormdatDraft();
  });
  listColumn_->addWidget(transaksi_);
  receipt_ = new QWidget;
  receipt_->setObjectName("transaksiNotaReceipt");
  receiptColumn_ = new QVBoxLayout(receipt_);
  receiptColumn_->setContentsMargins(0, 0, 0, 0);
  listColumn_->addWidget(receipt_);
  setFormdatDraft();
  listColumn_->addWidget(Margin(10));
  cetak_ = Button(ctx_, this, "", "Cetak Bill", [this] { cetakBill(); });
  // The object name goes to the inner child, not to the wrapper in cetak_; this relies on Button's
  // result having a child named "button".
  cetak_->findChild<QWidget*>("button")->setObjectName("cetakBill");
  listColumn_->addWidget(cetak_);
  listColumn_->addWidget(Margin(20));
}

void TransaksiNota::setFormdatDraft() {
  if (!receiptColumn_) return;
  clearLayout(receiptColumn_);
  // Cleared before the pick is examined, so the two message cases below leave it empty; it is set
  // again once the pick has resolved to a code.
  shownKode_.clear();
  const std::string pick = ctx_.formSlots.getSpinnertxt("9");
  if (pick.empty()) {
    receiptColumn_->addWidget(TextViewgrey(ctx_, kTransaksiBelumDipilih, 13));
    return;
  }
  guarded(ctx_, "TransaksiNota receipt", [&] {
    std::optional<std::string> kode = printing::transaksiNotaKode(ctx_, pick);
    if (!kode) {
      QWidget* missing = TextViewgrey(ctx_, kTransaksiTidakDitemukan, 13);
      missing->setObjectName("notaNotFound");
      receiptColumn_->addWidget(missing);
      return;
    }
    shownKode_ = *kode;
    receiptColumn_->addWidget(setNota(ctx_, *kode));
  });
}

void TransaksiNota::cetakBill() {
  // The bill is that of the sale picked now; never an earlier receipt or an empty code.
  const std::string pick = ctx_.formSlots.getSpinnertxt("9");
  if (pick.empty()) {
    ctx_.ui().toastWarning(kTransaksiBelumDipilih);
    return;
  }
  std::optional<std::string> kode;
  // A lookup that fails ends here; one that runs but finds no sale goes on to the warning below.
  if (!guarded(ctx_, "Cetak Bill", [&] { kode = printing::transaksiNotaKode(ctx_, pick); })) return;
  if (!kode) {
    ctx_.ui().toastWarning(kTransaksiTidakDitemukan);
    return;
  }
  ShowAlertNota(ctx_, this, q(*kode));
}

}  // namespace lumora::app
