#pragma once
// QRIS merchant payloads: the static code a shop prints at its counter, read into a merchant record
// and written back, with or without a sale's amount, under a fresh checksum.
//
// The parser does not walk the tag-length-value structure: it cuts the payload at fixed marker
// texts and at texts from the two code tables the server keeps (m_merchant_qris, m_bank_kode_qris),
// then rebuilds the payload from the pieces. A code counts as understood only when its rebuild
// without an amount equals it exactly (acceptQris). All texts are UTF-8; lengths count UTF-16
// characters, the checksum runs over the UTF-8 bytes (for ASCII the same thing).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumora {
class Context;
}

namespace lumora::qris {

using Json = nlohmann::ordered_json;

// qris.merchant_codes and qris.bank_codes: the rows of the two code tables, in the server's order.
// Unset until the first successful load; a parse before then fails.
struct QrisCodes {
  std::optional<Json> merchant_codes;  // m_merchant_qris rows; reads nama_kode_merchant
  std::optional<Json> bank_codes;      // m_bank_kode_qris rows; reads kode1, kode2, nomorid
};

inline constexpr char kQrisGagal[] = "Terjadi Kesalahan Pada QRIS. Mohon Periksa QRIS Anda";
inline constexpr char kQrisBerbeda[] = "Ada Kesalahan Pada Kode QRCode";

// A step of the parse that cannot go on (a marker missing, a stated length longer than the text).
class QrisError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reloads both code tables from the server ("get-tampil-" reads). A table keeps its rows when its
// read gets no answer, a status other than 200 or a body without a "data" list. JSON nulls in the
// rows read as empty text.
void getMerchantKode(Context& ctx);

// Who the record is stamped with: the shop, the user and now ("yyyy-MM-dd HH:mm:ss").
struct QrisStamp {
  std::string id_toko;
  std::string created_by;
  std::string created_at;
};

// The merchant record of a payload rebuilt with amount ("0" for none; any other text goes into tag
// 54 unchanged). Keys in order: id_toko, bank, nomor_akun, merchant_id, merchant_name,
// merchant_city, merchant_postal, kategori_unit_usaha, identifikasi_bank, currency, tanda_id,
// kode_merchant, qrcode_lengkap, active, created_by, created_at. Throws QrisError.
Json parseQrisRecord(const QrisCodes& codes, std::string_view payload, std::string_view amount,
                     const QrisStamp& stamp);

// parseQris: {"is_valid", "ammount", "sukses": true, "data": record} or, on any failure, the
// toast kQrisGagal and {"sukses": false}. Stamps the record with the logged-in shop and user.
Json parseQris(Context& ctx, const std::string& payload, const std::string& amount);

// The acceptance rule of a scanned or typed merchant code: the record when the text parses and its
// rebuild equals the text exactly; otherwise nothing, after the toast kQrisBerbeda (rebuild
// differs) or the parser's own toast. A wrong or lower-case checksum never passes.
std::optional<Json> acceptQris(Context& ctx, const std::string& text);

// A payment code: the stored merchant row's qrcode_lengkap rebuilt with the amount (whole rupiah).
// record.qrcode_lengkap carries tag 54 and a fresh checksum; amount 0 gives the static code.
// Nothing (after the parser's toast) when the stored code does not parse.
struct QrisPayment {
  Json record;
  int64_t amount = 0;
};
std::optional<QrisPayment> qrisPayment(Context& ctx, const Json& merchantRow, int64_t amount);

// CRC-16/CCITT-FALSE over the UTF-8 bytes of the text: 0..65535.
int _calculateCRC16(std::string_view text);
// The checksum as the payload writes it: four upper-case hexadecimal digits.
std::string crcText(std::string_view text);
// True when the last four characters are crcText of the rest; false for texts under 5 characters.
bool _validateChecksum(std::string_view text);
// The merchant category code found after "52".
std::string _extractValue(std::string_view text);
// The text between the first and second occurrence of separator (or the end); withLength reads a
// two-digit length and answers that many characters after it. Throws QrisError.
std::string getSplitdata(std::string_view text, std::string_view separator, bool withLength);
// The text without its digits and underscores.
std::string getLettersAndSymbols(std::string_view text);

}  // namespace lumora::qris
