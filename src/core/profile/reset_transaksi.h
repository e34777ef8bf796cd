#pragma once
// The reset of transactions: every transaction of one kind deleted on the server and then here, and
// the item totals those transactions fed set to zero. The server owns the deletion: nothing is
// deleted here unless it has confirmed.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::profile {

// The same words as the logout's refusal, for the reset.
inline constexpr char kResetMasihAdaResubmit[] =
    "Masih Ada Data Yang Belum Resubmit, Silahkan Anda Resubmit Terlebih Dahulu Sebelum Anda Reset Transaksi";

// The server deleted the kind and the local part failed: what the user is told (a retry aligns them).
std::string resetBelumSelesai(const std::string& name);

// The condition sent with the read of the kinds: the kinds a business word is never offered
// ("id not in (9,11,12,13,14) order by id" for minimarket and retail, ...).
std::string kindsCondition(const std::string& word);

// One kind offered: the server's name and its id as text.
struct KindEntry {
  std::string title, id;
};
// The kinds of m_jenis_pembayaran the shop may reset, in the server's order; none when the read
// fails (the API client has said why, or "Terjadi Kesalahan" for an answer that is not a list).
std::vector<KindEntry> getResetKinds(Context& ctx);

// The request body: [{"tabel", "where"}] for the two transaction tables and, for kind 7, the business
// group's extra tables by shop. Built only from the kind, the shop id and fixed names.
nlohmann::ordered_json resetRequest(const std::string& word, int64_t kind, int64_t idToko);

// The local part, in one transaction: the kind's headers and lines deleted (the running sums follow
// the lines by their triggers), for kind 7 the group's extra tables emptied, then the totals the kind
// feeds set to zero. A table the shop does not have is passed over. Sums of the rows kept that go
// past 64 bits do not stop it.
void resetLocal(Context& ctx, const std::string& word, int64_t kind);

// "Reset": refused while the change queue holds the shop's changes (a queued insert would bring a
// deleted transaction back); otherwise the request under the wait dialog and, only on the server's
// answer (removedRowsAnswer; any other 200 is no answer), the local part, the layout and account
// re-sync and "Data <name> Berhasil Tereset". A local part that fails after the server deleted says
// so (resetBelumSelesai); the same reset again brings the two sides in line. True when the
// transactions are gone on both sides.
bool setSimpan(Context& ctx, const std::string& kind, const std::string& name);

}  // namespace lumora::profile
