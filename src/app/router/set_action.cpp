/*
 * Turns action words into screens, form handling and links opened by other programs. A screen's
 * word is looked up in one table; its route names a preparation, which may read data or reset form
 * slots, and a screen name. That name is tried against the constructors here, then against three
 * screen factories, and ends at a placeholder page. Button words are split into a verb and a table
 * name and lead to a save, an update or the table's screens. The link functions build a URL, ask
 * the launcher whether it can open it, and report the outcome as a bool.
 */
#include "app/router/set_action.h"

#include <QRegularExpression>
#include <vector>

#include "app/account/login.h"
#include "app/backoffice/backoffice_routes.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/common/text_view.h"
#include "app/counters/status_transaksi.h"
#include "app/forms/crud.h"
#include "app/printing/printer_bluetoth.h"
#include "app/profile/bantuan.h"
#include "app/profile/kontak.h"
#include "app/profile/profil.h"
#include "app/reports/report_routes.h"
#include "app/profile/settings_screens.h"
#include "app/router/url_launcher.h"
#include "app/sales/transaksi.h"
#include "app/sync/resubmit_data.h"
#include "app/sync/sync_data.h"
#include "app/shell/dashboard.h"
#include "app/shell/home_page.h"
#include "app/shell/kunci_menu.h"
#include "app/shell/master.h"
#include "app/shift/get_view_maps.h"
#include "common/context.h"
#include "common/location.h"
#include "common/log.h"
#include "net/send_api.h"

