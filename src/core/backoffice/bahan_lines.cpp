/*
 * Reads what the raw-material purchase page shows: stored lines grouped and paired with their
 * materials, the picker's choices as one delimited text, and an HTML summary of the picked ids.
 * The transaction's lines come from the log table, while names, pictures and prices are looked up
 * in the material tables at the time of the call.
 */
#include "backoffice/bahan_lines.h"

#include <algorithm>

#include "backoffice/gaji_controller.h"
#include "backoffice/kind_config.h"
#include "common/context.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "forms/option_text.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;
using sales::field;
using sales::toSqlValue;

std::string bahanTable(const std::string& word) { return sales::shopTable(word, "_bahan"); }

}  // namespace

LinePage setListdataBahan(Context& ctx, const StockForm& form, const std::string& search) {
  auto& db = ctx.db();
  const std::string log = sales::shopTable(form.word, "_transaksi_log");
  std::string sql = "select * from " + log + " where kode_transaksi = ?";
  db::SqlValues values{kodeOf(ctx)};
  // The search text is bound as a value and never joined into the SQL.
  if (!search.empty()) {
    sql += std::string(" and nama_transaksi like ?") + db::kLikeEscape;
    values.push_back(db::likeContains(search));
  }
  // Sorting by id_transaksi first keeps the rows of one line next to each other, in local key
  // order.
  const Json rows = db.query(sql + " order by id_transaksi, " + sales::localKey(log), values);
  LinePage page;
  // Summed over the single rows before they are grouped, so bonus and discount rows count as well.
  for (const auto& r : rows) page.total += sales::asInt(field(r, "total"));
  const std::string materials = bahanTable(form.word);
  for (auto& g : lineGroups(rows)) {
    LineEntry e;
    auto item = db.query("select nama_bahan nama, gambar from " + materials + " where id = ? limit 1",
                         {toSqlValue(field(g.main, "id_produk"))});
    e.item = item.empty() ? Json{{"nama", field(g.main, "nama_transaksi")}, {"gambar", ""}} : item[0];
    // Moved only now, because the lookup and the fallback name above still read g.main.
    e.group = std::move(g);
    page.entries.push_back(std::move(e));
  }
  return page;
}

LineGroup bahanLineNow(Context& ctx, const StockForm& form, const Json& row) {
  const std::string log = sales::shopTable(form.word, "_transaksi_log");
  // Reads the whole line again instead of using the given row, whose companion rows a search may
  // have left out.
  auto rows = ctx.db().query("select * from " + log + " where id_transaksi = ? and kode_transaksi = ? order by " +
                                 sales::localKey(log),
                             {toSqlValue(field(row, "id_transaksi")), kodeOf(ctx)});
  // A bonus or discount row a search showed alone opens its line's main row.
  if (auto g = lineOf(rows, row)) return *std::move(g);
  LineGroup alone;
  alone.main = row;
  return alone;
}

std::shared_ptr<const forms::ItemSource> pilihBahanItems(Context& ctx, const StockForm& form) {
  const KindConfig config = readKindConfig(ctx, form.params, form.word);
  const std::string table = config.itemTable();
  // Not every kind's table has this column. An empty text then takes its place in the select, so
  // the price stays at position 2 and the name at 3.
  const bool satuan = db::tableColumnNames(ctx.db(), table).count("satuan") > 0;
  // A kind without a total or name expression gets the constant 0 or an empty text, and ifnull
  // does the same for null results.
  const std::string price = "ifnull(" + (config.totalSql.empty() ? std::string("0") : config.totalSql) + ", 0)";
  const std::string name = "ifnull(" + (config.namaSql.empty() ? std::string("''") : config.namaSql) + ", '')";
  std::string options;
  ctx.db().each("select distinct id, " + std::string(satuan ? "ifnull(satuan, '')" : "''") + ", " + price + ", " + name +
                    " from " + table + " where id is not null",
                {}, [&](const db::Database::RowReader& r) {
                  std::string nama(r.text(3));
                  // A "-" in the name could be mistaken for part of the "-!-" separator. Id 7,
                  // unit Kg, price 5000 and name Gula-Pasir become "7-!-Kg-!-5000-!-Gula
                  // Pasir-!-", with "_!_" between records.
                  std::replace(nama.begin(), nama.end(), '-', ' ');
                  options += (options.empty() ? "" : "_!_") + std::string(r.text(0)) + "-!-" + std::string(r.text(1)) +
                             "-!-" + std::string(r.text(2)) + "-!-" + nama + "-!-";
                });
  return forms::textItems(options);
}

std::string tampilPilihBahan(Context& ctx, const std::string& word, const std::string& picked) {
  std::string html;
  int number = 0;
  for (const auto& id : forms::splitOptions(picked)) {
    if (id.empty()) continue;
    // An id that reads as a whole number is bound as an integer, any other as text, so it is
    // compared in its own type.
    auto rows = ctx.db().query("select * from " + bahanTable(word) + " where id = ? limit 1",
                               {sales::parseInt64(id) ? db::SqlValue{*sales::parseInt64(id)} : db::SqlValue{id}});
    if (rows.empty()) continue;
    const Json& b = rows[0];
    // Only the value is escaped; the label goes in as it is and must stay a fixed text.
    auto row = [](const std::string& label, const std::string& value) {
      return "<tr><td>" + label + "</td><td>:" + htmlText(value) + "</td></tr>";
    };
    // The number rises only for materials found, so a gone one leaves no gap: of three picked ids
    // with the second missing, the others show as Produk 1 and Produk 2.
    html += "<br><h4>Produk " + std::to_string(++number) + "</h4><table>" +
            row("Nama Bahan", asText(field(b, "nama_bahan"))) + row("Harga", rupiah(sales::asDouble(field(b, "harga")))) +
            row("Satuan", asText(field(b, "satuan"))) + row("Total Dalam Satuan", asText(field(b, "jumlah"))) +
            "</table>";
  }
  return html;
}

}  // namespace lumora::backoffice
