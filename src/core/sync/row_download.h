#pragma once
#include <stdexcept>
#include <string>

namespace lumora {
class Context;
}

// Server rows into local rows, by the table's column definitions.
namespace lumora::sync {

// A page that did not arrive (no answer, a refused status, a body that is not JSON) or could not be
// stored; nothing of it was written.
class RowDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Downloads one page (500 rows) of the table from "page-" + its url_get + "?page=" + page and
// upserts its rows by server id in one transaction; with clear the table is emptied first, in the
// same transaction. Throws RowDownloadError when the page did not arrive or could not be stored.
void AmbilDataJsonPage(Context& ctx, const std::string& table, const std::string& page, bool clear);

}  // namespace lumora::sync
