/*
 * Turns the stored rows of one sale into display lines and changes the status of a single line.
 * The listing reads the sale's rows in key order, groups them by id_transaksi, picks a main, bonus
 * and discount row per group, and sorts the result into five lists that are joined at the end.
 * Lookups of products, menu items, pictures and rental periods run once per line and throw when
 * the row is missing, so one broken line fails the whole page. The return path writes the status
 * first and then rebuilds the change record and sold totals from the updated rows.
 */
#include "backoffice/sale_lines.h"

#include <map>

#include "backoffice/kind_config.h"
#include "backoffice/line_operations.h"
#include "backoffice/produk_controller.h"
#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "sales/change_records.h"
#include "sales/commission_text.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using sales::asDouble;
using sales::asText;
using sales::field;
using sales::isEmptyId;
using sales::toSqlValue;

// An empty id becomes 0, so callers can test for a missing reference with a plain comparison.
int64_t idOf(const Json& row, const char* column) {
  const auto& v = field(row, column);
  return isEmptyId(v) ? 0 : static_cast<int64_t>(asDouble(v));
}

// A line's rows: the main row (total above 0; a lone row is its own main), its bonus (total 0) and
// its discount (total below 0), whatever order they come in.
struct Rows {
  // These point into the query result held by the caller, which must outlive them; a null bonus or
  // potongan means the line has no such row.
  const Json* main = nullptr;
  const Json* bonus = nullptr;
  const Json* potongan = nullptr;
};
// The group must not be empty. Rows totalling 50000, 0 and -5000 become main, bonus and potongan
// in that order; when two rows share a sign, the first one wins.
Rows rowsOf(const std::vector<const Json*>& group) {
  Rows r;
  if (group.size() == 1) {
    r.main = group.front();
    return r;
  }
  for (const Json* row : group) {
    const double total = asDouble(field(*row, "total"));
    if (total > 0 && !r.main) r.main = row;
    else if (total == 0 && !r.bonus) r.bonus = row;
    else if (total < 0 && !r.potongan) r.potongan = row;
  }
  // A line priced 0 has no row above 0: its main row is then the one not named as a bonus.
  if (!r.main) {
    // Example: "Kopi" and "Bonus Kopi" both total 0. The loop above took whichever came first as
    // the bonus; the name check now makes "Kopi" the main row.
    r.main = r.bonus ? r.bonus : group.front();
    for (const Json* row : group)
      if (asDouble(field(*row, "total")) == 0 && asText(field(*row, "nama_transaksi")).rfind("Bonus ", 0) != 0) r.main = row;
    // If the row taken as bonus turned out to be the main one, it is released and another row
    // totalling 0 takes its place, so one row never fills both roles.
    if (r.bonus == r.main) {
      r.bonus = nullptr;
      for (const Json* row : group)
        if (row != r.main && asDouble(field(*row, "total")) == 0 && !r.bonus) r.bonus = row;
    }
  }
  return r;
}

class Reader {
 public:
  Reader(Context& ctx, const std::string& word) : ctx_(ctx), word_(word) {}

  // Only value is bound; suffix, columns and column go into the SQL as text and must stay
  // constants from the code. The word in what completes the error message, as in "the line's
  // product is gone".
  Json one(const std::string& suffix, const std::string& columns, const std::string& column, const Json& value,
           const char* what) {
    auto rows = ctx_.db().query("select " + columns + " from " + sales::shopTable(word_, suffix) + " where " + column +
                                    " = ? limit 1",
                                {toSqlValue(value)});
    if (rows.empty()) throw std::runtime_error(std::string("the line's ") + what + " is gone");
    return rows[0];
  }

  // The percentage comes from the line itself, the name from the sales table.
  std::string salesText(const Json& main) {
    if (isEmptyId(field(main, "id_sales"))) return "";
    auto rows = ctx_.db().query("select nama_sales from " + sales::shopTable(word_, "_sales") + " where id = ? limit 1",
                                {toSqlValue(field(main, "id_sales"))});
    // A sales person no longer on the books does not hide the sale.
    if (rows.empty()) return "";
    return sales::salesCommissionText(asText(rows[0]["nama_sales"]), field(main, "persen_komisi"));
  }

