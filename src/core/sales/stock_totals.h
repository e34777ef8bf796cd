#pragma once
// Outgoing totals of products, menu items and services, recomputed from the sale lines, and the
// stock test that guards every addition to the cart.
#include <string>
#include <vector>

#include "db/database.h"

namespace lumora {
class Context;
}

namespace lumora::sales {

// The two conditions every quantity and money sum of sales appends (after a blank).
namespace sql {
// Quantities: returns and discount lines (negative total) do not count; bonus lines do.
inline constexpr char status_jumlah[] = "and status_transaksi not in ('Return', 'Return Kredit') and total >= 0";
// Money: only what was actually taken counts.
inline constexpr char status_total[] =
    "and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', 'Draft', 'Lunas Tenor')";
}  // namespace sql

// One product's total_keluar and total_harga_keluar from its sale lines.
void SingkronProduk(Context& ctx, const db::SqlValue& idProduk);
// The same for one menu item (_menu) or one service or rental unit (_service).
void SingkronMenuItem(Context& ctx, const db::SqlValue& idMenu);
void SingkronServiceItem(Context& ctx, const db::SqlValue& idJasa);

// Each product, menu item and service the given lines name (ids above 0), once.
void recomputeItemsOf(Context& ctx, const db::SqliteJson& lines);

// Every product, menu item or service of the transaction with code kode.
void SingkronProdukAll(Context& ctx, const std::string& kode);
void SingkronMenu(Context& ctx, const std::string& kode);
// Also queues the worker rows of the transaction's items (workerRecords) when queueWorkerRows.
void SingkronService(Context& ctx, const std::string& kode, bool queueWorkerRows);
// The insert records of the worker rows of the transaction's items (services, examinations, rented
// units, hired workers) that the server has not got yet, one per row, in row order.
std::vector<std::string> workerRecords(Context& ctx, const std::string& kode);

// True when quantity more units of the product may be sold. In a restaurant a line without a
// product ("null" or "0") always passes.
bool CekStokProduk(Context& ctx, const std::string& idProduk, double quantity);

// The message the callers show when CekStokProduk answers false.
std::string stokHabis(const std::string& nama);

}  // namespace lumora::sales
