#include "sync/change_queue.h"

#include <vector>

#include "common/context.h"
#include "db/db_helper.h"

namespace lumora::sync {

void setSimpanDataDraft(Context& ctx, const std::string& record) {
  std::string clean;
  for (char c : record)
    if (c != '\'' && c != ' ') clean += c;
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = clean.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(clean.substr(start, comma - start));
  parts.push_back(clean.substr(start));
  parts.resize(3);
  // Until the online send exists every record waits in the queue.
  db::insertSqlite(ctx.db(), "m_resubmit", "nama_tabel, status, isi_data", "?, ?, ?", {parts[0], parts[1], parts[2]});
}

}  // namespace lumora::sync
