#pragma once
// What the cashier screen asks of the sale tables besides the cart holder's own operations: a
// keyboard-wedge scan into the cart, the special lines its dialogs show and the option lists of the
// add dialogs.
#include <string>
#include <vector>

#include "sales/row_values.h"

namespace lumora {
class Context;
}

namespace lumora::sales {

class ProvideController;

enum class ScanOutcome { notFound, habis, added };
struct ScanResult {
  ScanOutcome outcome = ScanOutcome::notFound;
  std::string nama;  // the product's name when one was found
};

// A scanned code: the first product whose kode_produk is code, its stock test, then one unit into
// the cart through cart. Shows no message: the screen words the outcome.
ScanResult scanProduk(Context& ctx, ProvideController& cart, const std::string& code);

// The first cart line whose column equals marker (id_produk -1 the whole-cart discount, id_jasa -1
// the BPJS/KIS discount, id_jasa -5 the deposit); an empty object when there is none.
Row cartLineWith(Context& ctx, const std::string& column, int64_t marker);

// nama_teknisi of every row of the shop's _teknisi table and nama_sales of its _sales table, in
// table order; empty when the table cannot be read.
std::vector<std::string> namaTeknisi(Context& ctx);
std::vector<std::string> namaSales(Context& ctx);

}  // namespace lumora::sales
