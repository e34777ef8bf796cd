#pragma once
// The column definitions of the stored table definitions, decoded once and kept with the layout:
// the change records of a sale read the same few tables for every record they build.
#include <map>
#include <string>
#include <vector>

#include "layout/layout_records.h"

namespace lumora::db {
class Database;
}

namespace lumora::layout {

class TableFields {
 public:
  // The decoded isi_tabel of the table's first definition row (empty without one). Throws, keeping
  // nothing, when the stored text does not decode. The reference holds until the next clear().
  const std::vector<FieldTabel>& of(db::Database& db, const std::string& table);
  // Forgets every decoded list: the layout's table definitions were written again.
  void clear() { fields_.clear(); }

 private:
  std::map<std::string, std::vector<FieldTabel>, std::less<>> fields_;
};

}  // namespace lumora::layout
