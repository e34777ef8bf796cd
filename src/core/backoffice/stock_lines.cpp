/*
 * Reads stock-in and stock-out lines and the products behind them and turns them into what the
 * pages show; it only reads the database. The line readers take the transaction code from text
 * slot 1, so the form must be filled first, and they treat a line's main, bonus and discount rows
 * as one group. The picker instead loads the whole item table into one compact in-memory source
 * and builds the texts of a choice on demand. The product summary and the hub totals need no open
 * form.
 */
#include "backoffice/stock_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_set>

#include "backoffice/gaji_controller.h"
#include "backoffice/kind_config.h"
#include "common/context.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "forms/option_text.h"
#include "reports/ledger_months.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;
using sales::field;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 are where char is signed.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// wanted must already be lower case, since only the row's name is lowered here. A hit in the bonus
// or discount row is enough to keep the whole line.
bool named(const LineGroup& g, const std::string& wanted) {
  auto has = [&](const Json& row) { return lower(asText(field(row, "nama_transaksi"))).find(wanted) != std::string::npos; };
  return has(g.main) || (g.bonus && has(*g.bonus)) || (g.potongan && has(*g.potongan));
}

// A discount row carries a negative total, so plain addition nets it: a main row of 50000 with a
// bonus of 0 and a discount of -5000 gives 45000.
int64_t totalOf(const LineGroup& g) {
  int64_t t = sales::asInt(field(g.main, "total"));
  if (g.bonus) t += sales::asInt(field(*g.bonus, "total"));
  if (g.potongan) t += sales::asInt(field(*g.potongan, "total"));
  return t;
}

}  // namespace

LinePage setListdata(Context& ctx, const StockForm& form, const std::string& search) {
  auto& db = ctx.db();
  const KindConfig config = readKindConfig(ctx, form.params, form.word);
  const std::string items = config.table.empty() ? sales::shopTable(form.word, "_produk") : config.table;
  const std::string log = sales::shopTable(form.word, "_transaksi_log");
  const Json rows =
      db.query("select * from " + log + " where kode_transaksi = ? order by " + sales::localKey(log), {kodeOf(ctx)});
  const std::string wanted = lower(search);
  LinePage page;
  for (auto& g : lineGroups(rows)) {
    // Filtering comes before the sum, so page.total covers just the lines that match the search.
    if (!wanted.empty() && !named(g, wanted)) continue;
    LineEntry e;
    auto item = db.query("select nama, gambar from " + items + " where id = ? limit 1",
                         {sales::toSqlValue(field(g.main, "id_produk"))});
    e.item = item.empty() ? Json{{"nama", field(g.main, "nama_transaksi")}, {"gambar", ""}} : item[0];
    // The total is taken before g is moved into the entry; afterwards g can no longer be relied on
    // to hold its rows.
    page.total += totalOf(g);
    e.group = std::move(g);
    page.entries.push_back(std::move(e));
  }
  return page;
}

// The item is looked up first, so a line without one ends here before its rows are read. The rows
// are then read again from the table, because main may be older than the last edit.
std::optional<EditorOpening> editProductOpening(Context& ctx, const StockForm& form, const Json& main) {
  auto& db = ctx.db();
  const KindConfig config = readKindConfig(ctx, form.params, form.word);
  auto produk = db.query("select harga_jual from " + config.itemTable() + " where id = ? limit 1",
                         {sales::toSqlValue(field(main, "id_produk"))});
  if (produk.empty()) return std::nullopt;
  EditorOpening out;
  out.hargaJual = asText(produk[0]["harga_jual"]);
  // Stands when lineOf finds no group for main among the rows read: the editor then opens on the
  // row it was given, without bonus or discount.
  out.group.main = main;
  const std::string log = sales::shopTable(form.word, "_transaksi_log");
  auto rows = db.query("select * from " + log + " where id_transaksi = ? and kode_transaksi = ? order by " +
                           sales::localKey(log),
                       {sales::toSqlValue(field(main, "id_transaksi")), kodeOf(ctx)});
  if (auto g = lineOf(rows, main)) out.group = *std::move(g);
  return out;
}

namespace {

// The products as read, their texts side by side in one buffer (a catalogue of tens of thousands of
// products is a few allocations, not five strings each); a choice's texts are made when it is shown.
class ProductChoices : public forms::ItemSource {
 public:
  static constexpr size_t kFields = 5;  // id, stock, price, name, picture

