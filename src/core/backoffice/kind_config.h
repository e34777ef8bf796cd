#pragma once
// The server's configuration of one back-office transaction kind (the "data" of a hub entry, handed
// on by the transaction list to its forms), read and checked once. The item table must be one of the
// layout's tables; the name and price expressions are read by a small grammar over that table's
// columns; the list condition by the change builder's grammar. No text of it reaches SQL as sent.
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::backoffice {

// A configuration the checks refuse; what the user sees is "Kondisi Data Tidak Valid".
class KindConfigError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct KindConfig {
  std::string add;      // the form kind ("add_produk_masuk", "inventroy", ...)
  std::string label;    // the list's label
  std::string title;    // the label with every "Transaksi " removed
  std::string kode;     // prefix of new transaction codes
  std::string idJenis;  // "id_jenis_pembayaran" as text: the kind of header and lines
  std::string status;   // the direction, "MASUK" or "KELUAR"
  std::vector<std::string> menu;  // the status words the kind allows
  std::string where;              // the list's condition as the server wrote it (checked)
  std::string table;              // the item table of the shop ("" when the kind names none)
  std::string namaSql;            // "fild_nama_transaksi" over table, as checked SQL ("" when none)
  std::string totalSql;           // "fild_total" over table, as checked SQL ("" when none)

  // The item table, or KindConfigError when the kind names none.
  const std::string& itemTable() const;
};

// A kind's label with every "Transaksi " removed: the word the forms name the kind by.
std::string titleOf(const std::string& label);

// params["tabel"] with every "minimarket" replaced by word, checked as an SQL name.
std::string namaTable(const nlohmann::ordered_json& params, const std::string& word);

// The configuration, checked: "tabel" (when given) names a table of the layout, "fild_nama_transaksi"
// and "fild_total" (when given) are expressions of the grammar below over that table, "where" (when
// given) is a conjunction of tests, "id_jenis_pembayaran" a whole number. Throws KindConfigError.
KindConfig readKindConfig(Context& ctx, const nlohmann::ordered_json& params, const std::string& word);

// An expression of the item columns, answered as SQL with every name checked:
//   expr    := term { ("+" | "-") term }
//   term    := factor { ("*" | "/") factor }
//   factor  := "-" factor | number | column | call | "(" expr ")"
//   call    := IFNULL "(" expr "," expr ")" | COALESCE "(" expr { "," expr } ")"
//            | ROUND "(" expr [ "," expr ] ")"
// Function names in any case; a column is one of columns (lower-cased names). Throws KindConfigError.
std::string columnExpression(const std::string& text, const std::set<std::string>& columns);

}  // namespace lumora::backoffice
