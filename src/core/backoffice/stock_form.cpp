/*
 * Fills the form slots when a stock transaction form opens and answers the state that goes with
 * them. setDataku clears the slots and then takes one of two paths, a new transaction or a stored
 * header row. The code it puts in text slot 1 is what kodeOf reads, so kodeOf is meaningful only
 * once the form has been filled. statusOptions and pilihSuplier supply drop-down choices and touch
 * no slot.
 */
#include "backoffice/stock_form.h"

#include "backoffice/kind_config.h"
#include "backoffice/produk_controller.h"
#include "common/context.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;
using sales::field;

}  // namespace

std::string kodeOf(Context& ctx) { return ctx.formSlots.EditTextku(1); }

std::string statusOptions(const Json& params, const std::string& add, const std::optional<Json>& row) {
  const std::string kind = asText(field(params, "add"));
  // Returns and credit sales are recognised by either the configuration's "add" or the caller's
  // form kind; one of the two is enough to keep them on the configured menu.
  if (row && kind != kReturn && kind != kKredit && add != kReturn && add != kKredit) {
    const std::string status = asText(field(*row, "status_transaksi"));
    if (status == sales::kTersimpan || status == sales::kKredit) return "Tersimpan_!_Kredit";
  }
  std::vector<std::string> menu;
  if (auto m = params.find("menu"); params.is_object() && m != params.end() && m->is_array())
    for (const auto& w : *m) menu.push_back(asText(w));
  return std::string(kPilihStatusTransaksi) + "_!_" + forms::joinText(menu, forms::kChoiceSeparator);
}

StockForm setDataku(Context& ctx, const std::string& add, const Json& params, const std::optional<Json>& row) {
  auto& slots = ctx.formSlots;
  // Must come first: the branches below fill only some slots, so a value left from an earlier form
  // would otherwise show in this one.
  slots.setResetdata();
  StockForm form;
  form.word = ctx.pos.tabel_kode;
  form.params = params;
  form.add = add;
  form.mode = row ? kUpdate : kInsert;
  if (!row) {
    slots.setDate(5, getDate(ctx.clock()));
    slots.setEdit(1)->setText(kodeTransaksiBaru(ctx, asText(field(params, "kode"))));
    if (add == kAddProdukMasuk || add == kAddBahanMasuk) slots.setSpinnertxt(4, kPilihJenisPembayaran);
    slots.setSpinnertxt(6, kPilihStatusTransaksi);
  } else {
    slots.setEdit(1)->setText(asText(field(*row, "kode_transaksi")));
    slots.setEdit(2)->setText(asText(field(*row, "nama_transaksi")));
    // Kept apart from slot 6, which can change while the form is open, because editable() judges
    // by the stored status.
    form.loadedStatus = asText(field(*row, "status_transaksi"));
    if (add == kAddProdukMasuk) {
      // The supplier by its id: two suppliers of one name stay apart, and one that is gone is not chosen.
      const auto& id = field(*row, "id_suplier");
      // With no supplier id, or no row for it, slot 3 keeps the state the reset gave it.
      if (!sales::isEmptyId(id)) {
        auto found = db::selectSqlite(ctx.db(), sales::shopTable(form.word, "_suplier"), "id, nama_suplier",
                                      "where id = ?", "limit 1", {sales::toSqlValue(id)});
        if (!found.empty()) {
          slots.setSpinnertxt(3, asText(found[0]["nama_suplier"]));
          slots.setSpinnerId(3, asText(found[0]["id"]));
        }
      }
    }
    slots.setSpinnertxt(4, asText(field(*row, "jenis_pembayaran")));
    slots.setDate(5, asText(field(*row, "tgl")));
    slots.setSpinnertxt(6, form.loadedStatus);
  }
  slots.setHiddenEdit(1, true);
  return form;
}

std::vector<forms::OptionChoice> pilihSuplier(Context& ctx, const std::string& word) {
  const std::string table = sales::shopTable(word, "_suplier");
  std::vector<forms::OptionChoice> out;
  for (const auto& r : db::selectSqlite(ctx.db(), table, "id, nama_suplier", "", "order by " + sales::localKey(table)))
    out.push_back({asText(r["nama_suplier"]), asText(r["id"])});
  return out;
}

}  // namespace lumora::backoffice