  size_t size() const override { return rows_.size(); }
  std::string_view key(size_t i) const override { return fieldOf(i, 0); }
  std::string_view name(size_t i) const override { return fieldOf(i, 3); }
  // The parts of the id text are joined by "-!-", and add has already taken every "-" out of the
  // name, so a name cannot imitate that separator. Id 7, stock 12, price 5000, name Teh and no
  // picture give "7-!-Stok 12-!-5000-!-Teh-!-".
  forms::UserModel record(size_t i) const override {
    const std::string id(fieldOf(i, 0)), stok(fieldOf(i, 1)), price(fieldOf(i, 2)), name(fieldOf(i, 3)),
        image(fieldOf(i, 4));
    forms::UserModel m;
    m.id = id + "-!-Stok " + stok + "-!-" + price + "-!-" + name + "-!-" + image;
    m.judul = id;
    m.isi = forms::priceLine("Stok " + stok, price);
    m.item = name;
    m.image = image;
    return m;
  }

  // Appends a row; its name's "-" become blanks.
  void add(const std::array<std::string_view, kFields>& fields) {
    // Fields are appended without a separator and only their end offsets are kept. As the first
    // row, "7", "12", "5000", "Teh-Es" and an empty picture end at 1, 3, 7, 13 and 13.
    Row row;
    row.begin = text_.size();
    for (size_t k = 0; k < kFields; ++k) {
      text_.append(fields[k]);
      row.end[k] = text_.size();
    }
    // end[2] to end[3] is the name alone, so the minus sign of a negative stock or price and the
    // dashes in an id or picture stay.
    std::replace(text_.begin() + static_cast<std::ptrdiff_t>(row.end[2]),
                 text_.begin() + static_cast<std::ptrdiff_t>(row.end[3]), '-', ' ');
    rows_.push_back(row);
  }
  // Keeps the first of rows alike in every field, in order.
  void dropRepeats() {
    // The fields run together, which is good enough for hashing but not for equality: "1", "23"
    // and "12", "3" join to the same text, so alike compares field by field.
    auto whole = [this](size_t i) {
      return std::string_view(text_).substr(rows_[i].begin, rows_[i].end[kFields - 1] - rows_[i].begin);
    };
    auto hash = [&](size_t i) { return std::hash<std::string_view>{}(whole(i)); };
    auto alike = [&](size_t a, size_t b) {
      for (size_t k = 0; k < kFields; ++k)
        if (fieldOf(a, k) != fieldOf(b, k)) return false;
      return true;
    };
    // The set holds row numbers, and its hash and comparison read rows_ through them, so a number
    // in the set must keep its row until the loop ends.
    std::unordered_set<size_t, decltype(hash), decltype(alike)> seen(rows_.size(), hash, alike);
    size_t kept = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
      // The row is copied to slot kept before the insert, because the insert hashes that slot. For
      // a repeat, kept stays and the next row overwrites the slot; slots below kept are in the set
      // and are not changed again. Rows A, B, A, C end as A, B, C.
      rows_[kept] = rows_[i];
      if (seen.insert(kept).second) ++kept;
    }
    // Only offsets are dropped. The text of repeated rows stays in text_, so the offsets of the
    // kept rows remain right.
    rows_.resize(kept);
  }

 private:
  struct Row {
    size_t begin;
    std::array<size_t, kFields> end;  // where each field ends in text_; it begins where the one before ends
  };
  // The view points into text_ and lasts only until the next add, which may reallocate the buffer.
  std::string_view fieldOf(size_t i, size_t k) const {
    const Row& r = rows_[i];
    const size_t from = k == 0 ? r.begin : r.end[k - 1];
    return std::string_view(text_).substr(from, r.end[k] - from);
  }
  std::string text_;
  std::vector<Row> rows_;
};

}  // namespace

