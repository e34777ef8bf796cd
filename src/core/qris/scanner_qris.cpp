/*
 * Cuts a QRIS payload into a merchant record and writes a new payload from the pieces.
 * parseQrisRecord does this without a Context: code tables, amount and stamp are handed in, and
 * trouble is thrown as QrisError. parseQris turns that exception into a toast and a "sukses" flag,
 * and both acceptQris and qrisPayment go through it. getMerchantKode must have filled both tables
 * in ctx.qris before a parse can succeed. The internal helpers work on UTF-16, and the functions
 * at the end wrap them for UTF-8 callers.
 */
#include "qris/scanner_qris.h"

#include <cstdio>
#include <vector>

#include "common/context.h"
#include "common/dates.h"
#include "common/utf8.h"
#include "net/get_tampil.h"

namespace lumora::qris {
namespace {

using U16 = std::u16string;

U16 u16(std::string_view s) { return utf8ToUtf16(s); }
std::string u8(const U16& s) { return utf16ToUtf8(s); }

// Splits as the payload's cutting rules expect: an empty separator gives one piece per character,
// an empty text with a separator gives one empty piece.
std::vector<U16> split(const U16& text, const U16& sep) {
  std::vector<U16> out;
  // Needs its own path: find with an empty separator matches at start itself, so the loop below
  // would never advance.
  if (sep.empty()) {
    for (char16_t c : text) out.emplace_back(1, c);
    return out;
  }
  size_t start = 0;
  for (size_t at = text.find(sep); at != U16::npos; at = text.find(sep, start)) {
    out.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
  out.push_back(text.substr(start));
  return out;
}

// The text before the first marker; all of it when the marker does not occur.
U16 cutBefore(const U16& text, const U16& marker) {
  size_t at = text.find(marker);
  return at == U16::npos ? text : text.substr(0, at);
}

U16 splitData(const U16& text, const U16& sep, bool withLength) {
  // The wanted piece ends at the second separator, if there is one. With withLength, a piece
  // "05TOKO1AB" has the length 5 and gives "TOKO1".
  auto pieces = split(text, sep);
  if (pieces.size() < 2) throw QrisError("separator not found");
  const U16& piece = pieces[1];
  if (!withLength) return piece;
  if (piece.size() < 2 || piece[0] < u'0' || piece[0] > u'9' || piece[1] < u'0' || piece[1] > u'9')
    throw QrisError("unreadable length");
  size_t n = static_cast<size_t>((piece[0] - u'0') * 10 + (piece[1] - u'0'));
  // A value that contains the separator text was already cut there, so it can fail here as well.
  if (piece.size() < 2 + n) throw QrisError("value shorter than its length");
  return piece.substr(2, n);
}

U16 lettersAndSymbols(const U16& text) {
  U16 out;
  for (char16_t c : text)
    if (!((c >= u'0' && c <= u'9') || c == u'_')) out += c;
  return out;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool isLineEnd(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

// 52(\d{2})(.*?)(?=[0-9]{2}[A-Z]{2}|\d{4}$), first match, "." not crossing a line end.
U16 extractValue(const U16& t) {
  const size_t n = t.size();
  // Tells whether the value may end at j: two digits and two capitals follow, or exactly four
  // digits are left.
  auto lookahead = [&](size_t j) {
    if (j + 4 <= n && isDigit(t[j]) && isDigit(t[j + 1]) && isUpper(t[j + 2]) && isUpper(t[j + 3])) return true;
    return n - j == 4 && isDigit(t[j]) && isDigit(t[j + 1]) && isDigit(t[j + 2]) && isDigit(t[j + 3]);
  };
  for (size_t i = 0; i + 4 <= n; ++i) {
    if (t[i] != u'5' || t[i + 1] != u'2' || !isDigit(t[i + 2]) || !isDigit(t[i + 3])) continue;
    for (size_t j = i + 4; j <= n; ++j) {
      if (lookahead(j)) {
        size_t len = static_cast<size_t>((t[i + 2] - u'0') * 10 + (t[i + 3] - u'0'));
        U16 v = t.substr(i + 4, j - (i + 4));
        // In "5204581253033605802ID" the lookahead first holds at "02ID", so v is "5812530336058";
        // the stated length 04 trims it to "5812".
        return v.size() > len ? v.substr(0, len) : v;
      }
      // Giving up here only ends the attempt at this "52"; the outer loop goes on to a later one.
      if (j == n || isLineEnd(t[j])) break;
    }
  }
  return U16();
}

// CRC-16/CCITT-FALSE over the payload's UTF-8 bytes, as a wallet reads the printed code (the same
// bytes as the characters for ASCII; a name in another script counts every byte of it).
int crc16(const U16& text) {
  unsigned crc = 0xFFFF;
  for (unsigned char c : u8(text)) {
    crc ^= static_cast<unsigned>(c) << 8;
    // unsigned is wider than 16 bits, so the mask drops the bit shifted out at the top.
    for (int k = 0; k < 8; ++k) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
  }
  return static_cast<int>(crc);
}

U16 crcHex(const U16& text) {
  char buf[8];
  // Padding to four digits matters because the checksum is compared and appended as text: 0xA3F
  // has to read "0A3F".
  std::snprintf(buf, sizeof buf, "%04X", crc16(text));
  return u16(buf);
}

bool validChecksum(const U16& text) {
  // At least one character must precede the four checksum characters; the test also keeps size() -
  // 4 from wrapping around on shorter texts.
  if (text.size() < 5) return false;
  return crcHex(text.substr(0, text.size() - 4)) == text.substr(text.size() - 4);
}

// Two digits, or the plain number when it has more.
U16 twoDigits(size_t n) { return u16((n < 10 ? "0" : "") + std::to_string(n)); }

// A code-table value read as text; nulls and absent columns are empty.
U16 column(const Json& row, const char* key) {
  if (!row.is_object()) return U16();
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return U16();
  return u16(it->is_string() ? it->get<std::string>() : it->dump());
}

U16 removeAll(U16 text, const U16& what) {
  // what must not be empty, or the loop would not end. The search resumes where text was erased,
  // so a match that starts before that point is not found: "aabb" without "ab" leaves "ab".
  for (size_t at = text.find(what); at != U16::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// JSON nulls anywhere in a row read as empty text.
void nullsToText(Json& v) {
  if (v.is_null()) {
    v = "";
  } else if (v.is_structured()) {
    for (auto& item : v) nullsToText(item);
  }
}

std::optional<Json> loadTable(Context& ctx, const std::string& table) {
  // The order has an effect later: parseQrisRecord takes the first bank row that fits and tries
  // the criteria codes in row order.
  auto rows = net::getTampil(ctx, table, "active=true order by id desc");
  if (!rows) return std::nullopt;
  nullsToText(*rows);
  return rows;
}

QrisStamp stampOf(Context& ctx) { return {ctx.akun.id_toko, ctx.akun.id_users, getDateTime(ctx.clock())}; }

}  // namespace

void getMerchantKode(Context& ctx) {
  if (auto rows = loadTable(ctx, "m_merchant_qris")) ctx.qris.merchant_codes = std::move(*rows);
  if (auto rows = loadTable(ctx, "m_bank_kode_qris")) ctx.qris.bank_codes = std::move(*rows);
}

Json parseQrisRecord(const QrisCodes& codes, std::string_view payloadText, std::string_view amountText,
                     const QrisStamp& stamp) {
  // Tables that loaded but hold no rows pass this check.
  if (!codes.merchant_codes || !codes.bank_codes) throw QrisError("code tables not loaded");
  const U16 payload = u16(payloadText);
  const U16 amount = u16(amountText);

  // 1. Criteria code: "UMI" first, then the table's codes from its second row on.
  U16 criteria = u"UMI";
  auto pieces = split(payload, criteria);
  const Json& merchantRows = *codes.merchant_codes;
  for (size_t i = 1; i < merchantRows.size(); ++i) {
    // One piece means the current code does not occur, so the next is tried. If none occurs,
    // criteria keeps the last code tried and the tail is the whole payload.
    if (pieces.size() != 1) break;
    criteria = column(merchantRows[i], "nama_kode_merchant");
    pieces = split(payload, criteria);
  }
  // Reached when an empty payload is split by an empty code, which yields no piece; back() would
  // then have nothing to return.
  if (pieces.empty()) throw QrisError("empty payload");
  // Name, category and postal code are looked for behind the last criteria code, so that matching
  // digits in the account part ahead of it are not taken for their tags.
  const U16 tail = pieces.back();
  // 2.
  const U16 currencyTail = split(payload, u"5303360").back();

  // 3. Bank: the first row whose marker occurs.
  U16 account, prefix;
  // When no row fits, account and prefix stay empty and the parse goes on without an error.
  for (const Json& row : *codes.bank_codes) {
    const U16 kode2 = column(row, "kode2");
    if (split(payload, kode2).size() < 2) continue;
    // The text behind kode2 runs up to "03" and the criteria code, for example "03UMI"; kode1 goes
    // back in front of it.
    account = column(row, "kode1") + cutBefore(splitData(payload, kode2, false), u"03" + criteria);
    prefix = column(row, "nomorid");
    break;
  }

  // 4. NMID.
  U16 tanda = u"ID10", merchantId;
  // The longer marker is tried first because "0215ID" matches the same place and would leave the
  // "10" in merchantId. If neither occurs, the second splitData throws.
  if (split(payload, u"0215ID10").size() >= 2) {
    merchantId = cutBefore(splitData(payload, u"0215ID10", false), u"0303" + criteria);
  } else {
    tanda = u"ID";
    merchantId = cutBefore(splitData(payload, u"0215ID", false), u"0303" + criteria);
  }

  // 5. Bank identifier and its length.
  const U16 identifikasi = prefix + cutBefore(lettersAndSymbols(account), u"WWW") + u"WWW";
  // With an empty prefix, the account "ID.ABC.WWW0118A" loses its digits, is cut at "WWW" and gets
  // "WWW" back: "ID.ABC.WWW", so lenId is "10".
  const U16 lenId = u16(std::to_string(identifikasi.size()));
  // 6. Length of tag 26 as the input writes it.
  const U16 len26 = cutBefore(splitData(payload, u"1126", false), u"00" + lenId);
  // 7.
  const U16 kodeMerchant = u"26" + len26 + u"00" + lenId + prefix + account + u"03" + criteria +
                           u"51440014ID.CO.QRIS.WWW0215" + tanda + merchantId + u"0303" + criteria;
  // 8.-10.
  const U16 name = splitData(tail, u"59", true);
  const U16 city = splitData(currencyTail, u"60", true);
  // When extractValue finds nothing, this is just "5204".
  const U16 kategori = u"5204" + extractValue(tail);
  // Keeps its own tag and the "6304" that follows, so body ends exactly where the checksum has to
  // be appended. The record's merchant_postal holds both tags too.
  const U16 postal = u"6105" + cutBefore(splitData(tail, u"6105", false), u"6304") + u"6304";
  // 11.-13.
  const U16 amountObject = amount == u"0" ? U16() : u"54" + twoDigits(amount.size()) + amount;
  // The lengths of name and city are counted anew from the cut values. An amount "25000" adds
  // "540525000"; "0" adds nothing.
  const U16 body = u"000201" u"010211" + kodeMerchant + kategori + u"5303360" + amountObject + u"5802ID" + u"59" +
                   twoDigits(name.size()) + name + u"60" + twoDigits(city.size()) + city + postal;
  const U16 full = body + crcHex(body);
  // 14.
  U16 bank = identifikasi;
  // Removed wherever they occur, one after the other: "ID.CO.ABC.WWW" becomes "CO.ABC.WWW", then
  // "CO.ABC", then "ABC".
  for (const U16& w : {U16(u"ID."), U16(u".WWW"), U16(u"CO."), U16(u"COM.")}) bank = removeAll(bank, w);

  Json record = Json::object();
  record["id_toko"] = stamp.id_toko;
  record["bank"] = u8(bank);
  record["nomor_akun"] = u8(account);
  record["merchant_id"] = u8(merchantId);
  record["merchant_name"] = u8(name);
  record["merchant_city"] = u8(city);
  record["merchant_postal"] = u8(postal);
  record["kategori_unit_usaha"] = u8(kategori);
  record["identifikasi_bank"] = u8(identifikasi);
  record["currency"] = "IDR";
  record["tanda_id"] = u8(tanda);
  record["kode_merchant"] = u8(kodeMerchant);
  record["qrcode_lengkap"] = u8(full);
  record["active"] = "1";
  record["created_by"] = stamp.created_by;
  record["created_at"] = stamp.created_at;
  return record;
}

Json parseQris(Context& ctx, const std::string& payload, const std::string& amount) {
  try {
    Json data = parseQrisRecord(ctx.qris, payload, amount, stampOf(ctx));
    Json answer = Json::object();
    // Only reported: a wrong checksum in the payload does not make the parse fail, since the
    // rebuild computes its own.
    answer["is_valid"] = _validateChecksum(payload);
    answer["ammount"] = amount;
    answer["sukses"] = true;
    answer["data"] = std::move(data);
    return answer;
  } catch (const QrisError&) {
    ctx.ui().toast(kQrisGagal);
    return Json{{"sukses", false}};
  }
}

std::optional<Json> acceptQris(Context& ctx, const std::string& text) {
  // "0" leaves tag 54 out of the rebuild, so a code that already carries an amount differs from it
  // and is refused.
  Json answer = parseQris(ctx, text, "0");
  if (!answer["sukses"].get<bool>()) return std::nullopt;
  if (answer["data"]["qrcode_lengkap"].get<std::string>() != text) {
    ctx.ui().toast(kQrisBerbeda);
    return std::nullopt;
  }
  return std::move(answer["data"]);
}

std::optional<QrisPayment> qrisPayment(Context& ctx, const Json& merchantRow, int64_t amount) {
  // Stays empty when the row has no text under qrcode_lengkap; an empty payload then fails in
  // parseQris with its toast.
  std::string stored;
  if (merchantRow.is_object() && merchantRow.contains("qrcode_lengkap") && merchantRow["qrcode_lengkap"].is_string())
    stored = merchantRow["qrcode_lengkap"].get<std::string>();
  Json answer = parseQris(ctx, stored, std::to_string(amount));
  if (!answer["sukses"].get<bool>()) return std::nullopt;
  return QrisPayment{std::move(answer["data"]), amount};
}

int _calculateCRC16(std::string_view text) { return crc16(u16(text)); }
std::string crcText(std::string_view text) { return u8(crcHex(u16(text))); }
bool _validateChecksum(std::string_view text) { return validChecksum(u16(text)); }
std::string _extractValue(std::string_view text) { return u8(extractValue(u16(text))); }
std::string getSplitdata(std::string_view text, std::string_view separator, bool withLength) {
  return u8(splitData(u16(text), u16(separator), withLength));
}
std::string getLettersAndSymbols(std::string_view text) { return u8(lettersAndSymbols(u16(text))); }

}  // namespace lumora::qris