  // The inner join drops assignments whose worker row no longer exists, so the text lists just the
  // names still found, or is empty.
  std::string teknisiText(const Json& idTransaksi) {
    auto rows = ctx_.db().query("select t.nama_teknisi from " + sales::shopTable(word_, "_teknisi") + " t join " +
                                    sales::shopTable(word_, "_transaksi_teknisi") + " tt on t.id = tt.id_teknisi where " +
                                    "tt.id_transaksi = ? order by tt." + sales::localKey(sales::shopTable(word_, "_transaksi_teknisi")),
                                {toSqlValue(idTransaksi)});
    std::string out;
    for (const auto& r : rows) out += (out.empty() ? "" : ", ") + asText(r["nama_teknisi"]);
    return out;
  }

 private:
  Context& ctx_;
  std::string word_;
};

}  // namespace

SaleLinePage saleLines(Context& ctx, const StockForm& form, const std::string& search, bool withPayments) {
  auto& db = ctx.db();
  const std::string log = sales::shopTable(form.word, "_transaksi_log");
  const std::string kode = kodeOf(ctx);
  const int group = setStatusCode(form.word);
  std::string sql = "select * from " + log + " where kode_transaksi = ?";
  db::SqlValues values{kode};
  // Without ifnull a null status would make the "not in" test null, and the row would vanish from
  // the list.
  if (!withPayments) sql += " and ifnull(status_transaksi, '') not in ('Terbayar', 'Lunas Tenor')";
  if (!search.empty()) {
    // The filter works on rows before grouping, so a line can arrive with only some of its rows; a
    // single match then becomes the main row.
    sql += " and nama_transaksi like '%' || ? || '%'";
    values.push_back(search);
  }
  const Json rows = db.query(sql + " order by " + sales::localKey(log), values);

  // The map sorts ids as text, "10" before "9"; this list keeps the order in which the lines first
  // appear.
  std::vector<std::string> order;
  std::map<std::string, std::vector<const Json*>> groups;
  for (const auto& r : rows) {
    const std::string id = asText(field(r, "id_transaksi"));
    if (!groups.count(id)) order.push_back(id);
    groups[id].push_back(&r);
  }
  Reader read(ctx, form.word);
  std::vector<SaleLine> produk, menu, others, potongan, ppn;
  for (const auto& id : order) {
    const auto& g = groups[id];
    // The ids that sort a line are the same on each of its rows.
    const Json& any = *g.front();
    const Rows r = rowsOf(g);
    SaleLine line;
    line.main = *r.main;
    const int64_t idProduk = idOf(any, "id_produk"), idMenu = idOf(any, "id_menu"), idJasa = idOf(any, "id_jasa");
    // The whole-sale discount and VAT are stored under reserved product ids, so they must be
    // caught before the product branch looks them up.
    if (idProduk == sales::kIdPotonganKeseluruhan || idProduk == sales::kIdPpn) {
      line.main = any;
      (idProduk == sales::kIdPpn ? ppn : potongan).push_back(std::move(line));
      continue;
    }
    // Needs line.main to be set already, and must run before line is moved into its list. A
    // discount total of -5000 is shown as "5000".
    auto texts = [&] {
      if (r.bonus) line.bonus = asText(field(*r.bonus, "jumlah"));
      if (r.potongan) line.potongan = std::to_string(-sales::asInt(field(*r.potongan, "total")));
      line.sales = read.salesText(line.main);
    };
    if (idProduk != 0) {
      line.view = SaleRowView::produk;
      line.item = read.one("_produk", "*", "id", field(any, "id_produk"), "product");
      texts();
      produk.push_back(std::move(line));
    } else if (group == 3 && idMenu != 0) {
      line.view = SaleRowView::produk;
      line.item = read.one("_menu", "nama, gambar", "id", field(any, "id_menu"), "menu item");
      texts();
      menu.push_back(std::move(line));
    } else if (group == 4 && idJasa == sales::kIdPotonganBpjs) {
      // This reserved service id is a deduction, so it has to be tested before the general service
      // branch; it keeps the default view and joins the discounts.
      line.main = any;
      potongan.push_back(std::move(line));
    } else if ((group == 2 || group == 4 || group == 5) && idJasa != 0) {
      // Services take no bonus text, which is why the shared helper is not used here.
      if (r.potongan) line.potongan = std::to_string(-sales::asInt(field(*r.potongan, "total")));
      line.sales = read.salesText(line.main);
      if (group == 5) {
        line.view = SaleRowView::rental;
        const Json detail = read.one("_transaksi_detail", "waktu_mulai, waktu_selesai", "id_transaksi",
                                     field(any, "id_transaksi"), "rental period");
        line.periode = UbahDateTime3(asText(detail["waktu_mulai"])) + " Sampai " +
                       UbahDateTime3(asText(detail["waktu_selesai"]));
        if (idJasa == sales::kIdPekerja) {
          // A hired worker's picture comes from the worker on the main row, and the teknisi text
          // stays empty.
          line.foto = asText(read.one("_teknisi", "foto", "id", field(line.main, "id_teknisi"), "worker")["foto"]);
        } else {
          line.teknisi = read.teknisiText(field(any, "id_transaksi"));
          line.foto = asText(read.one("_service", "foto", "id", field(any, "id_jasa"), "service")["foto"]);
        }
      } else {
        line.view = SaleRowView::service;
        line.teknisi = read.teknisiText(field(any, "id_transaksi"));
      }
      others.push_back(std::move(line));
    } else {
      // Whatever matched no branch keeps the default kredit view and carries only its main row.
      others.push_back(std::move(line));
    }
  }
  SaleLinePage page;
  for (auto* list : {&produk, &menu, &others, &potongan, &ppn})
    for (auto& l : *list) page.lines.push_back(std::move(l));
  // With no lines, as after a search without a match, headerTotal stays 0; a missing header also
  // leaves it 0.
  if (!page.lines.empty()) {
    auto header = db.query("select total from " + sales::shopTable(form.word, "_transaksi") +
                               " where kode_transaksi = ? limit 1",
                           {kode});
    if (!header.empty()) page.headerTotal = asDouble(header[0]["total"]);
  }
  return page;
}

