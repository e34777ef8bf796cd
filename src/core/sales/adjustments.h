#pragma once
// Cart adjustments written straight into the cart's lines: the whole-cart, BPJS/KIS and member
// discounts, the rental deposit, the line edit page's save, and adding a product by its barcode.
#include <functional>
#include <string>

#include "db/database.h"
#include "sales/row_values.h"

namespace lumora {
class Context;
}

namespace lumora::sales {

class ProvideController;

// A discount larger than what it takes off would make the sale negative: it is refused.
inline constexpr char kPotonganMelebihiTotal[] = "Potongan Harga Tidak Boleh Lebih Besar dari Total Harga";
inline constexpr char kTotalMelebihiBatas[] = "Total Harga Tidak Boleh Lebih Dari Rp999.999.999.999.999";

// Whole-cart discount from text slot 17 (at least 200); a second one replaces the first.
void setSimpanDataPotonganKeseluruhan(Context& ctx);
// BPJS/KIS discount from text slot 18 (at least 200).
void setSimpanDataPotonganBPJS(Context& ctx);
// Rental deposit from text slot 18 (at least 10000), paid as drop-down 19 says.
void setSimpanDataDeposit(Context& ctx);

// fraction x total, the fraction read as the decimal it is written as ("0.1", 0.15), to the nearest
// whole rupiah with halves away from zero: the member discount and the line edit page's percentage.
int64_t fractionOf(const Row& fraction, int64_t total);

// Member discount of the member in drop-down 5 on the cart total as it stands. memberLines are the
// member discount lines the member page found in the cart (the first one's item is replaced).
void setSimpanDataMember(Context& ctx, const db::SqliteJson& memberLines, const std::function<void(int)>& pageSwitch);

// The line edit page's save: quantity (text 3), free quantity (4), discount (5), sales person
// (drop-down 4) and commission (drop-down 6) of the cart item idTransaksi, whose main line and
// previous free quantity and discount ("" for none) the page read when it opened. Text 2 names the
// item in the stock message.
void setSimpanDtaSales(Context& ctx, const std::string& idTransaksi, const Row& mainLine,
                       const std::string& bonusSebelumnya, const std::string& potonganSebelumnya,
                       const std::function<void(int)>& pageSwitch);

// The code the camera reads, or "-1" when none was read (a scanner failure included).
std::string setBarcodeData(Context& ctx);
// Scans a code and adds its product; false when no code was read, true when one was handled.
bool setAddBarcode(Context& ctx, ProvideController& cart, const std::function<void(int)>& pageSwitch);
// Adds one unit of the product whose kode_produk is code and opens the line edit page (page 2) on it.
void addSetProdukBarcode(Context& ctx, ProvideController& cart, const std::string& code,
                         const std::function<void(int)>& pageSwitch);

}  // namespace lumora::sales
