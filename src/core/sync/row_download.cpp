#include "sync/row_download.h"

#include <set>
#include <vector>

#include "common/base64.h"
#include "common/context.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "net/send_api.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

// A column that takes part: a kind that makes a column and is not a label.
struct Column {
  std::string field;
  std::string tipe;
};

std::vector<Column> columnsOf(const std::string& isiTabel) {
  std::vector<Column> out;
  for (const auto& f : layout::decodeFieldTabel(isiTabel)) {
    if (f.tipe_data == "label" || !layout::columnType(f.tipe_data)) continue;
    db::checkIdentifier(f.field);
    out.push_back({f.field, f.tipe_data});
  }
  return out;
}

db::SqlValue asIs(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_boolean()) return int64_t{v.get<bool>() ? 1 : 0};
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return db::sqlNull();
  return v.dump();
}

db::SqlValue converted(const std::string& table, const Column& c, const Json& row) {
  auto it = row.find(c.field);
  const Json v = it == row.end() ? Json() : *it;
  if (c.tipe == "number" || c.tipe == "spinner" || c.tipe == "bool") return asIs(v);
  if (c.tipe == "json") return base64encode(v.dump());
  std::string text = v.is_null() ? "null" : v.is_string() ? v.get<std::string>() : v.dump();
  if (table != "m_po") {
    replaceAll(text, "\r\n", ", ");
    replaceAll(text, "\n", ", ");
    if (c.field == "created_at" || c.field == "waktu_start" || c.field == "waktu_stop") replaceAll(text, "+00", "");
  }
  // Quotes are kept: every value is bound.
  return text;
}

}  // namespace

void AmbilDataJsonPage(Context& ctx, const std::string& table, const std::string& page, bool clear) {
  auto defs = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "url_get, isi_tabel", "where nama = ?", "order by id limit 1",
                               {table});
  if (defs.empty()) throw RowDownloadError("no definition of table " + table);
  std::string path = layout::textOf(defs[0]["url_get"]);
  replaceAll(path, "/$where", "");
  replaceAll(path, "$tahun", "");
  replaceAll(path, "$bulan", "");
  replaceAll(path, "$tglskrng", getDate(ctx.clock()));

  auto answer = net::sendApiGet(ctx, ctx.options().apiBase + "page-" + path + "?page=" + page);
  if (!answer) throw RowDownloadError("page " + page + " of " + table + " did not arrive");
  Json body = Json::parse(answer->body, nullptr, false);
  if (body.is_discarded()) body = Json::parse(answer->body + "}", nullptr, false);
  if (!body.is_object() || !body.contains("data") || !body["data"].is_array())
    throw RowDownloadError("page " + page + " of " + table + " is not a row list");

  try {
    db::checkIdentifier(table);
    const auto columns = columnsOf(layout::textOf(defs[0]["isi_tabel"]));
    std::string names = "id";
    std::string assignments;
    for (const auto& c : columns) {
      names += ", " + c.field;
      assignments += (assignments.empty() ? "" : ", ") + c.field + " = ?";
    }
    const std::string valueList = db::placeholders(columns.size() + 1);
    auto& db = ctx.db();
    db.transaction([&] {
      if (clear) db::deleteSqlite(db, table);
      // The page's ids already stored, in one pass over the table (the id column has no index).
      std::set<std::string> stored;
      if (!clear) {
        db::SqlValues ids;
        for (const auto& row : body["data"])
          if (row.is_object() && row.contains("id") && !row["id"].is_null()) ids.push_back(asIs(row["id"]));
        if (!ids.empty())
          for (const auto& r : db.query("select id from " + table + " where id in (" + db::placeholders(ids.size()) + ")", ids))
            stored.insert(layout::textOf(r["id"]));
      }
      for (const auto& row : body["data"]) {
        if (!row.is_object()) continue;
        db::SqlValue id = asIs(row.contains("id") ? row["id"] : Json());
        db::SqlValues values;
        values.reserve(columns.size() + 1);
        for (const auto& c : columns) values.push_back(converted(table, c, row));
        bool present = !std::holds_alternative<std::monostate>(id) && stored.count(layout::textOf(row["id"])) > 0;
        if (present && !assignments.empty()) {
          values.push_back(id);
          db::updateSqlite(db, table, assignments, "id = ?", values);
        } else if (!present) {
          values.insert(values.begin(), id);
          db::insertSqlite(db, table, names, valueList, values);
          if (!std::holds_alternative<std::monostate>(id)) stored.insert(layout::textOf(row["id"]));
        }
      }
    });
  } catch (const RowDownloadError&) {
    throw;
  } catch (const std::exception& e) {
    throw RowDownloadError("page " + page + " of " + table + " not stored: " + e.what());
  }
}

}  // namespace lumora::sync
