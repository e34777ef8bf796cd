#pragma once
// The clinic's patients (one list for the whole run, on the Context's RekamMedisProvider) and the medical history of one
// patient: every examination under the record number, and of one visit its doctors and products.
#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"
#include "reports/paged_rows.h"

namespace lumora::reports {

inline constexpr char kRekamMedisKosong[] = "Data Rekam Medis Belum Ada";
inline constexpr char kDetailRekamMedisKosong[] = "Data Detail Rekam Medis Belum Ada";

// The shop's _transaksi_pasien rows, one per record number (its newest row that matches), newest
// first, searched by the text of text slot 1 in the name, record number or NIK.
class PasienList : public PagedRows {
 public:
  void onSearchTextChanged(Context& ctx);

 protected:
  Json readPage(Context& ctx, int offset) override;
};

PasienList& rekamMedisList(Context& ctx);

// getDetailRekamMedis: the patient's examinations, newest first, with the sale's tgl and its
// status_transaksi as status_transaksi1.
db::SqliteJson medicalHistory(Context& ctx, const std::string& noRekamMedis);
// The doctors of a visit: each worker row of the sale once, with nama_teknisi, keahlian and the
// service of its line as nama_jasa (a discount line beside the service adds nobody).
db::SqliteJson visitDoctors(Context& ctx, const std::string& kode);
// The products of a visit: its product lines (bonus lines too, discount lines not), with nama_produk.
db::SqliteJson visitProducts(Context& ctx, const std::string& kode);

// The badge colour (0xAARRGGBB) of a visit's sale state.
uint32_t visitBadgeColour(const std::string& status);

}  // namespace lumora::reports
