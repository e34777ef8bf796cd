#pragma once
// What the cashier's line edit, member and shipping pages read of the cart and its master tables,
// and the shipping page's save. Readers throw db::SqlError when a table cannot be read: the pages
// then keep showing their progress indicator.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "forms/option_text.h"
#include "sales/row_values.h"

namespace lumora {
class Context;
}

namespace lumora::cashier {

using sales::Row;

// The fractions of the commission and discount-percentage drop-downs, after their prompts.
const std::vector<std::string>& persenChoices();
inline constexpr char kPilihSales[] = "Pilih Sales";
inline constexpr char kPilihKomisi[] = "Pilih Persen Komisi Sales";
inline constexpr char kPilihPotonganPersen[] = "Pilih Potongan Harga Persen";

// The cart item the line edit page opens on: its main line (total above 0), the free quantity of
// its bonus line and its discount as a positive amount ("" when it has none), and its line total.
struct EditKeranjang {
  Row mainLine = Row::object();  // empty when the item has no main line
  std::string bonus;
  std::string potongan;
  int64_t total = 0;
};
EditKeranjang readEditKeranjang(Context& ctx, const std::string& idTransaksi);

// The sales person a main line names and the commission to show: the line's own, else the sales
// person's komisi, else the commission prompt. Nothing when the line names no known sales person.
struct LineSales {
  std::string nama;
  std::string komisi;
};
std::optional<LineSales> salesOfLine(Context& ctx, const std::string& idTransaksi);

// The amount a discount-percentage choice takes off the line total; nothing for the prompt.
std::optional<int64_t> potonganPersen(int64_t lineTotal, const std::string& choice);

// "kode_member / nama_member (tlp)", how a member is shown and chosen.
std::string memberText(const Row& member);
// Every member of the shop, in table order.
db::SqliteJson memberRows(Context& ctx);
// The member discount lines of the cart, told apart from the lines each business group's cart holds.
db::SqliteJson memberLinesInCart(Context& ctx);
// The text of the member whose discount line is the first of lines; "" when none matches.
std::string memberOfLines(Context& ctx, const db::SqliteJson& lines);

// Shipping options (nama_pengiriman) in table order, and the one of a name.
std::vector<std::string> namaPengiriman(Context& ctx);
Row pengirimanByName(Context& ctx, const std::string& nama);
// The cart's shipping lines, and the option the first of them points at ("" when none matches).
db::SqliteJson shippingLinesInCart(Context& ctx);
std::string pengirimanOfLines(Context& ctx, const db::SqliteJson& lines);

inline constexpr char kPengirimanBelumDipilih[] = "Biaya Pengiriman Belum Di Pilih";
inline constexpr char kTotalNol[] = "Item Produk Belum Di Pilih Atau Total Harga = 0";

// The shipping page's "Simpan": the option in drop-down 5 as the cart's one shipping line (the
// existing one re-pointed, or a new one), the cart totals recomputed, then page 0. False when
// refused or not written.
bool setSimpanDataPengiriman(Context& ctx, const db::SqliteJson& shippingLines,
                             const std::function<void(int)>& pageSwitch);

// The held sales of the sale kind, newest first (kode_transaksi, nama_transaksi, total_uang), but for
// the one reopened in the cart (pos.draft_kode).
db::SqliteJson heldSales(Context& ctx);
// The drafts page's choices: each held sale's name carrying its code, the code added to the name
// where another held sale has the same name, so the cashier can tell them apart.
std::vector<forms::OptionChoice> heldSaleChoices(const db::SqliteJson& held);

}  // namespace lumora::cashier
