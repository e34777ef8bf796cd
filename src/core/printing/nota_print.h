#pragma once
// The sale receipt (printNota) and the pieces the cart printout and the QRIS ticket share with it:
// the shop header, the item block, the grouping of a sale's lines and the name logo at the foot.
//
// Every function answers the printout's bytes without the final feed and cut; hand them to
// printJob / sendPrintJob (printer_controller.h), which add them. The screen fetches the pictures:
// the shop logo (image host + akun.icon_toko, only when akun.nota_logo is on; none on any failure)
// and the name logo asset, both decoded, upright and grey. A missing picture is left out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printing/escpos.h"
#include "sales/row_values.h"

namespace lumora {
class Context;
}

namespace lumora::printing {

using sales::Row;

struct NotaPictures {
  const GreyImage* logo = nullptr;      // the shop logo, printed 200 dots wide when akun.nota_logo is on
  const GreyImage* nameLogo = nullptr;  // "assets/images/logonama.png", printed 100 dots wide at the foot
};

// How an item's name is printed: split takes the text after "/ " (the product name behind its
// code); cut shortens a name of the paper's cut length or longer to that length and "...".
enum class NameMode { split, cut };

// Cut length of names: 18 at 58 mm, 25 at 72 mm, 30 at 80 mm.
int cutLength(PaperSize paper);

// Where a grouped line of a sale or cart is printed.
enum class LineGroup { product, menu, service, plain, other, discount, vat, instalment, deposit };

// One item (one id_transaksi) of a sale or cart, with the line it prints from.
struct NotaItem {
  Row line;           // the grouped row; the main line for product, menu and service items
  int64_t bonus = 0;  // quantity of the free line
  double discount = 0;  // the discount line's amount, as a positive number
};

// The lines of one sale or cart, grouped by id_transaksi and placed by the receipt's rules.
struct NotaLines {
  std::vector<NotaItem> products, menus, services, plain, other, discounts, vat, instalments, deposits;
};

// The sum of the items' totals.
double totalOf(const std::vector<NotaItem>& items);

// Reads the lines of `where` (without "where") grouped by id_transaksi in ascending order. cart
// places deposit lines first and knows no instalments.
NotaLines readNotaLines(Context& ctx, const std::string& where, const db::SqlValues& values, bool cart);
// The lines of a shift, already read in id_transaksi and local key order, grouped the same way by the
// shift report's rules: no VAT group (the VAT line is a product item), and every service line of
// business groups 4 and 5 is placed with the shipping lines.
NotaLines shiftLinesOf(Context& ctx, const std::vector<const Row*>& lines);

// The shop logo and the shop's name, address and telephone by the receipt flags.
Bytes shopHeader(Context& ctx, const Generator& g, const NotaPictures& pictures);
// The name logo at the foot, when there is one.
Bytes nameLogo(const Generator& g, const NotaPictures& pictures);

// An item's name as a receipt shows it: split takes the text between the first "/ " and the next
// (the whole text when there is none); cut shortens a name of cutLength characters or more to its
// first cutLength characters and "...".
std::string itemName(const Row& line, NameMode mode, size_t cutLength);

// The change as the customer is handed it: the stored total_kembalian is total minus paid (0 or
// negative), so a receipt shows its opposite and never a negative change.
inline double changeHandedBack(double storedKembalian) { return storedKembalian < 0 ? -storedKembalian : 0; }

// The header row of the sale with the code (the first by local key), nothing when there is none.
std::optional<Row> notaHeader(Context& ctx, const std::string& kodeTransaksi);

// The first row of an item block: the name in its mode, over 9 of the 12 columns.
Bytes nameRow(const Row& line, NameMode mode, const Generator& g);

namespace nota_print {
// The item block: the name, "quantity x price" with the amount net of the discount, then the bonus
// and discount rows when above 0.
Bytes setListView(const Row& line, int64_t bonus, double discount, NameMode mode, const Generator& g);
}  // namespace nota_print

// The receipt of the stored sale with the code, on the stored paper width; nothing when the code
// has no sale header. A cash ("TUNAI") sale opens the cash drawer first.
std::optional<Bytes> printNota(Context& ctx, const std::string& kodeTransaksi, const NotaPictures& pictures = {});

// The file name of a shared receipt picture: "Nota " + the code + " " + the day of sharing
// ("yyyy-MM-dd") + ".png". Codes can come from the server, so every character of the code but
// letters, digits, "-", "_" and "." becomes "_": the name never leaves its folder.
std::string notaShareFileName(const std::string& kodeTransaksi, const std::string& date);

}  // namespace lumora::printing
