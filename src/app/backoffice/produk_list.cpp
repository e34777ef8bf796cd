#include "app/backoffice/produk_list.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/cashier/pos_widgets.h"
#include "app/common/images.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app::produk_list {
namespace {

const QColor kDarkGrey(0x37, 0x41, 0x51);
const QColor kMidGrey(0x6b, 0x72, 0x80);
const QColor kBlue(0x02, 0x56, 0xb1);
const QColor kRed(0xd3, 0x2f, 0x2f);

QString text(const nlohmann::ordered_json& row, const char* key) {
  return QString::fromStdString(sales::asText(sales::field(row, key)));
}

// The card with its status tag (blue once settled) and, when given, the sales tag.
BadgedCard* card(Context& ctx, const nlohmann::ordered_json& line, const QString& sales, const QString& objectName) {
  auto* row = new BadgedCard;
  row->setObjectName(objectName);
  const double mini = std::max(10.0, ctx.setting_size.font_mini);
  const QString status = text(line, "status_transaksi");
  const bool settled = status == "Lunas" || status == "Lunas Tenor";
  row->addBadge(badge("Data Produk " + status, settled ? kBlue : kRed, Qt::white, mini, "rowStatus"),
                BadgedCard::Corner::topLeft);
  if (!sales.isEmpty()) row->addBadge(badge(sales, kBlue, Qt::white, mini, "rowSales"), BadgedCard::Corner::topRight);
  // Room above the texts for the tags.
  row->content()->addSpacing(12);
  return row;
}

QLabel* line(const QString& t, QColor color, double size, const QString& objectName) {
  return boldLabel(t, color, size, objectName, true);
}

}  // namespace

QWidget* setListView(Context& ctx, const nlohmann::ordered_json& l, const nlohmann::ordered_json& item,
                     const QString& bonus, const QString& potongan, const QString& sales) {
  const auto& s = ctx.setting_size;
  BadgedCard* row = card(ctx, l, sales, "produkListRow");
  auto* h = new QHBoxLayout;
  const int avatar = std::max(40, static_cast<int>(s.gambar_list));
  h->addWidget(hostPicture(ctx, text(item, "gambar"), avatar, avatar, true), 0, Qt::AlignVCenter);
  h->addSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(line(text(item, "nama"), kDarkGrey, std::max(12.0, s.font_besar), "rowNama"));
  texts->addWidget(line(quantityLine(l), kMidGrey, std::max(11.0, s.font_kecil), "rowJumlah"));
  if (!bonus.isEmpty()) texts->addWidget(line("Bonus " + bonus, kBlue, std::max(11.0, s.font_kecil), "rowBonus"));
  if (!potongan.isEmpty())
    texts->addWidget(line("Potongan " + rupiahText(potongan.toDouble()), kRed, std::max(11.0, s.font_kecil),
                          "rowPotongan"));
  h->addLayout(texts, 1);
  row->content()->addLayout(h);
  return row;
}

QWidget* setListViewService(Context& ctx, const nlohmann::ordered_json& l, const QString& teknisi,
                            const QString& sales, const QString& potongan) {
  const auto& s = ctx.setting_size;
  BadgedCard* row = card(ctx, l, sales, "produkListServiceRow");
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

}  // namespace lumora::app::produk_list