std::shared_ptr<const forms::ItemSource> pilihProdukItems(Context& ctx, const StockForm& form) {
  const KindConfig config = readKindConfig(ctx, form.params, form.word);
  const std::string table = config.itemTable();
  const auto columns = db::tableColumnNames(ctx.db(), table);
  // A column the table lacks counts as empty.
  auto column = [&](const char* c) { return columns.count(c) ? std::string("ifnull(") + c + ", 0)" : std::string("0"); };
  // For example stok_awal 10, total_masuk 5, total_keluar 3 and total_expired 2 give (10 + 5) - (3
  // + 2) = 10.
  const std::string stok = "(" + column("stok_awal") + " + " + column("total_masuk") + ") - (" + column("total_keluar") +
                           " + " + column("total_expired") + ")";
  // totalSql and namaSql go into the statement as SQL text, not as bound values. An unset one
  // becomes a constant, so the select still has five columns in the order add expects.
  const std::string price = "ifnull(" + (config.totalSql.empty() ? std::string("0") : config.totalSql) + ", 0)";
  const std::string name = "ifnull(" + (config.namaSql.empty() ? std::string("''") : config.namaSql) + ", '')";
  const std::string gambar = columns.count("gambar") ? "ifnull(gambar, '')" : "''";
  auto out = std::make_shared<ProductChoices>();
  ctx.db().each("select id, " + stok + ", " + price + ", " + name + ", " + gambar + " from " + table + " where id is not null",
                {}, [&](const db::Database::RowReader& r) { out->add({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}); });
  // Has to wait until every row is in, and comes before the source is handed out as const, since
  // it changes the row numbers that callers use.
  out->dropRepeats();
  return out;
}

std::string pilihProduk(Context& ctx, const StockForm& form) {
  const auto items = pilihProdukItems(ctx, form);
  std::string out;
  for (size_t i = 0; i < items->size(); ++i) out += (i ? "_!_" : "") + items->record(i).id;
  return out;
}

std::string tampilPilihProduct(Context& ctx, const std::string& word, const std::string& picked) {
  auto& db = ctx.db();
  const std::string table = sales::shopTable(word, "_produk");
  // Tested once, outside the loop; without the category table the category stays empty instead of
  // its query failing.
  const bool kategori = !db::tableColumnNames(db, "m_kategori_produk").empty();
  std::string html;
  int number = 0;
  for (const auto& id : forms::splitOptions(picked)) {
    if (id.empty()) continue;
    // An id that reads as a whole number is bound as an integer and any other as text, so that
    // each is compared in its own type.
    auto rows = db.query("select * from " + table + " where id = ? limit 1",
                         {sales::parseInt64(id) ? db::SqlValue{*sales::parseInt64(id)} : db::SqlValue{id}});
    // A product that is gone is passed over before number is raised, so the headings are numbered
    // without a gap.
    if (rows.empty()) continue;
    const Json& p = rows[0];
    std::string namaKategori;
    if (kategori) {
      auto k = db.query("select nama_kategori_produk from m_kategori_produk where id = ? limit 1",
                        {sales::toSqlValue(field(p, "id_kategori_produk"))});
      if (!k.empty()) namaKategori = asText(k[0]["nama_kategori_produk"]);
    }
    auto n = [&](const char* c) { return sales::asDouble(field(p, c)); };
    const double stok = n("stok_awal") + n("total_masuk") - n("total_keluar");
    // Only the value is escaped; the label goes out as it is and must stay a plain constant.
    auto row = [](const std::string& label, const std::string& value) {
      return "<tr><td>" + label + "</td><td>:" + htmlText(value) + "</td></tr>";
    };
    html += "<br><h4>Produk " + std::to_string(++number) + "</h4><table>" +
            row("Produk Kode", asText(field(p, "kode_produk"))) + row("Nama Produk", asText(field(p, "nama"))) +
            row("Kategori Produk", namaKategori) + row("Harga Beli", rupiah(n("harga_modal"))) +
            row("Harga Jual", rupiah(n("harga_jual"))) + row("Stok", asText(Json(stok))) +
            row("Berat", asText(field(p, "berat"))) + "</table>";
  }
  return html;
}

HubTotals getdataList(Context& ctx) {
  const std::string log = sales::shopTable(ctx, "_transaksi_log");
  auto grouped = [&](const std::string& condition) {
    // All time is the few monthly sums, not every line ever written; they step aside when an
    // amount is not whole, and the lines are summed.
    return currencyFormatter(reports::ledgerSum(ctx.db(), log, condition));
  };
  // status_total is appended right after the status test, so it must continue that condition. In
  // SQL a null status_transaksi does not pass "not in", which leaves such an expense line out of
  // the second sum.
  return {grouped(std::string("status = 'MASUK' ") + sales::sql::status_total),
          grouped("status = 'KELUAR' and status_transaksi not in ('Draft', 'Kredit')")};
}

}  // namespace lumora::backoffice
