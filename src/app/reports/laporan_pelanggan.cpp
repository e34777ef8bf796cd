/*
 * Shows a searchable list of customers or patients, the history of the one tapped, and a sheet
 * with the details of one history entry. The PersonKind passed from the list to the history
 * chooses the queries, titles and fields at each step. The list draws from a row holder that its
 * search refills. The history opens with a progress ring, loads its lines on a later turn of the
 * event loop and then swaps the ring for the rows or an error view. Tapping a line reads the sale
 * by its transaction code and builds the sheet.
 */
#include "app/reports/laporan_pelanggan.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "app/common/empty_notice.h"
#include "app/common/buttons.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/profile/profile_widgets.h"
#include "app/reports/report_parts.h"
#include "app/reports/report_row_list.h"
#include "app/shell/page_content.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "common/money.h"
#include "layout/layout_records.h"
#include "reports/laporan_pelanggan.h"
#include "reports/rekam_medis.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

namespace {

QString textAt(const Json& row, const char* key) { return rowText(row, key); }
std::string str(const Json& row, const char* key) { return textAt(row, key).toStdString(); }

// Must name the same holder that search refills for this kind; otherwise the list would show rows
// the search never touches. Any kind other than pelanggan gets the medical records.
reports::PagedRows& holderOf(Context& ctx, PersonKind kind) {
  if (kind == PersonKind::pelanggan) return reports::laporanPelangganList(ctx);
  return reports::rekamMedisList(ctx);
}

void search(Context& ctx, PersonKind kind) {
  if (kind == PersonKind::pelanggan)
    reports::laporanPelangganList(ctx).onSearchTextChanged(ctx);
  else
    reports::rekamMedisList(ctx).onSearchTextChanged(ctx);
}

// The empty notice of a history: the grey text over the faded picture.
QWidget* emptyHistory(Context& ctx, const QString& text, const QString& picture) {
  // Two thirds of the card picture size, with 120 standing in when the setting is zero or less:
  // unset gives 80, a setting of 150 gives 100.
  const int side = static_cast<int>((ctx.setting_size.gambar_kartu > 0 ? ctx.setting_size.gambar_kartu : 120) * 2 / 3);
  return emptyNotice(text, hostPicture(ctx, picture, side, side),
                     {.name = "historyEmpty", .font = sizedFont(ctx.setting_size.font_sedang)})
      .box;
}

// A white card of label " : " value rows.
QWidget* valueCard(const QList<QPair<QString, QString>>& rows, double size, const QString& name) {
  auto* card = new QFrame;
  card->setObjectName(name);
  card->setAttribute(Qt::WA_StyledBackground);
  // name is both the object name and the selector, so it must be free of spaces; the rule then
  // applies to this card and not to the rows inside.
  card->setStyleSheet("#" + name + " { background: white; border-radius: 6px; }");
  auto* v = new QVBoxLayout(card);
  v->setContentsMargins(10, 8, 10, 8);
  v->setSpacing(4);
  for (const auto& [label, value] : rows) {
    QWidget* row = TextColom(label, value, size);
    row->setProperty("label", label);
    row->setProperty("value", value);
    v->addWidget(row);
  }
  return card;
}

// A missing key, a null and text without a leading number all come out as 0. Text is parsed as a
// number and then rounded to a whole amount, halves away from zero: "12500.5" becomes 12501 before
// formatting.
QString money(const Json& row, const char* key) {
  auto it = row.find(key);
  double v = 0;
  if (it != row.end()) {
    if (it->is_number()) v = it->get<double>();
    else if (it->is_string()) v = std::atof(it->get<std::string>().c_str());
  }
  return QString::fromStdString(rupiah(static_cast<double>(std::llround(v))));
}

}  // namespace

// ---- the list

