/*
 * Takes static merchant payment payloads apart, rebuilds them from the parsed pieces and checks
 * that only a text equal to its own rebuild is accepted. Payloads are the fixed kContoh or come
 * from payloadOf, which closes each with crcText, so the later tests rest on the checksum cases
 * near the top. The parser tests pass the code tables and kStamp as arguments; the scanner tests
 * keep the same values in a QrisContext and also check the toasts. Table loading runs against
 * scripted answers first and, in the last test, against a devserver after login. The mutation test
 * feeds damaged payloads to both scanner entry points.
 */
#include "qris/scanner_qris.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "common/base64.h"
#include "core/account/account_support.h"
#include "net/send_api.h"
#include "qris/qr_code.h"
#include "support/escpos_decoder.h"
#include "support/test_context.h"

namespace lumora::qris {
namespace {

using lumora::testing::TestContext;

// The worked example: made-up code rows and a made-up bank.
const char kContoh[] =
    "00020101021126680016ID.CO.CONTOH.WWW01189360999900000123450215M000000000123450303UMI51440014ID.CO.QRIS.WWW0215ID"
    "10200000001230303UMI5204541153033605802ID5911TOKO CONTOH6007BANDUNG6105401116304A446";

// The row order matters: the failure test relies on UBE standing first and UME last in the
// merchant table.
QrisCodes contohCodes() {
  QrisCodes c;
  c.merchant_codes = Json::array({{{"nama_kode_merchant", "UBE"}}, {{"nama_kode_merchant", "UKE"}},
                                  {{"nama_kode_merchant", "UME"}}});
  // In both rows nomorid followed by kode1 spells kode2, as "ID.CO." and "CONTOH.WWW" give
  // "ID.CO.CONTOH.WWW". The two prefixes differ so that a parse has to pick the right row.
  c.bank_codes = Json::array({{{"kode1", "CONTOH.WWW"}, {"kode2", "ID.CO.CONTOH.WWW"}, {"nomorid", "ID.CO."}},
                              {{"kode1", "DOMPET.WWW"}, {"kode2", "COM.DOMPET.WWW"}, {"nomorid", "COM."}}});
  return c;
}

// The values come back in a record as id_toko, created_by and created_at, in this order.
const QrisStamp kStamp{"12", "4", "2024-03-07 09:05:03"};

// Lengths above 99 would take three digits and shift everything after them, so values must stay
// within 99 units.
std::string tlv(const std::string& tag, const std::string& value) {
  // Two-digit length of the value in UTF-16 characters, as a payload states it.
  size_t n = 0;
  // Counts the bytes that do not continue a UTF-8 sequence, which gives one per character.
  for (unsigned char c : value) n += (c & 0xC0) != 0x80;
  // Writing k + 3 on the left keeps values shorter than three bytes from wrapping the unsigned
  // size. "DEPOK " and one emoji make seven characters, and this loop adds the eighth unit, hence
  // "6008".
  for (size_t k = 0; k + 3 < value.size(); ++k)
    if ((static_cast<unsigned char>(value[k]) & 0xF8) == 0xF0) ++n;  // 4-byte UTF-8 is two UTF-16 units
  return tag + (n < 10 ? "0" : "") + std::to_string(n) + value;
}

// A static merchant payload as a bank prints it.
struct Merchant {
  // Raw values without tag or length. The criteria code is written twice by payloadOf, inside tag
  // 26 and again inside tag 51.
  std::string bankId, pan, mid, criteria, nmid, mcc, name, city, postal;
};
// An initiation of "11" puts "1126" at the seam with tag 26, which the parser looks for; "12"
// gives "1226" and so a payload that fails to parse.
std::string payloadOf(const Merchant& m, const std::string& initiation = "11") {
  // The body already ends in "6304", because the checksum covers its own tag and length as well.
  std::string body = "000201" + tlv("01", initiation) +
                     tlv("26", tlv("00", m.bankId) + tlv("01", m.pan) + tlv("02", m.mid) + tlv("03", m.criteria)) +
                     tlv("51", tlv("00", "ID.CO.QRIS.WWW") + tlv("02", m.nmid) + tlv("03", m.criteria)) +
                     tlv("52", m.mcc) + "5303360" + "5802ID" + tlv("59", m.name) + tlv("60", m.city) +
                     tlv("61", m.postal) + "6304";
  return body + crcText(body);
}

// The nmid starts with ID10, so a parse splits it into the mark "ID10" and the merchant id
// "20000000777".
const Merchant kWarung{"ID.CO.CONTOH.WWW", "936099990000054321", "M00000000054321", "UMI", "ID1020000000777",
                       "5812", "WARUNG BU SRI", "SURABAYA", "60111"};

TEST(QrisChecksum, CrcIsCcittFalseInUpperCaseHex) {
  // 0x29B1 is the published check value of this CRC variant for the digits 1 to 9. The empty text
  // gives the untouched start value, FFFF.
  EXPECT_EQ(_calculateCRC16("123456789"), 0x29B1);
  EXPECT_EQ(crcText("123456789"), "29B1");
  EXPECT_EQ(crcText(""), "FFFF");
  // Over the UTF-8 bytes, as a wallet reads the code: U+20AC is E2 82 AC, U+00AC is C2 AC.
  EXPECT_EQ(_calculateCRC16("\u20AC"), 0x0B51);
  // U+00AC shares its low byte with U+20AC above, so a checksum over one byte per character could
  // not tell the two apart.
  EXPECT_EQ(_calculateCRC16("\u00AC"), 0x195F);
  EXPECT_EQ(_calculateCRC16("\u5496\u5561"), 0x4C32);
  // A code with a Chinese name whose checksum a wallet made is valid.
  EXPECT_TRUE(_validateChecksum("5905\u5496\u5561\u5C4B" "6304" "92BF"));
}

TEST(QrisChecksum, ValidOnlyWithTheExactUpperCaseDigits) {
  const std::string good = kContoh;
  // The last row is the shortest text that can pass: one character of body and its four digits.
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {
      {good, true},
      {good.substr(0, good.size() - 4) + "a446", false},  // lower case
      {good.substr(0, good.size() - 4) + "A447", false},
      {good.substr(0, good.size() - 1), false},
      {"", false},
      {"FFFF", false},      // under five characters, even though "" checks to FFFF
      {"1FFFF", false},
      {"1" + crcText("1"), true},
  };
  for (const auto& c : cases) EXPECT_EQ(_validateChecksum(c.text), c.valid) << c.text;
}

TEST(QrisPieces, SplitLettersAndCategoryCode) {
  // With false as the third argument the answer is the text between the first and second
  // separator, or up to the end when there is no second one.
  EXPECT_EQ(getSplitdata("a59bc59d", "59", false), "bc");
  EXPECT_EQ(getSplitdata("a59bc", "59", false), "bc");
  // With true, two digits after the tag give the length: "04" takes "ABCD" and leaves "EF". This
  // is how a name may hold digits such as "12" without being cut.
  EXPECT_EQ(getSplitdata("xx5904ABCDEF", "59", true), "ABCD");
  EXPECT_EQ(getSplitdata("5912TOKO 12 JAYA60", "59", true), "TOKO 12 JAYA");
  EXPECT_THROW(getSplitdata("abc", "59", false), QrisError);
  EXPECT_THROW(getSplitdata("5905ABCD", "59", true), QrisError);  // fewer than stated
  EXPECT_THROW(getSplitdata("59x5ABCDE", "59", true), QrisError);  // unreadable length
  EXPECT_THROW(getSplitdata("595", "59", true), QrisError);

  // Digits and underscores are dropped while dots, blanks, hyphens and letters stay, so "BANK_01"
  // becomes "BANK". The accented letter below must count as a letter.
  EXPECT_EQ(getLettersAndSymbols("ID.CO.BANK_01.WWW9 x-y"), "ID.CO.BANK.WWW x-y");
  EXPECT_EQ(getLettersAndSymbols("\u00C9COLE_2"), "\u00C9COLE");

  // Text without a match gives an empty answer here, whereas getSplitdata throws.
  EXPECT_EQ(_extractValue("5204541153033605802ID5911TOKO CONTOH"), "5411");
  EXPECT_EQ(_extractValue("520412345678"), "1234");  // four digits at the end also stop it
  EXPECT_EQ(_extractValue("52031"), "");
  EXPECT_EQ(_extractValue("5202ABCDEF\n12ID"), "");  // the match does not cross a line end
  // The stated length is not used: six characters would be "ABC12I", but the value ends where
  // "12ID" begins.
  EXPECT_EQ(_extractValue("xx5206ABC12ID"), "ABC");
  EXPECT_EQ(_extractValue(""), "");
}

TEST(QrisParse, WorkedExampleRebuildsItself) {
  Json r = parseQrisRecord(contohCodes(), kContoh, "0", kStamp);
  EXPECT_EQ(r["qrcode_lengkap"], kContoh);
  EXPECT_EQ(r["bank"], "CONTOH");
  EXPECT_EQ(r["identifikasi_bank"], "ID.CO.CONTOH.WWW");
  // The account is a raw slice of tag 26. It starts after the "ID.CO." prefix, keeps the inner
  // tags and lengths, and ends with the tag "03" of the criteria field.
  EXPECT_EQ(r["nomor_akun"], "CONTOH.WWW01189360999900000123450215M0000000001234503");
  EXPECT_EQ(r["tanda_id"], "ID10");
  EXPECT_EQ(r["merchant_id"], "20000000123");
  EXPECT_EQ(r["merchant_name"], "TOKO CONTOH");
  EXPECT_EQ(r["merchant_city"], "BANDUNG");
  EXPECT_EQ(r["kategori_unit_usaha"], "52045411");
  // The postal piece keeps its own tag and length and also the "6304" that opens the checksum
  // field.
  EXPECT_EQ(r["merchant_postal"], "6105401116304");
  EXPECT_EQ(r["kode_merchant"],
            "26680016ID.CO.CONTOH.WWW01189360999900000123450215M000000000123450303UMI51440014ID.CO.QRIS.WWW0215ID10"
            "200000001230303UMI");
  // Comparing a list of keys checks their order in the record as well as their presence.
  std::vector<std::string> keys;
  for (const auto& [k, v] : r.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id_toko", "bank", "nomor_akun", "merchant_id", "merchant_name",
                                            "merchant_city", "merchant_postal", "kategori_unit_usaha",
                                            "identifikasi_bank", "currency", "tanda_id", "kode_merchant",
                                            "qrcode_lengkap", "active", "created_by", "created_at"}));
  EXPECT_EQ(r["id_toko"], "12");
  EXPECT_EQ(r["currency"], "IDR");
  EXPECT_EQ(r["active"], "1");
  EXPECT_EQ(r["created_by"], "4");
  EXPECT_EQ(r["created_at"], "2024-03-07 09:05:03");
}