namespace lumora::app {
namespace {

using json = nlohmann::ordered_json;

// What a screen is handed besides the router's own preparations.
enum class Handed { nothing, isi, actionIsi, actionIsiData, isiData, data, embedded, compact };
// Work that setAction does or queues before it builds the route's screen; a new value needs its
// own case in the switch there.
enum class Prep { none, transaksi, bantuan, statusRental, startwork };

// One line of the table: several words may share a screen. The screen name is the key compared in
// setAction, title is the fallback label, and handed matters only when the route ends at the
// placeholder page.
struct Route {
  std::vector<const char*> words;
  const char* screen;
  const char* title;
  Handed handed;
  Prep prep = Prep::none;
};

// The one table of action words; the first match decides.
const std::vector<Route>& routes() {
  // Built at the first call and kept until the program ends, so the Route pointers that find()
  // returns stay valid.
  static const std::vector<Route> table = {
      {{"login"}, "Login", "Login", Handed::nothing},
      {{"halamanutama"}, "HomePage", "Halaman Utama", Handed::nothing},
      {{"syncdata"}, "SyncData", "Sync Data", Handed::isi},
      {{"resubmit"}, "ResubmitData", "Resubmit Data", Handed::isi},
      {{"transaksi_lainnya"}, "TransaksiLainnya", "Transaksi Lainnya", Handed::isi},
      {{"transaksi", "transaksi_masuk", "transaksi_keluar", "inventori", "return_penjualan", "kredit_penjualan",
        "produk_masuk", "bahan_masuk"},
       "Transaksi",
       "Transaksi",
       Handed::isi,
       Prep::transaksi},
      {{"gaji_karyawan", "gaji_sales", "gaji_teknisi"}, "setGaji", "Gaji", Handed::isi},
      {{"add_produk_masuk", "add_bahan_masuk", "inventroy", "return", "kredit"},
       "ProdukMasukAdd",
       "Tambah Transaksi",
       Handed::actionIsiData},
      {{"add_transaksi_lainnya"}, "PemasukanPengeluaran", "Pemasukan & Pengeluaran", Handed::isiData},
      {{"penggajian", "komisi"}, "Gaji", "Penggajian", Handed::isiData},
      {{"startwork"}, "getViewMaps", "Start Work", Handed::nothing, Prep::startwork},
      {{"laporan_keuangan", "laporan_keuangan_retail", "laporan_keuangan_elektronik", "laporan_keuangan_otomotif",
        "laporan_keuangan_jasa", "laporan_keuangan_resto", "laporan_keuangan_klinik", "laporan_keuangan_rental"},
       "LaporanKeuanganView",
       "Laporan Keuangan",
       Handed::actionIsi},
      {{"transaksi_produk"}, "LaporanProdukView", "Laporan Produk", Handed::actionIsi},
      {{"transaksi_menu"}, "LaporanMenuView", "Laporan Menu", Handed::actionIsi},
      {{"laba_rugi", "laba_rugi_retail", "laba_rugi_elektronik", "laba_rugi_otomotif", "laba_rugi_jasa",
        "laba_rugi_resto", "laba_rugi_klinik", "laba_rugi_rental"},
       "LabaRugi",
       "Laba Rugi",
       Handed::isi},
      {{"laporan_pajak"}, "PajakPPh", "Pajak PPh", Handed::isi},
      {{"saldo_kas"}, "SaldoKas", "Saldo Kas", Handed::isi},
      {{"master"}, "Master", "Master Data", Handed::nothing},
      {{"gaji_komisi", "gaji_komisi_elektronik", "gaji_komisi_jasa", "gaji_komisi_otomotif", "gaji_komisi_klinik",
        "gaji_komisi_rental"},
       "GajidanKomisi",
       "Gaji dan Komisi",
       Handed::isiData},
      {{"layanan_jasa", "layanan_pemeriksaan", "layanan_rental"}, "LaporanJasaView", "Laporan Layanan",
       Handed::actionIsi},
      {{"kontak"}, "Kontak", "Kontak", Handed::nothing},
      {{"password"}, "SettingPassword", "Ubah Password", Handed::nothing},
      {{"kunci_menu"}, "KunciMenu", "Kunci Menu", Handed::nothing},
      {{"warna_aplikasi"}, "TemaAplikasi", "Tema Aplikasi", Handed::nothing},
      {{"reset_transaksi"}, "ResetSetting", "Reset Transaksi", Handed::nothing},
      {{"koneksi_printer"}, "PrinterBluetoth", "Koneksi Printer", Handed::embedded},
      {{"ukuran_tulisan"}, "UkuranTulisan", "Ukuran Tulisan", Handed::nothing},
      {{"qris_setting"}, "QrisSetting", "QRIS", Handed::nothing},
      {{"bantuan"}, "Bantuan", "Bantuan", Handed::nothing, Prep::bantuan},
      {{"profil"}, "Profil", "Profil", Handed::nothing},
      {{"dashboard"}, "Dashboard", "Dashboard", Handed::nothing},
      {{"laporan_stok_bahan"}, "LaporanStokBahan", "Laporan Stok Bahan", Handed::nothing},
      {{"setting_nota"}, "SettingNota", "Setting Nota", Handed::nothing},
      {{"setting_koneksi"}, "SettingKoneksi", "Setting Koneksi", Handed::nothing},
      {{"rekam_medis"}, "LaporanRekamMedis", "Rekam Medis", Handed::data},
      {{"rekam_medis_detail"}, "LaporanRekamMedisDetail", "Detail Rekam Medis", Handed::isi},
      {{"laporan_pelanggan"}, "LaporanPelanggan", "Laporan Pelanggan", Handed::data},
      {{"laporan_pelanggan_detail"}, "LaporanPelangganDetail", "Detail Pelanggan", Handed::isi},
      {{"laporan_kasir"}, "LaporanKasir", "Laporan Kasir", Handed::nothing},
      {{"ppn_setting"}, "SettingPPN", "Setting PPN", Handed::nothing},
      {{"status_rental"}, "StatusTransaksi", "Status Rental", Handed::compact, Prep::statusRental},
  };
  return table;
}

// Compares whole words, case included: "transaksi_masuk" finds the route of "transaksi", while
// "Transaksi" finds nothing and gives null.
const Route* find(const QString& action) {
  const std::string word = action.toStdString();
  for (const Route& r : routes())
    for (const char* w : r.words)
      if (word == w) return &r;
  return nullptr;
}

QString titleFor(const Context& ctx, const Route& r, const json& isi) {
  // The work status decides before the label does, so the title names what the screen will do
  // next: "Stop Work" while the status is "ON".
  if (r.prep == Prep::startwork) return ctx.akun.status_work == "ON" ? "Stop Work" : "Start Work";
  // A menu entry's own label names the screen best where it has one.
  if (isi.is_object()) {
    auto it = isi.find("label");
    // The type is checked before get_ref, which throws on a value that is not a string. An empty
    // label falls through to the route's title.
    if (it != isi.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
      return QString::fromStdString(it->get<std::string>());
  }
  return QString::fromUtf8(r.title);
}

bool hasHandedIsi(Handed h) {
  return h == Handed::isi || h == Handed::actionIsi || h == Handed::actionIsiData || h == Handed::isiData;
}
// Of these kinds, only data comes without isi; the other two appear in hasHandedIsi as well.
bool hasHandedData(Handed h) { return h == Handed::actionIsiData || h == Handed::isiData || h == Handed::data; }

// The transaction list opens on the first status word of its "menu"; its first page is read once the
// screen is built.
bool prepareTransaksi(Context& ctx, const json& isi) {
  // When open() refuses the entry, no read is queued and setAction gives up on the screen.
  if (!ctx.transaksiProvider().open(ctx, isi)) return false;
  // The queued call holds ctx by reference, so ctx has to outlive it. isi is not captured, since
  // it belongs to the caller and may be gone by then.
  ctx.ui().later(0, [&ctx] { guarded(ctx, "transaction list", [&] { ctx.transaksiProvider().ongetData(ctx); }); });
  return true;
}

}  // namespace

// Returns a new screen for the caller to place. An unknown word gives a Margin widget and not
// null; null means that the transaction list could not be prepared, so callers have to check for
// it. The last parameter is not used.
QWidget* setAction(Context& ctx, const QString& action, const json& isi, const ActionData& data, QWidget*) {
  const Route* r = find(action);
  if (!r) return Margin(10);
  // The std::string makes this a comparison of the characters; two plain const char pointers would
  // be compared by address.
  if (r->words.front() == std::string("login")) return new Login(ctx);

  switch (r->prep) {
    case Prep::transaksi:
      if (!prepareTransaksi(ctx, isi)) {
        logLine("setAction: the transaction list needs a \"menu\" list that starts with a text");
        return nullptr;
      }
      break;
    case Prep::bantuan:
      ctx.ui().later(0, [&ctx] { ctx.bantuanProvider().onSearchTextChanged(ctx); });
      break;
    case Prep::statusRental:
      // The slots are reset and the status set to "Draft" before ongetData, which is called at
      // once here and not queued like the reads of the other routes, and gets nothing but ctx.
      ctx.formSlots.setResetdata();
      ctx.pos.rental_status = "Draft";
      ctx.statusRentalProvider().ongetData(ctx);
      break;
    case Prep::startwork:
      ctx.ui().later(0, [&ctx] { getalamat(ctx); });
      break;
    case Prep::none:
      break;
  }

  // The order of the tests matters: a name that matches here never reaches the factories below,
  // and each factory passes a name on by returning null. "saldo_kas", for example, becomes
  // "SaldoKas", matches none of the direct names and is offered to the back office, the reports
  // and the settings.
  const std::string screen = r->screen;
  if (screen == "SyncData") return new SyncData(ctx);
  if (screen == "ResubmitData") return new ResubmitData(ctx);
  if (screen == "Transaksi") return new Transaksi(ctx, isi);
  if (screen == "HomePage") return new HomePage(ctx);
  if (screen == "Dashboard") return new Dashboard(ctx);
  if (screen == "Master") return new Master(ctx);
  if (screen == "StatusTransaksi") return new StatusTransaksi(ctx, std::nullopt);
  if (screen == "KunciMenu") return new KunciMenu(ctx);
  if (screen == "PrinterBluetoth") return new PrinterBluetoth(ctx, true);
  if (screen == "getViewMaps") return new GetViewMaps(ctx, titleFor(ctx, *r, isi));
  // The action goes along with the screen name because words share screens: "laba_rugi_retail" and
  // "laba_rugi_resto" both arrive as "LabaRugi", and only the action tells them apart.
  if (QWidget* backoffice = backofficeScreen(ctx, screen, action, isi, data)) return backoffice;
  if (screen == "Profil") return new Profil(ctx);
  if (screen == "Kontak") return new Kontak(ctx);
  if (screen == "Bantuan") return new Bantuan(ctx);
  if (QWidget* report = reportScreen(ctx, screen, action, isi, data)) return report;
  if (QWidget* settings = settingsScreen(ctx, screen)) return settings;

  // Reached by a route whose screen nobody above has built. The page shows the route's names and
  // carries the values its Handed kind lists.
  auto* page = new PlaceholderPage(ctx, action, QString::fromUtf8(r->screen), titleFor(ctx, *r, isi));
  if (hasHandedIsi(r->handed)) page->isi = isi;
  if (hasHandedData(r->handed)) page->data = data;
  if (r->handed == Handed::embedded) page->setProperty("embedded", true);
  if (r->handed == Handed::compact) page->setProperty("compact", false);
  return page;
}

// Splits at the first "_": "simpan_produk_masuk" saves to "produk_masuk". The hyphen is no
// separator, so "simpan-edit_produk" has the first word "simpan-edit" and is not mistaken for a
// plain save.
ButtonProses parseButtonProses(const QString& action) {
  const QString first = action.section('_', 0, 0);
  // Only the leading word is taken off, so a table whose name holds the same word keeps its name.
  if (first == "simpan") return {ButtonProses::Kind::simpan, action.mid(QStringLiteral("simpan_").size())};
  if (first == "simpan-edit")
    return {ButtonProses::Kind::simpanEdit, action.mid(QStringLiteral("simpan-edit_").size())};
  // "<word>_<table>" names its table after the first "_"; an action without one names it whole.
  const int cut = action.indexOf('_');
  // "tambah_produk_masuk" gives "produk_masuk", and "produk" stays "produk".
  return {ButtonProses::Kind::screens, cut < 0 ? action : action.mid(cut + 1)};
}

// Exactly one branch runs, and it takes over done by move. isi is used only by the update.
void SetActionButtonProses(Context& ctx, const QString& action, const json& isi, QWidget* context,
                           std::function<void()> done) {
  ButtonProses p = parseButtonProses(action);
  switch (p.kind) {
    case ButtonProses::Kind::simpan:
      SimpanCrud(ctx, p.table, context, std::move(done));
      return;
    case ButtonProses::Kind::simpanEdit:
      UpdateCrud(ctx, p.table, context, isi, std::move(done));
      return;
    case ButtonProses::Kind::screens: {
      // The screens of the table the action names; a name without a definition row opens the screen
      // that says so.
      json table = json::object();
      // table starts as an empty object and is replaced only when a row comes back, so
      // koneksiWidget is given an object either way. Of several rows, the first counts.
      guarded(ctx, "SetActionButtonProses", [&] {
        auto rows = net::getSqliteJson(ctx, p.table.toStdString());
        if (!rows.empty()) table = rows[0];
      });
      Navigate(context, koneksiWidget(ctx, table, QString()), std::move(done));
      return;
    }
  }
}

// Takes out spaces, hyphens, dots and brackets, then accepts only digits with an optional leading
// "+": "0812-3456" becomes "08123456", while "0812 ext 5" gives an empty string. Both callers put
// the result straight into a URL, so nothing with a meaning there, such as "&", may remain.
QString dialableNumber(const QString& number) {
  QString n = number.trimmed();
  n.remove(QRegularExpression(QStringLiteral("[ \\-.()]")));
  static const QRegularExpression valid(QStringLiteral("^\\+?[0-9]+$"));
  return valid.match(n).hasMatch() ? n : QString();
}

// False covers three cases: a number that cannot be dialled, no handler for the link, and a launch
// that failed.
bool openCall(const QString& number) {
  QString n = dialableNumber(number);
  if (n.isEmpty()) return false;
  QUrl url("tel:" + n);
  UrlLauncher& launcher = urlLauncher();
  if (!launcher.canLaunch(url)) {
    logLine("openCall: no handler for telephone links");
    return false;
  }
  return launcher.launch(url);
}

bool openWa(const QString& number) {
  QString n = dialableNumber(number);
  if (n.isEmpty()) return false;
  // A leading 0 is the domestic form, replaced by Indonesia's country code: "0812345" becomes
  // "+62812345". Numbers that start otherwise are left as they are.
  if (n.startsWith('0')) n = "+62" + n.mid(1);
  UrlLauncher& launcher = urlLauncher();
  QUrl app("whatsapp://send?phone=" + n);
  // The installed app comes first. Once it is said to be available, its launch result is final,
  // and the web link is not tried after a failure.
  if (launcher.canLaunch(app)) return launcher.launch(app);
  // The web link takes the number in international form without the plus sign, so "+62812345" goes
  // in as "62812345".
  QString digits = n.startsWith('+') ? n.mid(1) : n;
  QUrl web("https://wa.me/" + digits + "?text=");
  if (launcher.canLaunch(web)) return launcher.launch(web);
  logLine("openWa: the chat link cannot be opened");
  return false;
}

bool openUrl(const QString& address) {
  // Strict mode makes a malformed address invalid where the default mode would try to repair it.
  QUrl url(address.trimmed(), QUrl::StrictMode);
  // An address without a scheme is refused and not completed, as are other schemes and a URL
  // without a host.
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) return false;
  UrlLauncher& launcher = urlLauncher();
  if (!launcher.canLaunch(url)) return false;
  return launcher.launch(url);
}

// Percent encoding turns "Toko A & B" into "Toko%20A%20%26%20B". The result is plain ASCII even
// for other scripts, so fromLatin1 loses nothing.
bool openMap(const QString& text) {
  // Encoded as one value, so a "&" or "#" in a shop's address cannot change the link.
  QUrl url("https://www.google.com/maps/search/?api=1&query=" + QString::fromLatin1(QUrl::toPercentEncoding(text)));
  UrlLauncher& launcher = urlLauncher();
  // launch() runs only if canLaunch() agreed; either failure ends in the same log line and false.
  if (!launcher.canLaunch(url) || !launcher.launch(url)) {
    logLine("Could not open the map.");
    return false;
  }
  return true;
}

}  // namespace lumora::app
