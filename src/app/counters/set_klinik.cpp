/*
 * Sets up the clinic counter: a queue of waiting patients, with drafts and bills as further pages.
 * The queue page listens to the counter's holder and rebuilds its rows whenever the holder reports
 * a change, so actions alter the data and leave the drawing to fill(). Loading a visit or draft,
 * or starting a pharmacy sale, prepares the cart through the counters functions and then switches
 * to the cashier screen. Callbacks that may fire late hold a QPointer to their widget and do
 * nothing once it is gone.
 */
#include "app/counters/set_klinik.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/cashier/pos_icons.h"
#include "app/cashier/pos_widgets.h"
#include "app/cashier/transaksi_draft.h"
#include "app/common/empty_notice.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "app/counters/pasien_form.h"
#include "app/counters/speed_dial.h"
#include "app/printing/preview_nota.h"
#include "common/context.h"
#include "counters/klinik.h"
#include "sales/drafts.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;
using sales::field;

QString text(const Json& row, const char* key) { return QString::fromStdString(asText(field(row, key))); }

QLabel* line(const QString& value, const QString& color, bool bold, const QString& name) {
  auto* l = new QLabel(value);
  l->setObjectName(name);
  // Patient data is shown as typed; without this a value that looks like markup would be rendered
  // as rich text.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  l->setStyleSheet(QStringLiteral("color: %1; background: transparent;%2").arg(color, bold ? " font-weight: bold;" : ""));
  return l;
}

// A queue row: the card tinted by the examination's state, the code's badge over its top-left edge.
class AntrianRow : public QWidget {
 public:
  // Takes over card and badge as children. The 12 pixels added to each height are 10 above the
  // card, where the badge sticks out, and 2 below it.
  AntrianRow(QWidget* card, QLabel* badge) : card_(card), badge_(badge) {
    setObjectName("antrianRow");
    card->setParent(this);
    badge->setParent(this);
    setMinimumHeight(card->sizeHint().height() + 12);
  }
  QSize sizeHint() const override { return {card_->sizeHint().width(), card_->sizeHint().height() + 12}; }
  // The card spans the row's full width, so w is passed on unchanged; wrapped lines then make the
  // row taller.
  int heightForWidth(int w) const override { return card_->heightForWidth(w) + 12; }
  bool hasHeightForWidth() const override { return card_->hasHeightForWidth(); }

 protected:
  void resizeEvent(QResizeEvent*) override {
    card_->setGeometry(0, 10, width(), height() - 12);
    badge_->adjustSize();
    badge_->move(14, 0);
    // Card and badge overlap, so the badge must be on top to stay readable.
    badge_->raise();
  }

 private:
  QWidget* card_;
  QLabel* badge_;
};

}  // namespace

SetKlinik::SetKlinik(Context& ctx, PageSwitch onTabTapped, QWidget* parent)
    : CounterFrame(ctx, std::move(onTabTapped), parent) {
  setObjectName("setKlinik");
  // This flag lives in ctx and outlasts the widget, so a value left by an earlier counter is
  // cleared before start().
  ctx_.counters.klinik.right_open = false;
  // Called in this constructor because a virtual call made in the base class's would not reach
  // SetKlinik's own functions.
  start();
}

// The pages must go while this is still a whole SetKlinik: ~DataAntrianPasien calls holder() on
// it, which would come too late when QWidget's destructor deletes the children.
SetKlinik::~SetKlinik() { dropPages(); }

// Stores functions that build the pages, not the pages themselves. The order of childrenBawah
// matters: getDataMenu opens drafts as 0 and bills as 1.
void SetKlinik::fillPages() {
  childrenAtas = {[this] { return static_cast<QWidget*>(new DataAntrianPasien(*this)); }};
  childrenBawah = {
      [this] {
        QPointer<SetKlinik> self(this);
        return static_cast<QWidget*>(new TransaksiDraft(ctx_, cart(), this, rightSwitch(), [self](const std::string& k) {
          if (self) self->editDraft(k);
        }));
      },
      [this] { return static_cast<QWidget*>(new TransaksiNota(ctx_)); },
  };
}

std::vector<CounterFrame::MenuEntry> SetKlinik::getDataMenu() {
  QPointer<SetKlinik> self(this);
  return {
      {static_cast<int>(PosIcon::cloudDownload), "Draft Penjualan", "draft", [self] {
         if (self) self->openRight(0);
       }},
      {static_cast<int>(PosIcon::print), "Cetak Bill Transaksi", "bill", [self] {
         if (self) self->openRight(1);
       }},
  };
}

