#pragma once
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

struct sqlite3;

// The devserver's own rows of the shops' tables, kept in its SQLite store. Every row belongs to one
// shop; every read and change names the shop, so a row of another shop is never read or changed.
namespace lumora::devserver {

class RowStore {
 public:
  using Json = nlohmann::ordered_json;

  // path: a file or ":memory:". Throws std::runtime_error when the store cannot be opened.
  explicit RowStore(const std::string& path);
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  // Adds rows of a shop, all or none; a row without a whole-number "id" gets the next free one, and
  // "id_toko" is always the shop's. Answers the rows as stored. Throws std::invalid_argument when a
  // row is not an object or its id is taken.
  Json add(const std::string& table, int64_t idToko, const Json& rows);
  // The shop's rows of a table in id order, as the JSON text of an array.
  std::string listJson(const std::string& table, int64_t idToko);
  Json list(const std::string& table, int64_t idToko);
  int64_t count(const std::string& table, int64_t idToko);
  // Sets the members of changes on the shop's row id ("id" and "id_toko" stay); answers the row as it
  // now is, or nothing when the shop has no such row.
  std::optional<Json> update(const std::string& table, int64_t idToko, int64_t id, const Json& changes);

 private:
  void exec(const char* sql);
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace lumora::devserver
