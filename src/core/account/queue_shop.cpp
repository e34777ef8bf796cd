/*
 * Remembers which shop queued which change by marking ranges of queue ids in the settings table.
 * noteLoginShop writes the marks when the shop changes, and queueShopOf reads them; ids above
 * every mark belong to the last shop.
 */
#include "account/queue_shop.h"

#include "common/context.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"

namespace lumora::account {
namespace {

constexpr const char* kLastShop = "Akun Terakhir";
constexpr const char* kQueueShop = "Antrian Toko";

}  // namespace

std::string lastShop(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_settingan_aplikasi", "nama_fild", "where kategori = ?", "order by id desc limit 1",
                               {std::string(kLastShop)});
  return rows.empty() ? std::string() : layout::textOf(rows[0]["nama_fild"]);
}

// Say shop A left queue rows 5 to 9 and B logs in: the mark (A, 9) is written. If B then queues 10
// to 12 and C logs in, 12 is above 9, so (B, 12) follows.
void noteLoginShop(Context& ctx, const std::string& idToko) {
  auto& db = ctx.db();
  db.transaction([&] {
    const std::string previous = lastShop(ctx);
    // min and max over an empty queue still give one row, holding nulls, so at(0) is valid and the
    // integer tests below tell the cases apart.
    auto queued = db::selectSqlite(db, "m_resubmit", "min(id) AS pertama, max(id) AS terakhir");
    const auto& first = queued.at(0).at("pertama");
    const auto& last = queued.at(0).at("terakhir");
    auto marked = db::selectSqlite(db, "m_settingan_aplikasi", "max(status) AS sampai", "where kategori = ?", "",
                                   {std::string(kQueueShop)});
    const auto& covered = marked.at(0).at("sampai");
    bool uncovered = last.is_number_integer() && (!covered.is_number_integer() || last.get<int64_t>() > covered.get<int64_t>());
    if (!previous.empty() && previous != idToko && uncovered) {
      // The queued rows no earlier mark covers belong to the previous shop.
      db::insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                       {previous, std::string(kQueueShop), last.get<int64_t>()});
    }
    // Marks whose rows have all been sent say nothing any more.
    if (first.is_number_integer())
      db::deleteSqlite(db, "m_settingan_aplikasi", "where kategori = ? and status < ?", {std::string(kQueueShop), first.get<int64_t>()});
    else
      db::deleteSqlite(db, "m_settingan_aplikasi", "where kategori = ?", {std::string(kQueueShop)});
    // Comes last, because the mark above needs the previous shop. One row is inserted at first and
    // then only updated.
    if (previous.empty())
      db::insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                       {idToko, std::string(kLastShop), int64_t{0}});
    else
      db::updateSqlite(db, "m_settingan_aplikasi", "nama_fild = ?", "kategori = ?", {idToko, std::string(kLastShop)});
  });
}

// The lowest mark at or above the id wins. With marks (A, 9) and (B, 12), id 7 gives A, 11 gives
// B, and 13 falls through to the last shop.
std::string queueShopOf(Context& ctx, int64_t resubmitId) {
  auto marks = db::selectSqlite(ctx.db(), "m_settingan_aplikasi", "nama_fild", "where kategori = ? and status >= ?",
                                "order by status asc, id asc limit 1", {std::string(kQueueShop), resubmitId});
  if (!marks.empty()) return layout::textOf(marks[0]["nama_fild"]);
  return lastShop(ctx);
}

}  // namespace lumora::account