PersonList::PersonList(Context& ctx, PersonKind kind, const ActionData& data, QWidget* parent)
    : QWidget(parent), ctx_(ctx), kind_(kind), data_(data) {
  const bool pelanggan = kind == PersonKind::pelanggan;
  setObjectName(pelanggan ? "LaporanPelanggan" : "LaporanRekamMedis");
  // The reset comes before the search box and the first search are made, so both start from
  // emptied slots and not from values another screen left there.
  ctx.formSlots.setResetdata();
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* bar = new QWidget;
  bar->setObjectName("personListBar");
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("#personListBar { background: %1; }").arg(themeColor(ctx).name()));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 6, 12, 6);
  row->setSpacing(8);
  TitleBar* title = reportTitleBar(ctx, pelanggan ? "Laporan Pelanggan" : "Rekam Medis", this);
  title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  row->addWidget(title, 1);
  row->addWidget(reportSearchBox(ctx, "personSearch", [this] { search(ctx_, kind_); }), 1);
  col->addWidget(bar);
  // Fills the holder before the list widget below is built on it, so the list can start with rows.
  guarded(ctx, "PersonList", [&] { search(ctx, kind); });
  QPointer<PersonList> self(this);
  // The tap handler takes its own copy of the row, since r is only a reference handed in for the
  // call, and checks the QPointer before it uses the screen.
  list_ = new ReportRowList(
      ctx, holderOf(ctx, kind), "personList",
      pelanggan ? reports::kPelangganKosong : reports::kRekamMedisKosong, [self, pelanggan](const Json& r, size_t i) -> QWidget* {
        const QString subtitle = pelanggan ? textAt(r, "alamat") + ", NIK " + textAt(r, "nik")
                                           : textAt(r, "no_rekam_medis") + ", NIK " + textAt(r, "nik");
        return reportListRow(self->ctx_, QString("personRow_%1").arg(i), textAt(r, "nama"), subtitle, [self, r] {
          if (self) guardedTap(self->ctx_, "PersonList", [&] { self->openPerson(r); });
        });
      });
  col->addWidget(list_, 1);
}

void PersonList::openPerson(const Json& row) {
  const bool pelanggan = kind_ == PersonKind::pelanggan;
  // The pointer form of any_cast gives null instead of throwing when data_ holds some other type,
  // and the second test rejects an empty function. With a usable one the entry to show is handed
  // to that function, and no page is pushed here.
  if (const auto* replace = std::any_cast<ReplaceEntry>(&data_); replace && *replace) {
    (*replace)(Json{{"nama", pelanggan ? "Laporan Pelanggan Detail" : "REKAM MEDIS DETAIL"},
                    {"class", pelanggan ? "laporan_pelanggan_detail" : "rekam_medis_detail"},
                    {"status", "SetAction"},
                    {"data", row}});
    return;
  }
  Navigate(this, new PersonHistory(ctx_, kind_, row));
}

// ---- the history

PersonHistory::PersonHistory(Context& ctx, PersonKind kind, Json person, QWidget* parent)
    : QWidget(parent), ctx_(ctx), kind_(kind), person_(std::move(person)) {
  const bool pelanggan = kind == PersonKind::pelanggan;
  setObjectName(pelanggan ? "LaporanPelangganDetail" : "LaporanRekamMedisDetail");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  const QString title = pelanggan ? textAt(person_, "nik") + " - " + textAt(person_, "nama")
                                  : textAt(person_, "no_rekam_medis") + " - " + textAt(person_, "nama");
  col->addWidget(reportTitleBar(ctx, title, this));
  body_ = new CircularProgress;
  body_->setObjectName("historyLoading");
  col->addWidget(body_, 1);
  QPointer<PersonHistory> self(this);
  // A zero timer lets the constructor finish and hands control back to the event loop before the
  // blocking reads start, so the page and its progress ring can be shown first. The timer is bound
  // to this and does not fire once the page is destroyed.
  QTimer::singleShot(0, this, [self] {
    if (self) self->getDetail();
  });
}

// Empty until getDetail has read the history successfully, since column_ is set there. The name
// test keeps out the separators between the rows, and spacers have no widget at all.
QList<QWidget*> PersonHistory::rows() const {
  QList<QWidget*> out;
  if (!column_) return out;
  for (int i = 0; i < column_->count(); ++i)
    if (QWidget* w = column_->itemAt(i)->widget(); w && w->objectName().startsWith("historyRow_")) out << w;
  return out;
}