TEST(QrisParse, AmountGoesIntoTag54UnderAFreshChecksum) {
  // The 7 is the length of "5303360", so head ends right after the currency, where the amount
  // field is put in.
  const std::string head = std::string(kContoh).substr(0, std::string(kContoh).find("5303360") + 7);
  const std::string rest = "5802ID5911TOKO CONTOH6007BANDUNG6105401116304";
  // "540525000" is tag 54, length 05 and the amount 25000. The checksum changes from A446 to 1C75
  // because the body did.
  EXPECT_EQ(parseQrisRecord(contohCodes(), kContoh, "25000", kStamp)["qrcode_lengkap"], head + "540525000" + rest + "1C75");
  // Any other text goes in unchanged, with its length.
  const std::string big = parseQrisRecord(contohCodes(), kContoh, "1234567890", kStamp)["qrcode_lengkap"];
  EXPECT_NE(big.find("5303360" "54101234567890" "5802ID"), std::string::npos);
  EXPECT_TRUE(_validateChecksum(big));
  EXPECT_EQ(big.substr(0, 12), "000201010211");  // the point of initiation stays 11
}

TEST(QrisParse, RealisticStaticMerchants) {
  // In each row tanda and merchantId joined give the nmid back. "ID2023000004567" does not start
  // with ID10, so only "ID" is split off.
  struct Case {
    const char* what;
    Merchant m;
    const char* bank;
    const char* identifikasi;
    const char* tanda;
    const char* merchantId;
  } cases[] = {
      {"national id ID10", kWarung, "CONTOH", "ID.CO.CONTOH.WWW", "ID10", "20000000777"},
      {"national id ID, wallet under COM.",
       {"COM.DOMPET.WWW", "936088880000012345", "D0000000099", "UKE", "ID2023000004567", "5499", "KEDAI KOPI", "MALANG",
        "65111"},
       "DOMPET", "COM.DOMPET.WWW", "ID", "2023000004567"},
      {"name holding its own length digits", {kWarung.bankId, kWarung.pan, kWarung.mid, "UMI", kWarung.nmid, "5411",
                                              "TOKO 12 JAYA", "BOGOR", "16111"},
       "CONTOH", "ID.CO.CONTOH.WWW", "ID10", "20000000777"},
      {"criteria code of the table", {kWarung.bankId, kWarung.pan, kWarung.mid, "UME", kWarung.nmid, "5812", "SOTO PAK MAN",
                                      "SOLO", "57111"},
       "CONTOH", "ID.CO.CONTOH.WWW", "ID10", "20000000777"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string payload = payloadOf(c.m);
    Json r = parseQrisRecord(contohCodes(), payload, "0", kStamp);
    EXPECT_EQ(r["qrcode_lengkap"], payload);
    EXPECT_EQ(r["bank"], c.bank);
    EXPECT_EQ(r["identifikasi_bank"], c.identifikasi);
    EXPECT_EQ(r["tanda_id"], c.tanda);
    EXPECT_EQ(r["merchant_id"], c.merchantId);
    EXPECT_EQ(r["merchant_name"], c.m.name);
    EXPECT_EQ(r["merchant_city"], c.m.city);
    EXPECT_EQ(r["kategori_unit_usaha"], "5204" + c.m.mcc);
    EXPECT_EQ(r["merchant_postal"], "6105" + c.m.postal + "6304");
  }
}

TEST(QrisParse, NonAsciiNamesCountUtf16CharactersAndChecksumTheirUtf8Bytes) {
  Merchant m = kWarung;
  m.name = "KOPI \u00D6ZT\u00DCRK \u20AC";  // Latin-1 letters and a character above U+00FF
  m.city = "DEPOK \U0001F600";                 // a character outside the BMP counts as two
  const std::string payload = payloadOf(m);
  // Checks the helper before the parser: the name has 13 UTF-16 units but 17 bytes, so a byte
  // count would have written 5917.
  ASSERT_NE(payload.find("5913KOPI"), std::string::npos);
  ASSERT_NE(payload.find("6008DEPOK"), std::string::npos);
  Json r = parseQrisRecord(contohCodes(), payload, "0", kStamp);
  EXPECT_EQ(r["qrcode_lengkap"], payload);
  EXPECT_EQ(r["merchant_name"], m.name);
  EXPECT_EQ(r["merchant_city"], m.city);
  EXPECT_TRUE(_validateChecksum(payload));
}

TEST(QrisParse, FailuresAndRebuildsThatDiffer) {
  const QrisCodes codes = contohCodes();
  // A dynamic code holds no "1126": the parse fails.
  EXPECT_THROW(parseQrisRecord(codes, payloadOf(kWarung, "12"), "0", kStamp), QrisError);
  // No code tables yet.
  EXPECT_THROW(parseQrisRecord({}, kContoh, "0", kStamp), QrisError);
  EXPECT_THROW(parseQrisRecord(codes, "", "0", kStamp), QrisError);
  EXPECT_THROW(parseQrisRecord(codes, "hello", "0", kStamp), QrisError);
  // A name holding "59" cuts the name short: it fails, or rebuilds to something else.
  Merchant m = kWarung;
  m.name = "TOKO 59 JAYA";
  // Either outcome is right here, a throw or a different rebuild; only a rebuild equal to the
  // input fails the test.
  try {
    EXPECT_NE(parseQrisRecord(codes, payloadOf(m), "0", kStamp)["qrcode_lengkap"], payloadOf(m));
  } catch (const QrisError&) {
  }
  // A criteria code found only in the first table row is never tried: the last row's code stands.
  m = kWarung;
  m.criteria = "UBE";
  EXPECT_NE(parseQrisRecord(codes, payloadOf(m), "0", kStamp)["qrcode_lengkap"], payloadOf(m));
}

// Scripted answers of the server, keeping what was asked.
class ScriptedTransport final : public net::Transport {
 public:
  // Must be set before the first request, since calling an empty std::function throws.
  std::function<net::HttpResponse(const net::HttpRequest&)> answer;
  std::vector<std::string> urls;
  net::HttpResponse send(const net::HttpRequest& r) override {
    urls.push_back(r.url);
    return answer(r);
  }
};

struct QrisContext : TestContext {
  // Shared with the context, so a test can change the answers and read the URLs after handing the
  // transport over.
  std::shared_ptr<ScriptedTransport> server = std::make_shared<ScriptedTransport>();
  QrisContext() {
    ctx->setTransport(server);
    // The same ids as in kStamp, so records made through the context match those made by the
    // parser directly.
    ctx->akun.id_toko = "12";
    ctx->akun.id_users = "4";
    ctx->qris = contohCodes();
  }
};

TEST(QrisScanner, AcceptsOnlyACodeThatRebuildsToItself) {
  QrisContext t;
  // This text has a valid checksum and still must be refused, because parsing it with amount "0"
  // does not rebuild it.
  std::string withAmount = parseQrisRecord(contohCodes(), kContoh, "25000", kStamp)["qrcode_lengkap"];
  std::string lower = std::string(kContoh).substr(0, std::strlen(kContoh) - 4) + "a446";
  std::string wrong = std::string(kContoh).substr(0, std::strlen(kContoh) - 4) + "A447";
  struct Case {
    const char* what;
    std::string text;
    // kQrisGagal stands for a text that cannot be parsed, kQrisBerbeda for one that parses but
    // rebuilds to something else.
    const char* toast;  // nullptr: accepted
  } cases[] = {
      {"static code", kContoh, nullptr},
      {"realistic merchant", payloadOf(kWarung), nullptr},
      {"lower-case checksum", lower, kQrisBerbeda},
      {"wrong checksum", wrong, kQrisBerbeda},
      {"trailing blank", std::string(kContoh) + " ", kQrisBerbeda},
      {"already carries an amount", withAmount, kQrisBerbeda},
      {"dynamic code", payloadOf(kWarung, "12"), kQrisGagal},
      {"not a QRIS code", "https://example.test/", kQrisGagal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Toasts pile up in the context, so each case starts from an empty list.
    t.ui.clear();
    auto accepted = acceptQris(*t, c.text);
    EXPECT_EQ(accepted.has_value(), c.toast == nullptr);
    EXPECT_EQ(t.ui.toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
    if (accepted) {
      EXPECT_EQ((*accepted)["qrcode_lengkap"], c.text);
    }
  }
}

TEST(QrisScanner, ParseAnswersInTheSystemsShape) {
  QrisContext t;
  Json ok = parseQris(*t, kContoh, "0");
  EXPECT_EQ(ok["is_valid"], true);
  EXPECT_EQ(ok["ammount"], "0");
  EXPECT_EQ(ok["sukses"], true);
  EXPECT_EQ(ok["data"]["created_at"], "2024-03-07 09:05:03");
  std::string lower = std::string(kContoh).substr(0, std::strlen(kContoh) - 4) + "a446";
  EXPECT_EQ(parseQris(*t, lower, "0")["is_valid"], false);
  EXPECT_EQ(parseQris(*t, "nope", "0"), (Json{{"sukses", false}}));
  // Only the text that could not be parsed raised a toast; the wrong checksum was reported through
  // is_valid alone.
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>{kQrisGagal});
}

TEST(QrisScanner, PaymentCodeOfAStoredMerchant) {
  QrisContext t;
  Json stored = parseQrisRecord(contohCodes(), kContoh, "0", kStamp);
  // A stored record carries an id that the parser does not produce.
  stored["id"] = 3;
  auto pay = qrisPayment(*t, stored, 25000);
  ASSERT_TRUE(pay);
  EXPECT_EQ(pay->amount, 25000);
  EXPECT_TRUE(pay->record["qrcode_lengkap"].get<std::string>().ends_with("6304" "1C75"));
  // The QR picture of the code reads back to the exact payload.
  const std::string code = pay->record["qrcode_lengkap"];
  const QrMatrix m = encodeQr(code, QrLevel::H);
  // Each module is drawn 4 pixels wide, with the light border of 4 modules that a QR code needs on
  // every side.
  const int scale = 4, quiet = 4, side = (m.size + 2 * quiet) * scale;
  std::vector<uint8_t> black(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Pixels 0 to 15 map to modules -4 to -1, the border, and pixel 16 to module 0. The range
      // checks in the next line come before dark, so it is never asked about a border module.
      const int mx = x / scale - quiet, my = y / scale - quiet;
      black[static_cast<size_t>(y) * side + x] = mx >= 0 && my >= 0 && mx < m.size && my < m.size && m.dark(mx, my);
    }
  EXPECT_EQ(lumora::testing::readQr(side, side, black), code);

  // A broken code and a record without any code both give an empty result instead of an exception.
  EXPECT_FALSE(qrisPayment(*t, Json{{"qrcode_lengkap", "broken"}}, 100));
  EXPECT_FALSE(qrisPayment(*t, Json::object(), 100));
}

TEST(QrisCodeTables, LoadedFromTheServerWithNullsAsEmptyText) {
  QrisContext t;
  // Removes the tables set by the constructor, so what is found later can only come from the load.
  t->qris = {};
  t.server->answer = [](const net::HttpRequest& r) -> net::HttpResponse {
    // The table name travels in base64 within the URL, so the script tells the two requests apart
    // by that segment.
    if (r.url.find(net::base64Segment("m_merchant_qris")) != std::string::npos)
      return {200, {}, R"({"data":[{"id":2,"nama_kode_merchant":"UKE"},{"id":1,"nama_kode_merchant":null}]})"};
    return {200, {}, R"({"data":[{"id":1,"kode1":"CONTOH.WWW","kode2":"ID.CO.CONTOH.WWW","nomorid":null,"note":"nullable"}]})"};
  };
  getMerchantKode(*t);
  ASSERT_EQ(t.server->urls.size(), 2u);
  const std::string where = net::base64Segment("active=true order by id desc");
  EXPECT_EQ(t.server->urls[0], "http://127.0.0.1:1/api/get-tampil-" + net::base64Segment("m_merchant_qris") + "/" + where);
  EXPECT_EQ(t.server->urls[1], "http://127.0.0.1:1/api/get-tampil-" + net::base64Segment("m_bank_kode_qris") + "/" + where);
  ASSERT_TRUE(t->qris.merchant_codes && t->qris.bank_codes);
  // Index 1 is the row with id 1: the rows keep the order in which the server sent them.
  EXPECT_EQ((*t->qris.merchant_codes)[1]["nama_kode_merchant"], "");
  EXPECT_EQ((*t->qris.bank_codes)[0]["nomorid"], "");
  EXPECT_EQ((*t->qris.bank_codes)[0]["note"], "nullable");  // text that merely holds "null" is untouched

  // Failed reads and bodies without a "data" list keep what was loaded.
  const Json before = *t->qris.bank_codes;
  for (net::HttpResponse bad : {net::HttpResponse{500, {}, "{}"}, net::HttpResponse{0, {}, ""},
                                net::HttpResponse{200, {}, "not json"}, net::HttpResponse{200, {}, R"({"data":{}})"}}) {
    // Captured by value, because the stored answer must not depend on the loop variable.
    t.server->answer = [bad](const net::HttpRequest&) { return bad; };
    getMerchantKode(*t);
    EXPECT_EQ(*t->qris.bank_codes, before);
  }
}

// Random mutations of valid payloads: the parser never crashes, and nothing with a bad checksum is
// ever accepted.
TEST(QrisFuzz, MutationsNeverCrashAndNeverPassWithABadChecksum) {
  QrisContext t;
  // A fixed seed with plain remainders repeats the same mutations on every run.
  std::mt19937 rng(20240307);
  const std::vector<std::string> seeds = {kContoh, payloadOf(kWarung),
                                          parseQrisRecord(contohCodes(), kContoh, "25000", kStamp)["qrcode_lengkap"]};
  // Includes both bytes of a two-byte letter, which single edits can separate, a byte that UTF-8
  // never uses, and a line end.
  const std::string alphabet = "0123456789ABCDEFUMIWD.- a\xC3\x96\xFF\n";
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string s = seeds[round % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 4);
    // An earlier cut may have emptied the text, and a remainder by zero is undefined.
    for (int e = 0; e < edits && !s.empty(); ++e) {
      const size_t at = rng() % s.size();
      switch (rng() % 5) {
        case 0: s[at] = alphabet[rng() % alphabet.size()]; break;
        case 1: s.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        case 2: s.erase(at, 1 + rng() % 3); break;
        case 3: s = s.substr(0, at); break;
        case 4: std::swap(s[at], s[rng() % s.size()]); break;
      }
    }
    Json answer;
    ASSERT_NO_THROW(answer = parseQris(*t, s, round % 2 ? "0" : "15000")) << s;
    std::optional<Json> ok;
    ASSERT_NO_THROW(ok = acceptQris(*t, s)) << s;
    if (ok) {
      ++accepted;
      EXPECT_TRUE(_validateChecksum(s)) << s;
      EXPECT_EQ((*ok)["qrcode_lengkap"], s);
    }
  }
  EXPECT_GT(accepted, 0);  // swaps of equal characters and no-op edits still pass
}

}  // namespace
}  // namespace lumora::qris

namespace lumora::qris {
namespace {

// Against the devserver: the tables load after login and read a code of its demo bank.
TEST(QrisCodeTables, LoadFromTheDevserverAndParse) {
  lumora::testing::LoggedIn s;
  getMerchantKode(s.ctx());
  ASSERT_TRUE(s.ctx().qris.merchant_codes && s.ctx().qris.bank_codes);
  // Four rows are what the devserver's own table holds, one more than contohCodes.
  EXPECT_EQ(s.ctx().qris.merchant_codes->size(), 4u);
  EXPECT_TRUE(s.s.ui().toasts().empty());
  auto record = acceptQris(s.ctx(), kContoh);
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["bank"], "CONTOH");
  EXPECT_EQ((*record)["id_toko"], s.ctx().akun.id_toko);
}

}  // namespace
}  // namespace lumora::qris
