#pragma once
// What the raw-material lines page of a material purchase reads: its lines with their materials, the
// picker's choices over the kind's material table and the summary of the picked materials.
#include <memory>
#include <optional>
#include <string>

#include "backoffice/line_operations.h"
#include "backoffice/stock_form.h"
#include "backoffice/stock_lines.h"
#include "forms/user_model.h"

namespace lumora {
class Context;
}

namespace lumora::backoffice {

// The lines of the transaction in text slot 1, in id_transaksi order. A search text keeps the rows whose
// name contains it (so "Bonus" keeps bonus rows alone), and the total sums the rows kept. Each line's
// item is its material's nama_bahan and gambar; a material that is gone shows the line's own name and
// no picture.
LinePage setListdataBahan(Context& ctx, const StockForm& form, const std::string& search);

// The line a row of the list belongs to, as it is stored now (main, bonus and discount rows), so a bonus
// or discount row shown alone by a search opens its line's main row; the row alone when it is gone.
LineGroup bahanLineNow(Context& ctx, const StockForm& form, const nlohmann::ordered_json& row);

// The picker's choices: one per distinct record of the kind's table, "id-!-satuan-!-price-!-name-!-" (the
// "fild_total" and "fild_nama_transaksi" values, every "-" of the name a blank). Throws KindConfigError.
std::shared_ptr<const forms::ItemSource> pilihBahanItems(Context& ctx, const StockForm& form);

// The HTML of the picked materials (ids joined by "_!_"), numbered in the picked order: name, price,
// unit and how much of it one pack holds, every value escaped.
std::string tampilPilihBahan(Context& ctx, const std::string& word, const std::string& picked);

}  // namespace lumora::backoffice