// Builds the replacement body in next: an error view if a read throws, else the scroll area with
// rows or the empty notice. Whichever it is, it takes the place of body_ at the end.
void PersonHistory::getDetail() {
  const bool pelanggan = kind_ == PersonKind::pelanggan;
  db::SqliteJson lines;
  std::string picture;
  QWidget* next = nullptr;
  try {
    picture = reports::historyPicture(ctx_, pelanggan ? "_transaksi_detail" : "_transaksi_pemeriksaan");
    lines = pelanggan ? reports::rentalHistory(ctx_, str(person_, "nik"), getDateTime(ctx_.clock()))
                      : reports::medicalHistory(ctx_, str(person_, "no_rekam_medis"));
  } catch (const std::exception& e) {
    logLine(std::string("person history: ") + errorText(e));
    next = ErrorLoad(window());
  }
  if (!next) {
    QVBoxLayout* list = nullptr;
    QScrollArea* scroll = reportScroll("historyList", &list);
    scroll->setStyleSheet("QScrollArea, #historyListBody { background: #eef1f5; }");
    column_ = list;
    list->addSpacing(20);
    const QString pic = QString::fromStdString(picture);
    if (lines.empty())
      list->addWidget(emptyHistory(ctx_, pelanggan ? reports::kDetailPelangganKosong : reports::kDetailRekamMedisKosong, pic));
    for (size_t i = 0; i < lines.size(); ++i) {
      list->addWidget(historyRow(lines[i], i, pic));
      auto* line = new QFrame;
      line->setFrameShape(QFrame::HLine);
      line->setStyleSheet("color: #d9dee5;");
      list->addWidget(line);
    }
    list->addStretch(1);
    next = scroll;
  }
  // replaceWidget only takes the old widget out of the layout; it stays a child of the page and
  // has to be deleted separately. body_ must then point at the new widget, as the old one is about
  // to go.
  layout()->replaceWidget(body_, next);
  body_->deleteLater();
  body_ = next;
}

QWidget* PersonHistory::historyRow(const Json& line, size_t i, const QString& picture) {
  const bool pelanggan = kind_ == PersonKind::pelanggan;
  QString title, subtitle;
  const std::string status = str(line, "status_transaksi1");
  uint32_t colour = 0;
  if (pelanggan) {
    title = textAt(line, "kode_transaksi") + " - " + textAt(line, "nama");
    subtitle = QString::fromStdString(UbahDateTime3(str(line, "waktu_mulai")) + " Sampai " +
                                      UbahDateTime3(str(line, "waktu_selesai")));
    colour = reports::rentalBadgeColour(status);
  } else {
    title = textAt(line, "kode_transaksi") + " - " + QString::fromStdString(UbahDateTime1(str(line, "tgl")));
    subtitle = textAt(line, "jenis_pelayanan") + " " + textAt(line, "no_bpjs") + "\n" + textAt(line, "keluhan_penyakit");
    colour = reports::visitBadgeColour(status);
  }
  QPointer<PersonHistory> self(this);
  const int side = static_cast<int>(ctx_.setting_size.gambar_list > 0 ? ctx_.setting_size.gambar_list : 48);
  QWidget* icon = hostPicture(ctx_, picture, side, side);
  QWidget* tile = chevronTile(QString("historyRow_%1").arg(i), icon, title, subtitle, ctx_.setting_size.font_sedang,
                              ctx_.setting_size.font_kecil, [self, line] {
                                if (self) guardedTap(self->ctx_, "PersonHistory", [&] { self->openRecord(line); });
                              });
  tile->setStyleSheet("TapArea { background: white; } TapArea:focus { background: #e8eef6; }");
  // The 18 px top margin makes room for the badge, which is laid over the tile at y = 1 and is not
  // part of its layout.
  if (auto* l = tile->layout()) l->setContentsMargins(16, 18, 12, 8);
  // Being outside the layout, the badge gets its size, position and stacking by hand below.
  // adjustSize has to follow the font and style changes, or the label would keep a size measured
  // for the old font.
  auto* badge = new QLabel(QString::fromStdString(status), tile);
  badge->setObjectName("historyBadge");
  // The property keeps the alpha, the style sheet drops it: 0xFF4CAF50 would be stored as
  // "#ff4caf50" and painted as "#4caf50".
  badge->setProperty("colour", QColor::fromRgba(colour).name(QColor::HexArgb));
  badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 0 6px;")
                           .arg(QColor::fromRgba(colour).name()));
  QFont f = badge->font();
  // At least 9 px, and 10 when no size is set: a setting of 7 gives 9, 0 gives 10, 12 stays 12.
  f.setPixelSize(static_cast<int>(std::max(9.0, ctx_.setting_size.font_mini > 0 ? ctx_.setting_size.font_mini : 10)));
  badge->setFont(f);
  badge->adjustSize();
  badge->move(10, 1);
  badge->raise();
  return tile;
}

