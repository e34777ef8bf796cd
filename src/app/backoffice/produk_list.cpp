/*
 * Builds the cards that show single transaction lines, and the header with search, scan and
 * delete-all above them. The card builders keep no state: each reads a JSON line and returns a new
 * card without a parent, which the caller has to place. Most start from card(), which sets the
 * status tag, and then add their texts. The header keeps its search text in text slot 11 and
 * reports to the page through the callbacks in HeaderActions, testing that each is set before
 * calling it.
 */
#include "app/backoffice/produk_list.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "app/forms/icons.h"
#include "app/forms/list_icons.h"
#include "backoffice/line_operations.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app::produk_list {
namespace {

// The greys are for names and quantities. Blue marks a settled status, the sales and worker tags,
// the bonus and the rental period; red marks an open status, discounts and the credit total.
const QColor kDarkGrey(0x37, 0x41, 0x51);
const QColor kMidGrey(0x6b, 0x72, 0x80);
const QColor kBlue(0x02, 0x56, 0xb1);
const QColor kRed(0xd3, 0x2f, 0x2f);

QString text(const nlohmann::ordered_json& row, const char* key) {
  return QString::fromStdString(sales::asText(sales::field(row, key)));
}

// The card with its status tag (blue once settled, at the top left unless said otherwise) and, when
// given, the sales tag.
BadgedCard* card(Context& ctx, const nlohmann::ordered_json& line, const QString& sales, const QString& objectName,
                 const std::function<bool(const QString&)>& settledWhen = {},
                 BadgedCard::Corner statusCorner = BadgedCard::Corner::topLeft) {
  auto* row = new BadgedCard;
  row->setObjectName(objectName);
  // Sizes from the settings have a floor so that small settings stay readable: a font_mini of 8
  // gives 10 here, 12 stays 12.
  const double mini = std::max(10.0, ctx.setting_size.font_mini);
  const QString status = text(line, "status_transaksi");
  // A given settledWhen replaces the default test instead of adding to it. The default matches
  // exactly, so any other status, an empty one included, gets the red tag.
  const bool settled = settledWhen ? settledWhen(status) : status == "Lunas" || status == "Lunas Tenor";
  row->addBadge(badge("Data Produk " + status, settled ? kBlue : kRed, Qt::white, mini, "rowStatus"), statusCorner);
  // The sales tag has the top right corner, so a caller that moves the status there must pass
  // empty sales, as setListViewStok does.
  if (!sales.isEmpty()) row->addBadge(badge(sales, kBlue, Qt::white, mini, "rowSales"), BadgedCard::Corner::topRight);
  // Room above the texts for the tags.
  row->content()->addSpacing(12);
  return row;
}

// The card builders call their JSON row l because a parameter named line would hide this function.
QLabel* line(const QString& t, QColor color, double size, const QString& objectName) {
  return boldLabel(t, color, size, objectName, true);
}

// The picture and the texts of a product or menu line inside its card.
void fillItemRow(Context& ctx, BadgedCard* row, const nlohmann::ordered_json& l, const nlohmann::ordered_json& item,
                 const QString& bonus, const QString& potongan) {
  const auto& s = ctx.setting_size;
  auto* h = new QHBoxLayout;
  // The fraction is cut off before the floor applies: a gambar_list of 55.9 gives 55, and 30 gives
  // 40.
  const int avatar = std::max(40, static_cast<int>(s.gambar_list));
  h->addWidget(hostPicture(ctx, text(item, "gambar"), avatar, avatar, true), 0, Qt::AlignVCenter);
  h->addSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // The name and picture come from item, the quantity from the line itself.
  texts->addWidget(line(text(item, "nama"), kDarkGrey, std::max(12.0, s.font_besar), "rowNama"));
  texts->addWidget(line(quantityLine(l), kMidGrey, std::max(11.0, s.font_kecil), "rowJumlah"));
  // Only an empty string leaves the bonus out; "0" would still show as "Bonus 0".
  if (!bonus.isEmpty()) texts->addWidget(line("Bonus " + bonus, kBlue, std::max(11.0, s.font_kecil), "rowBonus"));
  if (!potongan.isEmpty())
    texts->addWidget(line("Potongan " + rupiahText(potongan.toDouble()), kRed, std::max(11.0, s.font_kecil),
                          "rowPotongan"));
  h->addLayout(texts, 1);
  row->content()->addLayout(h);
}

}  // namespace

QWidget* setListView(Context& ctx, const nlohmann::ordered_json& l, const nlohmann::ordered_json& item,
                     const QString& bonus, const QString& potongan, const QString& sales) {
  BadgedCard* row = card(ctx, l, sales, "produkListRow");
  fillItemRow(ctx, row, l, item, bonus, potongan);
  return row;
}