// Opens a draft in the cart by one of two ways, depending on whether kode belongs to a clinic
// visit. opened stays false when a step fails or EditKeranjangDraft refuses, and then the screen
// does not change.
void SetKlinik::editDraft(const std::string& kode) {
  bool opened = false;
  guarded(ctx_, "Edit Di Keranjang", [&] {
    if (counters::isKunjungan(ctx_, kode)) {
      // A waiting visit loads as from the queue.
      counters::muatPasien(ctx_, kode);
      opened = true;
    } else if (sales::EditKeranjangDraft(ctx_, kode, {})) {
      counters::kasirApotik(ctx_);
      opened = true;
    }
  });
  if (opened) homeSwitch()(1, "pos");
}

DataAntrianPasien::DataAntrianPasien(SetKlinik& counter, QWidget* parent)
    : QScrollArea(parent), counter_(counter), ctx_(counter.context()) {
  setObjectName("DataAntrianPasien");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_ = new QWidget;
  list_->setObjectName("antrianList");
  list_->setAttribute(Qt::WA_StyledBackground);
  list_->setStyleSheet("#antrianList { background: white; }");
  auto* col = new QVBoxLayout(list_);
  // The 90 pixels at the bottom let the last row scroll clear of the speed dial.
  col->setContentsMargins(10, 10, 10, 90);
  col->setSpacing(8);
  // The stretch stays the last item and pushes the rows to the top; fill() therefore inserts by
  // index and does not append.
  col->addStretch();
  setWidget(list_);

  QPointer<DataAntrianPasien> self(this);
  const QColor c = themeColor(ctx_);
  dial_ = new SpeedDial(c,
                        {{posIcon(PosIcon::klinik, Qt::white, 22), "Kasir Apotik", "kasirApotik",
                          [self] {
                            if (self) self->kasirApotik();
                          }},
                         {posIcon(PosIcon::person, Qt::white, 22), "Tambah Pasien", "tambahPasien",
                          [self] {
                            if (self) self->tambahPasien();
                          }}},
                        this);

  auto& holder = counter_.holder();
  // Registered before the load below, so that the first data reaches fill() by the same way as
  // later changes.
  listener_ = holder.addListener([self] {
    if (self) self->fill();
  });
  guarded(ctx_, "setDataPasien", [&] { holder.setDataPasien(ctx_); });
}

// Takes the listener off, so the holder, which belongs to the counter, does not keep a dead entry
// for each page closed.
DataAntrianPasien::~DataAntrianPasien() { counter_.holder().removeListener(listener_); }

void DataAntrianPasien::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // The dial floats over the list outside any layout, so it has to be placed again after each
  // resize.
  dial_->place();
}

// Rebuilds the whole list from the holder: old rows and notice go first, then either the notice or
// one row per entry is inserted, and last the focus is set anew.
void DataAntrianPasien::fill() {
  auto* col = static_cast<QVBoxLayout*>(list_->layout());
  dropRows(rows_);
  if (empty_) {
    // Hidden at once because deleteLater only takes effect back in the event loop; until then the
    // old notice would still show among the new rows.
    empty_->hide();
    empty_->deleteLater();
    empty_ = nullptr;
  }
  const auto& holder = counter_.holder();
  if (holder.listAntrian.empty()) {
    QWidget* picture = hostPicture(ctx_, QString::fromStdString(holder.icon), 160, 160, false);
    picture->setObjectName("antrianKosongIcon");
    empty_ = emptyNotice(counters::kSilahkanTambahkanPasien, picture,
                         {.name = "antrianKosong",
                          .textName = "silahkanTambahkanPasien",
                          .margins = QMargins(0, 40, 0, 0),
                          .gap = 0,
                          .textStyle = "color: #9e9e9e; font-weight: bold;",
                          .wrap = false})
                 .box;
    col->insertWidget(0, empty_);
  }
  QWidget* prev = nullptr;
  for (size_t i = 0; i < holder.listAntrian.size(); ++i) {
    QWidget* r = setListView(holder.listAntrian[i]);
    // Index i keeps the queue's order and leaves the stretch behind the last row.
    col->insertWidget(static_cast<int>(i), r);
    rows_.push_back(r);
    for (auto* b : r->findChildren<QToolButton*>()) {
      // Chains the buttons across rows, so Tab goes through one row's actions and then on to the
      // next row.
      if (prev) QWidget::setTabOrder(prev, b);
      prev = b;
    }
  }
  QWidget* first = nullptr;
  if (!rows_.empty()) first = rows_.front()->findChild<QToolButton*>("muatPasien");
  // Must be set on each rebuild, as the earlier proxy may be a button of a dropped row. With an
  // empty queue the dial's main button takes the focus.
  setFocusProxy(first ? first : dial_->mainButton());
  dial_->place();
}