bool EditProdukReturn(Context& ctx, const StockForm& form, const Json& row, const std::string& status) {
  if (auto refusal = cekEditProduk(ctx)) {
    ctx.ui().toast(*refusal);
    return false;
  }
  return runLineOperation(ctx, "EditProdukReturn", form, [&](const KindConfig& config) {
    const std::string log = sales::shopTable(form.word, "_transaksi_log");
    const db::SqlValue id = toSqlValue(field(row, "id_transaksi"));
    // Matching on id_transaksi gives the main, bonus and discount rows the same status. It runs
    // first because the record and the totals below read these rows.
    ctx.db().run("UPDATE " + log + " SET status_transaksi = ? where id_transaksi = ?", {status, id});
    std::vector<std::string> records;
    // An unsaved sale queues nothing here; its lines are queued when the form is saved.
    if (form.stored()) {
      sales::Condition c;
      c.eq("id_transaksi", id);
      records.push_back(sales::changeRecord(log, "update", sales::getdatajson(ctx, log, c, "update", sales::kKeyTransaksiLog)));
    }
    // The recomputation walks line rows, so the single product id is wrapped as a list of one.
    const Json ids = Json::array({{{"id_produk", field(row, "id_produk")}}});
    SingkronProdukReturn(ctx, ids, form.word, form.params, config.table.empty() ? sales::shopTable(form.word, "_produk")
                                                                                 : config.table);
    // A menu item or service counts what is sold of it as the sale core does.
    if (idOf(row, "id_menu") > 0) sales::SingkronMenuItem(ctx, toSqlValue(field(row, "id_menu")));
    if (idOf(row, "id_jasa") > 0) sales::SingkronServiceItem(ctx, toSqlValue(field(row, "id_jasa")));
    return records;
  });
}

}  // namespace lumora::backoffice
