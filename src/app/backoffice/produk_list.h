#pragma once
// Row views of one transaction line inside a list. They draw only what the caller hands them: the
// line (jumlah, harga, total, status_transaksi; nama_transaksi for a service), the catalogue item
// (nama, gambar) and finished texts, empty for none.
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>

namespace lumora {
class Context;
}

namespace lumora::app::produk_list {

// A product or menu line: the item's round picture and name, "jumlah x harga = total", "Bonus ..."
// and "Potongan ..." when given, the tag "Data Produk " + status_transaksi and the sales tag.
QWidget* setListView(Context& ctx, const nlohmann::ordered_json& line, const nlohmann::ordered_json& item,
                     const QString& bonus, const QString& potongan, const QString& sales);

// A service line: its name, the amount line, "Potongan Harga : ..." when given, the tag
// "Dikerjakan Oleh : " + teknisi (always), the status tag and the sales tag.
QWidget* setListViewService(Context& ctx, const nlohmann::ordered_json& line, const QString& teknisi,
                            const QString& sales, const QString& potongan);

}  // namespace lumora::app::produk_list