QWidget* DataAntrianPasien::setListView(const Json& row) {
  // Any status other than kBaru gets the green card.
  const bool baru = asText(field(row, "status_transaksi")) == counters::kBaru;
  auto* card = new QFrame;
  card->setObjectName("antrianCard");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setProperty("status", text(row, "status_transaksi"));
  // "Baru" red at 30 %, "Proses" green at 20 %.
  card->setStyleSheet(baru ? "#antrianCard { background: rgba(250, 0, 0, 76); border-radius: 14px; }"
                           : "#antrianCard { background: rgba(70, 253, 131, 51); border-radius: 14px; }");
  auto* h = new QHBoxLayout(card);
  h->setContentsMargins(12, 16, 10, 10);
  h->setSpacing(10);
  QWidget* icon = hostPicture(ctx_, QString::fromStdString(counter_.holder().icon), 48, 48, true);
  icon->setObjectName("antrianIcon");
  h->addWidget(icon, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(line(text(row, "nama") + " (" + text(row, "nik") + ")", "#424242", true, "antrianNama"));
  texts->addWidget(line(text(row, "keluhan_penyakit"), "#757575", false, "antrianKeluhan"));
  texts->addWidget(line(text(row, "jenis_pelayanan") + " : " + text(row, "no_bpjs"), "#1565c0", false,
                        "antrianPelayanan"));
  texts->addWidget(line("No Rekam Medis : " + text(row, "no_rekam_medis"), "#c62828", false, "antrianRekamMedis"));
  h->addLayout(texts, 1);
  QPointer<DataAntrianPasien> self(this);
  // Each button keeps its own copy of row, so a click still has its data when the holder's list
  // has since been replaced.
  auto add = [&](PosIcon i, const QString& tip, const QString& name, void (DataAntrianPasien::*fn)(const Json&)) {
    auto* b = posIconButton(i, QColor(0x42, 0x42, 0x42), 26, tip, name);
    b->setFocusPolicy(Qt::StrongFocus);
    clickOnEnter(b);
    connect(b, &QToolButton::clicked, this, [self, fn, row] {
      if (self) (self->*fn)(row);
    });
    h->addWidget(b, 0, Qt::AlignVCenter);
  };
  add(PosIcon::plus, "Masukkan Ke Keranjang", "muatPasien", &DataAntrianPasien::muat);
  add(PosIcon::edit, "Edit Data", "editPasien", &DataAntrianPasien::edit);
  add(PosIcon::remove, "Hapus Data", "hapusPasien", &DataAntrianPasien::hapus);
  auto* code = badge("Kode Transaksi : " + text(row, "kode_transaksi"), QColor(0x02, 0x56, 0xb1), Qt::white, 10,
                     "antrianKode");
  auto* r = new AntrianRow(card, code);
  r->setProperty("kode", text(row, "kode_transaksi"));
  return r;
}

// Leaves for the cashier screen only if muatPasien came through; after a failure the queue stays
// in view.
void DataAntrianPasien::muat(const Json& row) {
  bool loaded = false;
  guarded(ctx_, "muatPasien", [&] {
    counters::muatPasien(ctx_, asText(field(row, "kode_transaksi")));
    loaded = true;
  });
  if (loaded) counter_.homeSwitch()(1, "pos");
}

void DataAntrianPasien::edit(const Json& row) {
  // The callback holds the counter and not this page, since reload is the counter's and the page
  // may be gone by the time the sheet is saved.
  QPointer<SetKlinik> counter(&counter_);
  AddFormPasien(ctx_, this, counters::FormPasien::edit, row, [counter] {
    if (counter) counter->reload();
  });
}

void DataAntrianPasien::hapus(const Json& row) {
  QPointer<DataAntrianPasien> self(this);
  // Copied out of row before asking: the answer comes after this function has returned, when the
  // row and its button may no longer exist.
  const std::string rm = asText(field(row, "no_rekam_medis")), kode = asText(field(row, "kode_transaksi"));
  showAlertDialogProses(this, "Yakin Untuk Menghapus Data ?", [self, rm, kode] {
    if (!self) return;
    // The question is closed before the deletion runs, so it does not stay over the list if that
    // fails.
    popDialog(self);
    Context& ctx = self->ctx_;
    auto& holder = self->counter_.holder();
    guarded(ctx, "setDeletePasien", [&] { holder.setDeletePasien(ctx, rm, kode); });
  });
}

void DataAntrianPasien::kasirApotik() {
  guarded(ctx_, "Kasir Apotik", [&] { counters::kasirApotik(ctx_); });
  counter_.homeSwitch()(1, "pos");
}

// Nothing is reloaded when the dialog or form is merely closed: the callback runs after a
// successful save, and the reload then brings the new visit into the queue.
void DataAntrianPasien::tambahPasien() {
  QPointer<SetKlinik> counter(&counter_);
  AddPasien(ctx_, this, [counter] {
    if (counter) counter->reload();
  });
}

}  // namespace lumora::app
