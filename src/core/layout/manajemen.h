#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "layout/layout_records.h"

namespace lumora {
class Context;
}

// Download of the server-defined layout (menus, table definitions, screen descriptions) into the
// three layout tables, and the local tables made from the table definitions.
namespace lumora::layout {

// A layout answer that cannot be stored (a list missing, a "text" key holding something else).
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The count check: downloads the layout when a local count differs from the server's.
// No answer leaves everything as it was and answers true; false when the download failed with
// an error even on its second try (start-up must stop there).
bool httpSendjumlahmanajemen(Context& ctx);

// Downloads the layout and rewrites the lists whose local count differs from counts. Throws on a
// layout that cannot be stored; no answer changes nothing.
void httpSendmanajemen(Context& ctx, const Json& counts);

// Rewrites each layout table whose local row count differs from its entry in counts.
void detectjumlah(Context& ctx, const Json& counts, const Json& layout);

// Replaces the rows of one layout table by the layout's list of that name, in one transaction;
// after m_mobile_sqlite, creates the tables.
void setmanajemen(Context& ctx, const std::string& table, const Json& layout);

// Replaces all three layout tables by the layout's lists in one transaction (tables made for new
// definitions); a layout that cannot be stored whole throws LayoutError and leaves them as they were.
void replaceLayout(Context& ctx, const Json& layout);

// Creates the table of every stored definition, adding the columns a definition gained since its
// table was made. A definition that fails (bad name, undecodable columns) is skipped.
void createTabelSqlite(Context& ctx);

// Drops the table of every stored definition and empties the three layout tables.
void deleteTableLayout(Context& ctx);

// Drops one table if it exists; failures and names that are not plain table names are ignored.
void deleteTableLain(Context& ctx, const std::string& name);

// "CREATE TABLE IF NOT EXISTS N (id_N  INTEGER PRIMARY KEY AUTOINCREMENT,id INTEGER,<column> <TYPE>,...)".
// Throws db::IdentifierError on a table or column name that is not a plain name.
std::string createTableStatement(const std::string& name, const std::vector<FieldTabel>& fields);

// The local tables the layout never owns: the fixed tables and SQLite's own.
bool isProtectedTable(const std::string& name);

}  // namespace lumora::layout