// The host is looked up first, so no sale is read when there is nowhere to show it. The sheet
// builders do not catch what their reads throw; it passes through here to the guardedTap set up in
// historyRow.
void PersonHistory::openRecord(const Json& line) {
  DialogHost* host = dialogHostOf(this);
  if (!host) return;
  QWidget* card = kind_ == PersonKind::pelanggan ? pelangganSheet(line) : pasienSheet(line);
  if (card) host->openSheet(card, 0.8);
}

namespace {

// Returns a card without a parent, so the caller has to hand it on to an owner. list must be a
// valid pointer: it receives the inner layout that the caller fills, and it is used here as soon
// as reportScroll has set it.
QWidget* sheetFrame(Context& ctx, const QString& title, QVBoxLayout** list) {
  auto* card = new QWidget;
  card->setObjectName("historySheet");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet("#historySheet { background: #eef1f5; }");
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ColorBarr(ctx, title));
  QScrollArea* scroll = reportScroll("historySheetScroll", list);
  (*list)->setContentsMargins(12, 0, 12, 0);
  (*list)->setSpacing(4);
  col->addWidget(scroll, 1);
  return card;
}

QWidget* heading(Context& ctx, const QString& text) {
  QWidget* h = TextViewLeft(text, ctx.setting_size.font_judul > 0 ? ctx.setting_size.font_judul : 14);
  h->setProperty("heading", text);
  return h;
}

}  // namespace

// Joins three sources: person_ for the customer, the sale header for the transaction, and the
// tapped line for the rental, including the total price shown with the transaction.
QWidget* PersonHistory::pelangganSheet(const Json& line) {
  // Read before any widget is created, so a throw here leaves no parentless card behind.
  const Json header = reports::saleHeader(ctx_, str(line, "kode_transaksi"));
  QVBoxLayout* list = nullptr;
  QWidget* card = sheetFrame(ctx_, textAt(line, "kode_transaksi") + " - " + QString::fromStdString(UbahDateTime1(str(header, "tgl"))),
                             &list);
  const double size = ctx_.setting_size.font_kecil;
  list->addSpacing(5);
  list->addWidget(heading(ctx_, "DATA PELANGGAN"));
  QWidget* pelanggan = valueCard({{"NIK", textAt(person_, "nik")},
                                  {"Nama", textAt(person_, "nama")},
                                  {"Jenis Kelamin", textAt(person_, "jenkel")},
                                  {"Tempat Lahir", textAt(person_, "tempat_lahir")},
                                  {"Tanggal Lahir", textAt(person_, "tgl_lahir")},
                                  {"Alamat Lengkap", textAt(person_, "alamat")},
                                  {"No Telepon/WhatsApp", textAt(person_, "tlp")}},
                                 size, "dataPelanggan");
  const QString tlp = textAt(person_, "tlp");
  QWidget* wa = Button(ctx_, card, "wa", "Hubungi WhatsApp", [tlp] { openWa(tlp); });
  wa->setObjectName("hubungiWhatsApp");
  // valueCard builds its card on a QVBoxLayout, which is what makes this unchecked cast hold.
  static_cast<QVBoxLayout*>(pelanggan->layout())->addWidget(wa);
  list->addWidget(pelanggan);
  list->addSpacing(20);
  list->addWidget(heading(ctx_, "DATA TRANSAKSI"));
  list->addWidget(valueCard({{"Kode Transaksi", textAt(header, "kode_transaksi")},
                             {"Nama Transaksi", textAt(header, "nama_transaksi")},
                             {"Jenis Pembayaran", textAt(header, "jenis_pembayaran")},
                             {"Status Transaksi", textAt(header, "status_transaksi")},
                             {"Total Harga", money(line, "total")}},
                            size, "dataTransaksi"));
  list->addSpacing(10);
  list->addWidget(heading(ctx_, "DATA LAYANAN RENTAL"));
  list->addWidget(valueCard({{"Nama Layanan", textAt(line, "nama")},
                             {"Waktu Mulai", QString::fromStdString(UbahDateTime3(str(line, "waktu_mulai")))},
                             {"Waktu Selesai", QString::fromStdString(UbahDateTime3(str(line, "waktu_selesai")))},
                             {"Jumlah Waktu", textAt(line, "jumlah_waktu") + " " + textAt(line, "jenis_waktu")},
                             {"Status", textAt(line, "status_transaksi1")}},
                            size, "dataLayanan"));
  list->addSpacing(60);
  list->addStretch(1);
  return card;
}

