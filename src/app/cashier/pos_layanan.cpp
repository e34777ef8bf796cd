/*
 * Shows the cart controller's listService as a column of rows and turns a tapped row into a cart
 * line through an add dialog. The constructor registers a cart listener, loads the data for its
 * kind and draws; later cart changes come back through rebuild. A tap runs ShowAlert, which first
 * resets the shared form slots and then builds fields over them. The dialog's Tambahkan button
 * calls tambahkan, which reads the same slots by number, checks them and passes them to the cart.
 * The slot numbers in the reset, the fields and the read must therefore agree.
 */
#include "app/cashier/pos_layanan.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/check_box.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "common/context.h"
#include "common/dates.h"
#include "sales/cart_support.h"
#include "sales/cashier_support.h"
#include "sales/row_values.h"

namespace lumora::app {

using sales::asText;
using sales::field;

namespace {

// One row of a list: a white card that reacts to a click and to Enter.
class LayananRow : public Card {
 public:
  LayananRow(std::function<void()> onTap) : Card(20, Qt::white, true), onTap_(std::move(onTap)) {
    setObjectName("layananRow");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setPadding({10, 10, 10, 10});
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The release must still be over the row, so dragging off it before letting go cancels the
    // tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Qt tells the main Enter (Key_Return) from the keypad's (Key_Enter), so both are tested.
    // Space counts too; other keys go on to Card.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && onTap_) {
      onTap_();
      return;
    }
    Card::keyPressEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    Card::paintEvent(e);
    if (!hasFocus()) return;
    // The keyboard's place, as on a product tile.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x02, 0x56, 0xb1), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), radius(), radius());
  }
  void focusInEvent(QFocusEvent* e) override {
    Card::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    Card::focusOutEvent(e);
    update();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

QStringList LayananList::komisiChoices() {
  // Fractions as text, 0.05 being 5 percent: hundredths up to 0.20, then wider steps to 0.75.
  return {"0",    "0.01", "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.09",
          "0.10", "0.11", "0.12", "0.13", "0.14", "0.15", "0.16", "0.17", "0.18", "0.19",
          "0.20", "0.25", "0.30", "0.40", "0.50", "0.60", "0.70", "0.75"};
}

LayananList::LayananList(SetPOSProvider& screen, Kind kind, QWidget* parent)
    : QScrollArea(parent), screen_(screen), ctx_(screen.context()), kind_(kind) {
  setObjectName(kind == Kind::service  ? "setPOSServiceList"
                : kind == Kind::rental ? "setPOSRentalList"
                                       : "setPOSPekerjaList");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  column_ = new QWidget;
  column_->setObjectName("layananRows");
  auto* col = new QVBoxLayout(column_);
  col->setContentsMargins(1, 1, 1, 1);
  col->setSpacing(0);
  // The stretch stays the last item and holds the rows at the top; rebuild inserts before it.
  col->addStretch();
  setWidget(column_);
  if (kind_ == Kind::rental) ctx_.pos.rental_list = true;
  if (kind_ == Kind::pekerja) ctx_.pos.rental_list = false;
  // Registered once column_ exists, because a notice during the load below could already run
  // rebuild. The callback holds this, so the destructor has to take it off again, and the screen
  // must outlive the list.
  listener_ = screen_.cart().addListener([this] { rebuild(); });
  guarded(ctx_, "setDataService", [&] {
    auto& cart = screen_.cart();
    // The offset belongs to the cart and is shared with the product grids, so a page reached there
    // must not carry over.
    cart.pageOffset = 0;
    if (kind_ == Kind::service) cart.setDataService(ctx_);
    else if (kind_ == Kind::rental) cart.setDataRental(ctx_);
    else cart.setDataPekerja(ctx_);
  });
  // Draws the rows even if the load sent no notice; if rows are already up and match the list,
  // rebuild returns at once.
  rebuild();
}

LayananList::~LayananList() { screen_.cart().removeListener(listener_); }

// Replaces all rows with those of listService. With no rows the comparison is skipped, so the
// first call and an empty list pass through.
void LayananList::rebuild() {
  // Every cart change notifies; the rows are drawn again only when the list itself changed.
  if (!rows_.empty() && shown_ == screen_.cart().listService) return;
  shown_ = screen_.cart().listService;
  dropRows(rows_);
  auto* col = static_cast<QVBoxLayout*>(column_->layout());
  const auto& sizes = ctx_.setting_size;
  const int avatar = std::max(36, static_cast<int>(sizes.gambar_list));
  for (const auto& entry : screen_.cart().listService) {
    const QString id = QString::fromStdString(asText(field(entry, "id")));
    // The row keeps the id, not a reference to its entry, which the next load may replace.
    auto* card = new LayananRow([this, id] { ShowAlert(id); });
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    const bool service = kind_ == Kind::service;
    PictureView* picture = service ? hostPicture(ctx_, "", avatar, avatar, true)
                                   : hostPicture(ctx_, QString::fromStdString(asText(field(entry, "foto"))), avatar,
                                                 avatar, true);
    row->addWidget(picture);
    row->addSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(boldLabel(QString::fromStdString(asText(field(entry, "nama"))), QColor(0x37, 0x41, 0x51),
                              std::max(12.0, sizes.font_besar), "layananNama"));
    if (!service) {
      const std::string jumlah = asText(field(entry, "jumlah_waktu"));
      const std::string jenis = asText(field(entry, "jenis_waktu"));
      // A jumlah of 2 and a jenis of "Hari" read "2 - Hari"; with both empty the line is left out.
      if (!jumlah.empty() || !jenis.empty())
        texts->addWidget(boldLabel(QString::fromStdString(jumlah + " - " + jenis), QColor(0x80, 0x80, 0x80),
                                  std::max(11.0, sizes.font_kecil), "layananWaktu"));
    }
    row->addLayout(texts, 1);
    row->addSpacing(5);
    row->addWidget(boldLabel(rupiahText(wholeAmount(field(entry, "harga"))), QColor(0xd3, 0x2f, 0x2f),
                            std::max(12.0, sizes.font_besar), "layananHarga"));
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);
    // rows_ keeps this wrapper, which owns the card and gives its margins, so row() returns the
    // wrapper.
    auto* box = new QWidget;
    box->setObjectName("layananRowBox");
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(20, 5, 20, 5);
    outer->addWidget(card);
    // Just before the stretch: with two rows count() is 3, so the new one goes in at 2.
    col->insertWidget(col->count() - 1, box);
    rows_.push_back(box);
  }
}

void LayananList::ShowAlert(const QString& id) {
  guarded(ctx_, "ShowAlert", [&] {
    auto& formSlots = ctx_.formSlots;
    // The slots outlive the dialog, so without this reset the last item's choices would turn up
    // here. Each kind of slot has its own numbering: 10 is the sales person as a drop-down and the
    // start time as a date, 11 the commission as a drop-down and the quantity as an edit.
    formSlots.setCheckBox(9, "");
    formSlots.setSpinnertxt(10, "Pilih Sales");
    formSlots.setSpinnertxt(11, "Pilih Persen Komisi Sales");
    formSlots.setEdit(11)->setText("1");
    formSlots.setEdit(12)->setText("");
    if (kind_ != Kind::service) formSlots.setDate(10, getDateTime1(ctx_.clock()));

    QStringList teknisi;
    // tambahkan demands a tick for a rental, so renting without a worker needs an option that says
    // so.
    if (kind_ == Kind::rental) teknisi.append("Tidak Ada");
    if (kind_ != Kind::pekerja)
      for (const auto& n : sales::namaTeknisi(ctx_)) teknisi.append(QString::fromStdString(n));
    // The prompts come first and are the same texts as put into the slots above; they also keep
    // the lists from being empty, which options.first() below relies on.
    QStringList salesNames{"Pilih Sales"};
    for (const auto& n : sales::namaSales(ctx_)) salesNames.append(QString::fromStdString(n));
    QStringList komisi{"Pilih Persen Komisi Sales"};
    komisi.append(komisiChoices());

    QWidget* window = this->window();
    auto* card = new QFrame;
    card->setObjectName("tambahkanData");
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet("#tambahkanData { background: white; border-radius: 10px; }");
    // A third of the window's width and two thirds of its height, with floors: 1200 by 900 gives
    // 400 by 600, and 900 by 600 gives 340 by 420.
    card->setFixedSize(std::max(340, window->width() / 3), std::max(420, static_cast<int>(window->height() / 1.5)));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(0);
    TitleBar* bar = ColorBarr(ctx_, "Tambahkan Data");
    col->addWidget(bar);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("tambahkanFields");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* fields = new QWidget;
    fields->setObjectName("tambahkanForm");
    fields->setAttribute(Qt::WA_StyledBackground);
    fields->setStyleSheet("#tambahkanForm { background: white; }");
    scroll->setStyleSheet("QScrollArea { background: white; }");
    auto* form = new QVBoxLayout(fields);
    form->setContentsMargins(16, 10, 16, 10);
    // These helpers each append one field to the form when called, so the order of calls below is
    // the order on screen. They capture locals by reference and must not be kept beyond this call.
    auto jumlah = [&] { form->addWidget(EditTextOtomatis(ctx_, "11", "* Jumlah", false, "1", "number")); };
    auto spinner = [&](const QStringList& options, const char* slot, const QString& title, const char* name) {
      auto* s = new SpinnerStandar(ctx_, optionChoices(options.join("_!_")), options.first(), slot, title);
      s->setObjectName(name);
      s->comboBox()->setObjectName(name);
      form->addWidget(s);
      return s;
    };
    auto salesFields = [&] {
      spinner(salesNames, "10", "Pilih Sales", "pilihSales");
      spinner(komisi, "11", "Persen Komisi Sales", "persenKomisi")->showFractionsAsPercent();
    };
    auto potongan = [&] { form->addWidget(EditTextOtomatis(ctx_, "12", "Potongan Harga", false, "", "number")); };
    auto mulai = [&] {
      auto* d = new DatetimeFormat(ctx_, QString::fromStdString(getDateTime1(ctx_.clock())), "10", "Waktu Mulai",
                                   QDate(2020, 1, 1));
      d->setObjectName("waktuMulai");
      form->addWidget(d);
    };
    auto pekerja = [&] {
      auto* c = new CheckBox(ctx_, "Pekerja", "", teknisi.join("_!_"), "9");
      c->setObjectName("pekerja");
      for (auto* row : c->rows()) row->setObjectName("pekerjaOption");
      form->addWidget(c);
    };
    // A service has no start time, and a worker row no tick list of workers, as the row itself is
    // the worker.
    if (kind_ == Kind::service) {
      pekerja();
      salesFields();
      jumlah();
      potongan();
    } else if (kind_ == Kind::rental) {
      pekerja();
      mulai();
      jumlah();
      salesFields();
      potongan();
    } else {
      mulai();
      jumlah();
      salesFields();
      potongan();
    }
    form->addStretch();
    scroll->setWidget(fields);
    col->addWidget(scroll, 1);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(16, 8, 16, 0);
    actions->addStretch();
    auto* tidak = new QPushButton("Tidak");
    tidak->setObjectName("tambahkanTidak");
    auto* tambah = new QPushButton("Tambahkan");
    tambah->setObjectName("tambahkanYa");
    for (auto* b : {tidak, tambah}) {
      b->setCursor(Qt::PointingHandCursor);
      b->setStyleSheet("QPushButton { color: #0256b1; background: transparent; border: none; padding: 8px 16px;"
                       " font-weight: bold; } QPushButton:hover { background: #eef3fb; border-radius: 6px; }");
      actions->addWidget(b);
    }
    col->addLayout(actions);
    connect(tidak, &QPushButton::clicked, card, [card] { Finish(card); });
    connect(tambah, &QPushButton::clicked, card, [this, card, id] {
      tambahkan(id);
      (void)card;
    });
    // Without a host nothing would own the parentless card, so it is deleted here.
    if (DialogHost* host = dialogHostOf(this)) host->open(card, true);
    else delete card;
  });
}

// Checks the slots and hands them to the cart. Each failed check returns before popDialog, so the
// dialog stays open with its input for correction.
void LayananList::tambahkan(const QString& id) {
  guarded(ctx_, "Tambahkan", [&] {
    auto& formSlots = ctx_.formSlots;
    // The worker dialog has no tick list, so only the other kinds need a tick.
    if (kind_ != Kind::pekerja && formSlots.getCheckBox(9).empty()) {
      ctx_.ui().toast("Pekerja Belum Di Pilih");
      return;
    }
    // A quantity is a whole number above 0: "0", "00", decimals and text are none.
    if (!sales::cart::parseJumlah(formSlots.EditTextku(11))) {
      ctx_.ui().toast(sales::cart::kJumlahBelumDiMasukkan);
      return;
    }
    // Filled by position: the order must match the members of LayananInput.
    const sales::LayananInput input{formSlots.getCheckBox(9),   formSlots.EditTextku(11), formSlots.getSpinnertxt(10),
                                    formSlots.getSpinnertxt(11), formSlots.EditTextku(12), formSlots.getDateku(10)};
    auto& cart = screen_.cart();
    if (kind_ == Kind::service) cart.addServiceProvider(ctx_, id.toStdString(), input);
    else cart.addRentalProvider(ctx_, id.toStdString(), kind_ == Kind::rental ? "rental" : "pekerja", input);
    // The dialog closes after the add, also when the cart refused it with its own message.
    popDialog(this);
  });
}

}  // namespace lumora::app
