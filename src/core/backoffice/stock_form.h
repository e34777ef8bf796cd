#pragma once
// What the open stock transaction form tells its lines and its save: the shop's word, the kind's
// configuration, the form kind, the mode and the status the stored header had when it opened. The
// rest (code, name, supplier, payment, date, status, the editor's fields) is in the form slots.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "forms/option_text.h"

namespace lumora {
class Context;
}

namespace lumora::backoffice {

inline constexpr char kInsert[] = "insert";
inline constexpr char kUpdate[] = "update";

// Form kinds (the router's actions, the configuration's "add").
inline constexpr char kAddProdukMasuk[] = "add_produk_masuk";
inline constexpr char kAddBahanMasuk[] = "add_bahan_masuk";
inline constexpr char kInventroy[] = "inventroy";  // spelt so
inline constexpr char kReturn[] = "return";
inline constexpr char kKredit[] = "kredit";

// Prompts of the form's drop-downs.
inline constexpr char kPilihJenisPembayaran[] = "* Pilih Jenis Pembayaran";
inline constexpr char kPilihStatusTransaksi[] = "* Pilih Status Transaksi";

struct StockForm {
  std::string word;                                               // the business-type word
  nlohmann::ordered_json params = nlohmann::ordered_json::object();  // the kind's configuration
  std::string add;                                                // the form kind
  std::string mode = kInsert;                                     // "insert" while new, "update" once stored
  std::string loadedStatus;  // the stored header's status_transaksi; empty for a new transaction

  bool stored() const { return mode == kUpdate; }
  // Lines may be added and deleted: a new transaction or a held one.
  bool editable() const { return loadedStatus.empty() || loadedStatus == "Draft"; }
};

// The transaction's code: text slot 1.
std::string kodeOf(Context& ctx);

// The status drop-down's options: "* Pilih Status Transaksi_!_" followed by the kind's "menu" joined by
// "_!_"; only "Tersimpan_!_Kredit" for a stored stock transaction (not a return, not a credit sale) whose
// status is "Tersimpan" or "Kredit".
std::string statusOptions(const nlohmann::ordered_json& params, const std::string& add,
                          const std::optional<nlohmann::ordered_json>& row);

// setDataku: the form slots of the opening form, cleared first. A new transaction gets today's date, a
// free code of the kind's prefix (a stock-in or raw-material stock-in the payment prompt) and the status
// prompt; a stored one its code, name, supplier (name and id; empty when the supplier is gone), payment
// kind, date and status. The code is read-only (flag 1). Answers the form's state.
StockForm setDataku(Context& ctx, const std::string& add, const nlohmann::ordered_json& params,
                    const std::optional<nlohmann::ordered_json>& row);

// pilihSuplier: every supplier of the shop, its name and id, in table order.
std::vector<forms::OptionChoice> pilihSuplier(Context& ctx, const std::string& word);

}  // namespace lumora::backoffice
