/*
 * Builds the booking dialog as one column of text rows and buttons, top to bottom in the order the
 * code adds them. The booking row supplies the transaction's fields, and a lookup by its NIK
 * supplies the customer's. The button handlers are tied to the card, so they end with it, and they
 * hold copies because the row and options belong to the caller. "Lihat Data" goes further than the
 * card: it loads the booking, closes the dialog and switches the page.
 */
#include "app/counters/data_layanan_rental.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/counters/counter_frame.h"
#include "app/router/set_action.h"
#include "common/context.h"

namespace lumora::app {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// Reads one column as text. A missing key or a JSON null gives an empty string, a string comes
// without its quotes, and another type as its JSON text, so the number 812 reads "812".
QString field(const nlohmann::ordered_json& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return {};
  return it->is_string() ? q(it->get<std::string>()) : q(it->dump());
}

}  // namespace

QWidget* DataLayananRental(Context& ctx, QWidget* from, const counters::Booking& row,
                           const DataLayananRentalOptions& options) {
  // Checked before the card is made, so the early return has no widget to free.
  DialogHost* host = dialogHostOf(from);
  if (!host) return nullptr;
  std::optional<nlohmann::ordered_json> pelanggan;
  // The result is not checked: when the lookup fails, pelanggan stays empty and the dialog still
  // opens with the NIK alone.
  if (!row.nik.empty()) guarded(ctx, "rental customer", [&] { pelanggan = counters::pelangganOf(ctx, row.nik); });
  const double size = ctx.setting_size.font_sedang;
  auto* card = new Card(12, Qt::white, true);
  card->setObjectName("dataLayananRental");
  card->setPadding({20, 16, 20, 16});
  card->layout()->setSpacing(6);
  auto* title = dialogTitle();
  title->setText("DATA LAYANAN RENTAL");
  static_cast<QVBoxLayout*>(card->layout())->addLayout(titleWithClose(title, card));
  // Adds the button to the card as it makes it, so the place of the call sets its place in the
  // column.
  auto button = [&](const QString& label, const QString& name, const QString& color) {
    auto* b = new QPushButton(label);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet("QPushButton { background: " + color +
                     "; color: white; border-radius: 6px; padding: 6px 14px; }"
                     "QPushButton:focus { border: 2px solid #0f2e48; }");
    clickOnEnter(b);
    card->layout()->addWidget(b);
    return b;
  };
  // The handlers run after this call has ended, so they copy this pointer; the context must
  // outlive the card.
  Context* c = &ctx;
  // A NIK with no customer row shows the NIK and "Salin NIK" only.
  if (!row.nik.empty()) {
    card->layout()->addWidget(TextColom("NIK", q(row.nik), size));
    auto* salin = button("Salin NIK", "salinNik", "#0f2e48");
    const QString nik = q(row.nik);
    QObject::connect(salin, &QPushButton::clicked, card, [c, nik] {
      QGuiApplication::clipboard()->setText(nik);
      c->ui().toast(counters::kNikDiSalin);
    });
    if (pelanggan) {
      const auto& p = *pelanggan;
      for (const auto& [label, key] : {std::pair{"Nama", "nama"}, std::pair{"Jenis Kelamin", "jenkel"},
                                       std::pair{"Tempat Lahir", "tempat_lahir"}, std::pair{"Tanggal Lahir", "tgl_lahir"},
                                       std::pair{"Alamat", "alamat"}, std::pair{"No Telepon/WahtsApp", "tlp"}})
        card->layout()->addWidget(TextColom(label, field(p, key), size));
      auto* wa = button("Hubungi WhatsApp", "hubungiWhatsApp", "#25a244");
      const QString tlp = field(p, "tlp");
      QObject::connect(wa, &QPushButton::clicked, card, [tlp] { openWa(tlp); });
    }
  }
  card->layout()->addWidget(TextColom("Kode Transaksi", q(row.kode), size));
  if (options.salinKode) {
    auto* salin = button("Salin Kode Transaksi", "salinKodeTransaksi", "#0f2e48");
    const QString kode = q(row.kode);
    QObject::connect(salin, &QPushButton::clicked, card, [c, kode] {
      QGuiApplication::clipboard()->setText(kode);
      c->ui().toast(counters::kKodeDiSalin);
    });
  }
  card->layout()->addWidget(TextColom("Nama Transaksi", q(row.nama), size));
  card->layout()->addWidget(TextColom("Keterangan", q(counters::bookingPeriod(row)), size));
  card->layout()->addWidget(TextColom("Status Transaksi", options.status, size));
  // The test is on the opener's wording of the status, not on a field of the row: with "Kredit",
  // for instance, the button is left out even when a switch is given.
  if (options.lihatData && (options.status == counters::kDeposit || options.status == "Draft")) {
    auto* lihat = button("Lihat Data", "lihatData", themeColor(ctx).name());
    const std::string kode = row.kode, nik = row.nik;
    PageSwitch go = *options.lihatData;
    QPointer<QWidget> cardPtr(card);
    QPointer<DialogHost> hostPtr(host);
    QObject::connect(lihat, &QPushButton::clicked, card, [c, kode, nik, go, hostPtr, cardPtr] {
      // Closing the dialog drops this handler: what it still needs is copied first.
      Context* cx = c;
      const PageSwitch next = go;
      const QPointer<DialogHost> h = hostPtr;
      const QPointer<QWidget> shown = cardPtr;
      // The load comes first: if it fails, the dialog stays open and the page does not change. The
      // card may be gone by the time the load returns, hence the check before closing it.
      if (!guarded(*cx, "Lihat Data", [&] { counters::lihatDataRental(*cx, kode, nik); })) return;
      if (h && shown) h->closeDialog(shown);
      next(1, "pos");
    });
  }
  // Half the window's width, held between 360 and 520: a window of 900 gives 450, one of 600 gives
  // 360 and one of 1920 gives 520.
  card->setFixedWidth(std::min(520, std::max(360, from->window()->width() / 2)));
  host->open(card, true);
  return card;
}

}  // namespace lumora::app
