/*
 * Runs the cart page on which a promo is chosen, its card shown and the promo sent on to the cart.
 * The chosen name lives in spinner slot 9, which choose writes and build reads to decide between a
 * hint, a waiting spinner and the card. choose also starts the timer that later sets cardReady_
 * and redraws the part below the drop-down. Drawing the card sets teknisi_ when it meets a service
 * line; build and tambahKeKeranjang both rely on that flag.
 */
#include "app/cashier/paket_promo.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/backoffice/produk_list.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/guard.h"
#include "app/common/html.h"
#include "app/common/progress.h"
#include "app/common/text_view.h"
#include "app/forms/check_box.h"
#include "app/forms/spinner.h"
#include "cashier/cart_pages.h"
#include "cashier/paket_promo.h"
#include "common/business.h"
#include "common/context.h"
#include "sales/cashier_support.h"

namespace lumora::app {
namespace {

// Zero and negative amounts become an empty text, so 5000 gives "5000" and 0 gives "".
QString amountText(int64_t v) { return v > 0 ? QString::number(v) : QString(); }

}  // namespace

PaketPromo::PaketPromo(SetPOSProvider& screen) : CartPage(screen, "PaketPromo") {
  // The slots are reset before the first redraw because build reads slot 9: its blank text means
  // no promo is chosen yet.
  auto& form = ctx_.formSlots;
  form.setSpinnertxt(9, "");
  form.setSpinnertxt(4, cashier::kPilihSales);
  form.setSpinnertxt(6, cashier::kPilihKomisi);
  wait_.setSingleShot(true);
  connect(&wait_, &QTimer::timeout, this, [this] {
    cardReady_ = true;
    redrawRest();
  });
  redraw();
}

void PaketPromo::buildHead(QVBoxLayout* body) {
  std::vector<forms::OptionChoice> promos;
  for (const auto& p : cashier::promoHariIni(ctx_)) promos.push_back({p, ""});
  // No promo today: one blank choice, which changes nothing.
  if (promos.empty()) promos.push_back({"", ""});
  body->addWidget(Margin(20));
  // The callback holds a QPointer, which turns null when the page is destroyed, so a late choice
  // is dropped.
  QPointer<PaketPromo> self(this);
  auto* promo = new SpinnerDialog(ctx_, promos, QString::fromStdString(ctx_.formSlots.getSpinnertxt(9)), "9", "* Paket Promo", [self](const forms::OptionChoice& c) {
    if (self) self->choose(c);
  });
  promo->setObjectName("paketPromo");
  body->addWidget(promo);
}

void PaketPromo::build(QVBoxLayout* body) {
  QPointer<PaketPromo> self(this);
  const std::string chosen = ctx_.formSlots.getSpinnertxt(9);
  if (chosen.empty()) {
    QWidget* grey = TextViewgrey(ctx_, cashier::kPromoBelumDipilih, 13);
    grey->setObjectName("belumDipilih");
    body->addWidget(Margin(10));
    body->addWidget(grey);
  } else if (!cardReady_) {
    auto* spinner = new CircularProgress;
    spinner->setObjectName("promoWait");
    body->addWidget(Margin(20));
    body->addWidget(spinner, 0, Qt::AlignHCenter);
  } else {
    // Must come before the teknisi_ test below: drawing the card is what sets the flag.
    setFormdatPromo(body, chosen);
  }
  if (!chosen.empty()) {
    body->addWidget(Margin(20));
    if (teknisi_) {
      // Technician names are read only for groups 2, 4 and 5; other groups get a check box with no
      // choices. The names travel as one text joined by "_!_", so A and B become "A_!_B".
      const int group = setStatusCode(ctx_.pos.tabel_kode);
      QStringList names;
      if (group == 2 || group == 4 || group == 5)
        for (const auto& n : sales::namaTeknisi(ctx_)) names.append(QString::fromStdString(n));
      auto* pekerja = new CheckBox(ctx_, "Pekerja", "", names.join("_!_"), "3");
      pekerja->setObjectName("pekerja");
      body->addWidget(pekerja);
    }
    addSalesFields(body);
    body->addWidget(Margin(20));
    body->addWidget(button("edit", "Tambah Ke Keranjang", "tambahKeKeranjang", [self] {
      if (self) self->tambahKeKeranjang();
    }));
  }
  body->addWidget(Margin(20));
}

// Adds nothing when the promo can't be read. One service line is enough to set teknisi_; it is not
// cleared here but in choose.
void PaketPromo::setFormdatPromo(QVBoxLayout* body, const std::string& nama) {
  const auto card = cashier::readPromo(ctx_, nama);
  if (!card) return;
  const std::string promoName = sales::asText(sales::field(card->promo, "nama_promo"));
  QWidget* head = setHtml("<h4>Paket Promo " + htmlEscape(QString::fromStdString(promoName)) + "</h4> <table>", "");
  head->setObjectName("promoHead");
  body->addWidget(head);
  for (const auto& l : card->lines) {
    // Each row is tagged with the promo's name.
    nlohmann::ordered_json line = {{"nama_transaksi", l.nama},   {"jumlah", l.jumlah},
                                   {"harga", l.harga},          {"total", l.gross},
                                   {"status_transaksi", promoName}};
    QWidget* row;
    if (l.kind == cashier::PromoKind::service) {
      teknisi_ = true;
      row = produk_list::setListViewService(ctx_, line, "", "", amountText(l.potongan));
    } else {
      row = produk_list::setListView(ctx_, line, {{"nama", l.nama}, {"gambar", l.gambar}}, amountText(l.bonus),
                                     amountText(l.potongan), "");
    }
    body->addWidget(row);
  }
  QWidget* total = setHtml("<h3>Total : " + rupiahText(card->total) + "</h3>", "");
  total->setObjectName("promoTotal");
  body->addWidget(total);
}

void PaketPromo::choose(const forms::OptionChoice& choice) {
  // The blank choice of a day without promos changes nothing.
  if (choice.text.empty()) return;
  ctx_.formSlots.setSpinnertxt(9, choice.text);
  // Both flags describe the previous promo's card, so they are cleared before the new wait.
  // Starting a running timer begins it again: with the 5000 ms delay, a second choice made 3
  // seconds after the first shows its card 8 seconds after the first.
  cardReady_ = false;
  teknisi_ = false;
  wait_.start(cardDelay_);
  chosenInHead("paketPromo", QString::fromStdString(choice.text));
  redrawRestLater();
}

void PaketPromo::tambahKeKeranjang() {
  guarded(ctx_, "TambahKeKerangang", [&] {
    auto& form = ctx_.formSlots;
    // With teknisi_ set, an empty check-box slot 3 ends the step with a toast, before
    // TambahKeKerangang is reached.
    if (teknisi_ && form.getCheckBox(3).empty()) {
      ctx_.ui().toast(cashier::kPekerjaBelumDipilih);
      return;
    }
    cashier::TambahKeKerangang(
        ctx_, {form.getSpinnertxt(9), form.getSpinnertxt(4), form.getSpinnertxt(6), form.getCheckBox(3)},
        pageSwitch());
  });
}

}  // namespace lumora::app
