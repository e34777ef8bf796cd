#pragma once
#include <cstdint>
#include <string>

namespace lumora {
class Context;
}

// Which shop queued each waiting change, so that a change is never sent under another shop's token.
// Kept in settings rows, which survive a logout: kategori "Akun Terakhir" holds the shop of the last
// account that logged in; each row of kategori "Antrian Toko" says that the queue rows up to the id in
// its status were queued by the shop in its nama_fild.
namespace lumora::account {

// The shop of the last account that logged in ("" before the first login that noted one).
std::string lastShop(Context& ctx);
// Notes the shop of an account that has just logged in. When it is another shop than the last one,
// the rows waiting in the queue are marked as the last shop's. Marks of rows no longer queued go.
void noteLoginShop(Context& ctx, const std::string& idToko);
// The shop that queued the m_resubmit row with this id ("" when that is not known).
std::string queueShopOf(Context& ctx, int64_t resubmitId);

}  // namespace lumora::account