QWidget* setListViewStok(Context& ctx, const nlohmann::ordered_json& l, const nlohmann::ordered_json& item,
                         const QString& bonus, const QString& potongan) {
  // Stock lines have their own settled status: "Tersimpan" is blue here, and "Lunas" would be red.
  BadgedCard* row = card(ctx, l, "", "produkStokRow", [](const QString& status) { return status == "Tersimpan"; },
                         BadgedCard::Corner::topRight);
  fillItemRow(ctx, row, l, item, bonus, potongan);
  return row;
}

QWidget* setListViewService(Context& ctx, const nlohmann::ordered_json& l, const QString& teknisi,
                            const QString& sales, const QString& potongan) {
  const auto& s = ctx.setting_size;
  BadgedCard* row = card(ctx, l, sales, "produkListServiceRow");
  // A service line has no item behind it, so the name comes from the line and there is no picture.
  row->content()->addWidget(line(text(l, "nama_transaksi"), kDarkGrey, std::max(12.0, s.font_besar), "rowNama"));
  row->content()->addWidget(line(quantityLine(l), kMidGrey, std::max(11.0, s.font_kecil), "rowJumlah"));
  if (!potongan.isEmpty())
    row->content()->addWidget(line("Potongan Harga : " + rupiahText(potongan.toDouble()), kRed,
                                   std::max(11.0, s.font_kecil), "rowPotongan"));
  // Room under the texts for the workers' tag.
  row->content()->addSpacing(14);
  row->addBadge(badge("Dikerjakan Oleh : " + teknisi, kBlue, Qt::white, std::max(10.0, s.font_mini), "rowDikerjakan"),
                BadgedCard::Corner::bottomRight, QPoint(12, 6));
  return row;
}

QWidget* setListViewRental(Context& ctx, const nlohmann::ordered_json& l, const QString& teknisi,
                           const QString& sales, const QString& potongan, const QString& periode,
                           const QString& foto) {
  const auto& s = ctx.setting_size;
  // Built without card(), so a rental row has no status tag. That frees the top left corner for
  // the sales tag, and the room above the texts is added only when that tag is there.
  auto* row = new BadgedCard;
  row->setObjectName("produkListRentalRow");
  const double mini = std::max(10.0, s.font_mini);
  if (!sales.isEmpty()) {
    // The factor is about 1.29, so the tag is larger than the other small ones: a font_mini of 10
    // gives about 12.9, while 7 gives 9 and is raised to 10.
    row->addBadge(badge(sales, kBlue, Qt::white, std::max(10.0, s.font_mini * 11.07 / 8.61), "rowSales"),
                  BadgedCard::Corner::topLeft);
    row->content()->addSpacing(12);
  }
  auto* h = new QHBoxLayout;
  const int avatar = std::max(40, static_cast<int>(s.gambar_list));
  h->addWidget(hostPicture(ctx, foto, avatar, avatar, true), 0, Qt::AlignVCenter);
  h->addSpacing(16);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(line(text(l, "nama_transaksi"), kDarkGrey, std::max(12.0, s.font_besar), "rowNama"));
  texts->addWidget(line(quantityLine(l), kMidGrey, std::max(11.0, s.font_kecil), "rowJumlah"));
  texts->addWidget(line(periode, kBlue, std::max(11.0, s.font_kecil), "rowPeriode"));
  if (!potongan.isEmpty())
    texts->addWidget(line("Potongan Harga : " + rupiahText(static_cast<double>(sales::asInt(potongan.toStdString()))),
                          kRed, std::max(11.0, s.font_kecil), "rowPotongan"));
  h->addLayout(texts, 1);
  row->content()->addLayout(h);
  // Without a worker both the tag and the room kept for it are left out.
  if (!teknisi.isEmpty()) {
    row->content()->addSpacing(14);
    row->addBadge(badge("Dikerjakan Oleh : " + teknisi, kBlue, Qt::white, mini, "rowDikerjakan"),
                  BadgedCard::Corner::bottomRight, QPoint(12, 6));
  }
  return row;
}

QWidget* setListViewKredit(Context& ctx, const nlohmann::ordered_json& l) {
  const auto& s = ctx.setting_size;
  // Uses the default settled test, so "Lunas" and "Lunas Tenor" are both blue. The row shows the
  // line's total in place of a quantity.
  BadgedCard* row = card(ctx, l, "", "produkListKreditRow");
  row->content()->addWidget(line(text(l, "nama_transaksi"), kDarkGrey, std::max(12.0, s.font_besar), "rowNama"));
  row->content()->addWidget(line("Total = " + rupiahText(static_cast<double>(sales::asInt(sales::field(l, "total")))),
                                 kRed, std::max(11.0, s.font_kecil), "rowTotal"));
  return row;
}