QWidget* PersonHistory::pasienSheet(const Json& line) {
  const std::string kode = str(line, "kode_transaksi");
  // The three reads use one transaction code and all come before the card is made, so a throw from
  // them cannot leave a half-built sheet without an owner.
  const Json header = reports::saleHeader(ctx_, kode);
  const auto doctors = reports::visitDoctors(ctx_, kode);
  const auto products = reports::visitProducts(ctx_, kode);
  QVBoxLayout* list = nullptr;
  const QString tgl = QString::fromStdString(UbahDateTime1(str(line, "tgl")));
  QWidget* card = sheetFrame(ctx_, textAt(line, "kode_transaksi") + " - " + tgl, &list);
  const double size = ctx_.setting_size.font_kecil;
  list->addSpacing(5);
  list->addWidget(heading(ctx_, "DATA PASIEN"));
  list->addWidget(valueCard({{"No Rekam Medis", textAt(person_, "no_rekam_medis")},
                             {"NIK", textAt(person_, "nik")},
                             {"Nama", textAt(person_, "nama")},
                             {"Jenis Kelamin", textAt(person_, "jenkel")},
                             {"Tempat Lahir", textAt(person_, "tempat_lahir")},
                             {"Tanggal Lahir", textAt(person_, "tgl_lahir")},
                             {"Alamat Lengkap", textAt(person_, "alamat")}},
                            size, "dataPasien"));
  list->addSpacing(10);
  list->addWidget(heading(ctx_, "DATA PEMERIKSAAN"));
  list->addWidget(valueCard({{"Tanggal", tgl},
                             {"Jenis Pelayanan", textAt(line, "jenis_pelayanan")},
                             {"No BPjS / KIS", textAt(line, "no_bpjs")},
                             {"Keluhan Penyakit", textAt(line, "keluhan_penyakit")},
                             {"Status Pemeriksaan", textAt(line, "status_transaksi")}},
                            size, "dataPemeriksaan"));
  list->addSpacing(10);
  list->addWidget(heading(ctx_, "DATA TRANSAKSI"));
  list->addWidget(valueCard({{"Kode Transaksi", textAt(header, "kode_transaksi")},
                             {"Nama Transaksi", textAt(header, "nama_transaksi")},
                             {"Jenis Pembayaran", textAt(header, "jenis_pembayaran")},
                             {"Status Transaksi", textAt(header, "status_transaksi")},
                             {"Total Harga", money(header, "total")}},
                            size, "dataTransaksi"));
  list->addSpacing(10);
  // The heading depends on there being rows; the loop then adds one card for each doctor, all
  // under the object name dataDokter, so a lookup by that name can match several.
  if (!doctors.empty()) list->addWidget(heading(ctx_, "DOKTER YANG TANGANI"));
  for (const auto& d : doctors)
    list->addWidget(valueCard({{"Nama Dokter", textAt(d, "nama_teknisi")},
                               {"Keahlian Dokter", textAt(d, "keahlian")},
                               {"Jenis Layanan", textAt(d, "nama_jasa")}},
                              size, "dataDokter"));
  list->addSpacing(10);
  // A visit without products gets neither heading nor card; a quantity of 3 is shown as "3 Item".
  if (!products.empty()) list->addWidget(heading(ctx_, "DATA PRODUK"));
  for (const auto& p : products)
    list->addWidget(valueCard({{"Nama Produk", textAt(p, "nama_produk")}, {"Jumlah", textAt(p, "jumlah") + " Item"}},
                              size, "dataProduk"));
  list->addSpacing(60);
  list->addStretch(1);
  return card;
}

}  // namespace lumora::app