HeaderProduk::HeaderProduk(Context& ctx, const backoffice::StockForm& form, HeaderActions actions, QWidget* parent)
    : QWidget(parent), ctx_(ctx), form_(form), actions_(std::move(actions)) {
  setObjectName("headerProduk");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#headerProduk { background: white; border-bottom: 1px solid #e3e8ef; }");
  const auto& sz = ctx.setting_size;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 8, 10, 8);
  row->setSpacing(8);
  auto* box = new QFrame;
  box->setObjectName("headerSearchBox");
  box->setStyleSheet("#headerSearchBox { background: #f2f4f7; border-radius: 18px; }");
  auto* inner = new QHBoxLayout(box);
  inner->setContentsMargins(14, 2, 4, 2);
  // Starts with the text kept in slot 11, so an earlier search term is still there when the header
  // is built again.
  search_ = new QLineEdit(QString::fromStdString(ctx.formSlots.EditTextku(11)));
  search_->setObjectName("headerSearch");
  search_->setPlaceholderText("Search");
  search_->setFrame(false);
  search_->setFont(sizedFont(sz.font_sedang));
  search_->setStyleSheet("background: transparent; color: #0f2e48;");
  inner->addWidget(search_, 1);
  auto* clear = new ListIconButton(ListIcon::clear, "Reset Pencarian", 30, 24, QColor(0x5c, 0x6b, 0x7f));
  clear->setObjectName("resetPencarian");
  clear_ = clear;
  inner->addWidget(clear);
  row->addWidget(box, 1);
  // textEdited fires only for the user's typing, not for changes made in code. The reset button
  // below therefore has to empty the slot and call onSearch itself; with textChanged its search
  // would run twice.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) {
    ctx_.formSlots.setEdit(11)->setText(t.toStdString());
    if (actions_.onSearch) guarded(ctx_, "onSearch", [&] { actions_.onSearch(t); });
  });
  connect(clear, &QAbstractButton::clicked, this, [this] {
    search_->clear();
    ctx_.formSlots.setEdit(11)->setText("");
    if (actions_.onSearch) guarded(ctx_, "onSearch", [&] { actions_.onSearch(""); });
  });
  // A form that can't be edited gets the search box alone; everything after this changes its
  // lines.
  if (!form_.editable()) return;
  const QColor theme = themeColor(ctx);
  // Scanning needs a scan callback and is not offered for incoming materials.
  if (actions_.scan && form_.add != backoffice::kAddBahanMasuk) {
    auto* scan = new QToolButton;
    scan->setObjectName("scanProduk");
    scan->setToolTip("Scan Produk");
    scan->setIcon(formIcon(FormIcon::barcode, theme, 24));
    scan->setIconSize(QSize(24, 24));
    scan->setAutoRaise(true);
    scan->setCursor(Qt::PointingHandCursor);
    scan_ = scan;
    row->addWidget(scan);
    connect(scan, &QAbstractButton::clicked, this, [this] {
      // Stays empty when the scan gives no line or fails, and then no editor opens. The list is
      // searched again in either case.
      std::optional<nlohmann::ordered_json> line;
      guarded(ctx_, "AddBarcode", [&] { line = actions_.scan(); });
      if (line && actions_.edit) actions_.edit(*line);
      if (actions_.onSearch) guarded(ctx_, "onSearch", [&] { actions_.onSearch(""); });
    });
  }
  auto* remove = new BarButton(BarButton::Icon::remove, "Hapus Data", QColor(0xd3, 0x2f, 0x2f), 36);
  remove->setObjectName("hapusSemua");
  deleteAll_ = remove;
  row->addWidget(remove);
  // The header can be destroyed while the question is open or the delete runs, so self is tested
  // after both. reload and then onSearch run even when the delete failed, which makes the page
  // show the lines as they now are.
  connect(remove, &QAbstractButton::clicked, this, [this] {
    QPointer<HeaderProduk> self(this);
    showAlertDialogProses(this, "Yakin Untuk Menghapus Semua Data ?", [self] {
      if (!self) return;
      popDialog(self);
      guarded(self->ctx_, "HapusAllProduct", [&] { backoffice::HapusAllProduct(self->ctx_, self->form_); });
      if (!self) return;
      if (self->actions_.reload) self->actions_.reload();
      if (self->actions_.onSearch) guarded(self->ctx_, "onSearch", [&] { self->actions_.onSearch(""); });
    });
  });
}

void HeaderProduk::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Done on every show and not once in the constructor, so coming back to the page puts the cursor
  // in the search box again.
  search_->setFocus(Qt::OtherFocusReason);
}

HeaderProduk* setHeaderProduk(Context& ctx, const backoffice::StockForm& form, HeaderActions actions) {
  return new HeaderProduk(ctx, form, std::move(actions));
}

}  // namespace lumora::app::produk_list
