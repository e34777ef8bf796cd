/*
 * Builds the demo tables of one shop as JSON arrays keyed by table name and loads them into the
 * row store. demoRows first writes the stock or the menu, then suppliers, services with their
 * workers, QRIS records, people, shipping and promos, and last passes the same map through the
 * other demo modules. Row ids count up from idToko * 100000, so rows refer to each other by their
 * position in the lists here. seedDemoRows fills only tables that are still empty for the shop,
 * and settleDemoItems is a separate pass for the item totals.
 */
#include "devserver/demo_rows.h"

#include <fmt/format.h>

#include <array>
#include <tuple>
#include <vector>

#include "common/dates.h"
#include "devserver/demo_history.h"
#include "devserver/demo_payroll.h"
#include "devserver/demo_report_lists.h"
#include "devserver/demo_backoffice.h"
#include "devserver/demo_counters.h"
#include "devserver/demo_sales.h"
#include "devserver/demo_rental.h"
#include "devserver/row_store.h"

namespace lumora::devserver {
namespace {

// Each item is paired with each size, so 8 items in 3 sizes make 24 products of one category.
struct Category {
  const char* name;
  std::vector<const char*> items;
  std::vector<const char*> sizes;
  int64_t basePrice;
};

// Everyday goods of a small Indonesian shop; sizes multiply them into a few hundred products.
const std::vector<Category>& goods() {
  // The order matters: a category's position becomes its id, and elektronik and otomotif shops
  // take only the first two entries. Being static, the list is built on the first call and the
  // returned reference stays valid.
  static const std::vector<Category> kGoods = {
      {"Minuman",
       {"Air Mineral", "Teh Melati", "Kopi Susu", "Jus Jeruk", "Susu UHT Cokelat", "Minuman Isotonik", "Teh Hijau",
        "Sari Kacang Hijau"},
       {"250 ml", "600 ml", "1,5 L"},
       3500},
      {"Makanan Ringan",
       {"Keripik Singkong", "Kacang Atom", "Biskuit Kelapa", "Wafer Cokelat", "Kerupuk Udang", "Rempeyek Kacang",
        "Roti Tawar", "Permen Jahe"},
       {"Kecil", "Sedang", "Besar"},
       4000},
      {"Sembako",
       {"Beras Pandan Wangi", "Gula Pasir", "Minyak Goreng", "Tepung Terigu", "Garam Beryodium", "Telur Ayam",
        "Kecap Manis", "Mi Instan Goreng"},
       {"1 kg", "2 kg", "5 kg"},
       12000},
      {"Perlengkapan Mandi",
       {"Sabun Mandi Cair", "Sampo Lidah Buaya", "Pasta Gigi", "Sikat Gigi", "Bedak Bayi", "Minyak Kayu Putih",
        "Deodoran", "Sabun Cuci Muka"},
       {"Kecil", "Sedang", "Besar"},
       8000},
      {"Kebutuhan Rumah",
       {"Sabun Cuci Piring", "Deterjen Bubuk", "Pewangi Pakaian", "Pembersih Lantai", "Tisu Gulung", "Kantong Plastik",
        "Obat Nyamuk Bakar", "Lampu LED"},
       {"Kecil", "Sedang", "Besar"},
       9000},
      {"Alat Tulis",
       {"Buku Tulis", "Pulpen Hitam", "Pensil 2B", "Penghapus", "Penggaris", "Spidol Papan", "Map Plastik",
        "Lem Kertas"},
       {"Satuan", "Isi 3", "Isi 12"},
       2500},
  };
  return kGoods;
}

struct Named {
  const char* name;
  int64_t price;
};

// Position decides the category in demoRows: the first 12 entries are food, the next 6 drinks and
// the rest snacks. addPromos also names entries 1 to 3 and 13 to 15 by id, so inserting a dish
// shifts both.
const std::vector<Named> kMenu = {
    {"Nasi Goreng Spesial", 25000}, {"Mie Ayam Bakso", 20000},   {"Sate Ayam 10 Tusuk", 28000},
    {"Soto Ayam", 18000},           {"Gado-Gado", 17000},        {"Ayam Geprek", 22000},
    {"Nasi Rames", 20000},          {"Bakso Urat", 21000},       {"Rawon Daging", 30000},
    {"Pecel Lele", 19000},          {"Capcay Kuah", 23000},      {"Tahu Telor", 16000},
    {"Es Teh Manis", 5000},         {"Es Jeruk", 7000},          {"Kopi Tubruk", 6000},
    {"Jus Alpukat", 15000},         {"Es Campur", 14000},        {"Wedang Jahe", 8000},
    {"Pisang Goreng", 10000},       {"Tempe Mendoan", 10000},
};

struct Service {
  const char* name;
  int64_t price;
  const char* unit;  // "Jam", "Hari", ...
};

// An empty answer means the kind has no services, and demoRows then writes neither the service nor
// the worker table.
std::vector<Service> servicesOf(const std::string& word) {
  if (word == "elektronik")
    return {{"Servis Televisi", 150000, "Hari"},   {"Servis Kulkas", 200000, "Hari"},
            {"Servis Mesin Cuci", 175000, "Hari"}, {"Cuci AC", 85000, "Jam"},
            {"Isi Freon AC", 250000, "Jam"},       {"Ganti Layar Ponsel", 350000, "Jam"},
            {"Instal Ulang Laptop", 100000, "Jam"}};
  if (word == "otomotif")
    return {{"Servis Ringan Motor", 75000, "Jam"}, {"Ganti Oli Mesin", 45000, "Jam"},
            {"Tune Up Mobil", 350000, "Jam"},      {"Spooring Balancing", 150000, "Jam"},
            {"Ganti Kampas Rem", 60000, "Jam"},    {"Cuci Motor", 20000, "Jam"},
            {"Cuci Mobil", 45000, "Jam"}};
  if (word == "jasa")
    return {{"Potong Rambut", 35000, "Jam"},  {"Creambath", 75000, "Jam"},     {"Pewarnaan Rambut", 200000, "Jam"},
            {"Manikur", 50000, "Jam"},        {"Pedikur", 55000, "Jam"},       {"Pijat Refleksi", 90000, "Jam"},
            {"Rias Pengantin", 1500000, "Hari"}};
  if (word == "klinik")
    return {{"Pemeriksaan Umum", 75000, "Jam"},    {"Pemeriksaan Gigi", 100000, "Jam"},
            {"Cabut Gigi", 150000, "Jam"},         {"Cek Gula Darah", 30000, "Jam"},
            {"Cek Kolesterol", 40000, "Jam"},      {"Perawatan Luka", 60000, "Jam"},
            {"Konsultasi Gizi", 80000, "Jam"}};
  if (word == "rental")
    return {{"Kamera Mirrorless", 250000, "Hari"}, {"Lensa Tele 70-200", 150000, "Hari"},
            {"Tripod Video", 50000, "Hari"},        {"Lampu Studio", 75000, "Hari"},
            {"Drone Kamera", 400000, "Hari"},       {"Proyektor", 200000, "Hari"},
            {"Sound System Kecil", 300000, "Hari"}, {"Kamera Aksi", 100000, "Jam"}};
  return {};
}

const std::array<const char*, 6> kWorkers = {"Andi Saputra", "Rudi Hartono", "Dewi Anggraini",
                                             "Yusuf Maulana", "Rina Marlina", "Fajar Nugroho"};

// The business-type code of a word ("retail" -> "10002"): categories belong to one kind of shop.
std::string kodeOfWord(const std::string& word) {
  // The position is the code: index 0 gives 10001 and resto at index 2 gives 10003, the value
  // demoRows writes by hand for the restaurant's categories. Reordering the list changes the
  // codes.
  static const std::array<const char*, 8> kWords = {"minimarket", "retail", "resto", "elektronik",
                                                    "otomotif",   "jasa",   "klinik", "rental"};
  for (size_t i = 0; i < kWords.size(); ++i)
    if (word == kWords[i]) return std::to_string(10001 + i);
  return "";
}

// A kind that sells goods from the shelf.
bool sellsGoods(const std::string& word) {
  // Elektronik and otomotif are also in servicesOf, so those shops carry both products and
  // services; a restaurant sells from its menu table instead.
  return word == "minimarket" || word == "retail" || word == "elektronik" || word == "otomotif";
}

struct Member {
  const char* name;
  double diskon;  // a fraction of the cart total
};
const std::array<Member, 3> kMembers = {Member{"Budi Santoso", 0.1}, Member{"Siti Rahmawati", 0.05},
                                        Member{"Agus Setiawan", 0.15}};

struct Shipping {
  const char* name;
  int64_t price;
  const char* note;
};
const std::array<Shipping, 3> kShipping = {Shipping{"Kurir Toko", 10000, "Diantar hari ini, dalam kota"},
                                           Shipping{"JNE Reguler", 18000, "Sampai dalam 2-3 hari"},
                                           Shipping{"J&T Express", 20000, "Sampai dalam 1-2 hari"}};

// One promo valid today, one that ended yesterday and one that starts tomorrow.
struct Promo {
  const char* name;
  int fromDays, toDays;  // relative to today
};
const std::array<Promo, 3> kPromos = {Promo{"Paket Hemat Mingguan", -7, 7}, Promo{"Promo Lebaran", -40, -1},
                                      Promo{"Promo Tahun Baru", 1, 30}};

std::string dayFrom(const LocalTime& today, int days) { return formatDate(addCalendar(today, 0, 0, days, 0, 0, 0)); }

// The promo packages of a shop: products for shops that sell goods, services for those that sell
// services, menu items for a restaurant; each promo names items of its own.
void addPromos(std::map<std::string, Json>& out, const std::string& t, int64_t idToko, int64_t base,
               const LocalTime& today, bool goods, size_t services, bool menu) {
  Json promo = Json::array(), detail = Json::array(), service = Json::array(), menuLines = Json::array();
  for (size_t p = 0; p < kPromos.size(); ++p) {
    const int64_t idPromo = base + static_cast<int64_t>(p + 1);
    const auto n = static_cast<int64_t>(p);
    promo.push_back({{"id", idPromo},
                     {"id_toko", idToko},
                     {"nama_promo", kPromos[p].name},
                     {"tgl", dayFrom(today, kPromos[p].fromDays)},
                     {"tgl_expired", dayFrom(today, kPromos[p].toDays)},
                     {"keterangan", "Berlaku selama persediaan masih ada"}});
    if (goods) {
      // Two lines per promo, hence 2 * n in the row id: promo 0 takes 1 and 2 above base, promo 1
      // takes 3 and 4. The products step by 3, giving 1 and 2, then 4 and 5, then 7 and 8, so no
      // two promos share one and at least eight products must exist.
      detail.push_back({{"id", base + 2 * n + 1}, {"id_promo", idPromo}, {"id_produk", base + 3 * n + 1},
                        {"jumlah", 2}, {"bonus", 1}, {"potongan", 1000}});
      detail.push_back({{"id", base + 2 * n + 2}, {"id_promo", idPromo}, {"id_produk", base + 3 * n + 2},
                        {"jumlah", 1}, {"bonus", 0}, {"potongan", 0}});
    }
    // Promo p names service p + 1, which exists only if the list is longer than p.
    if (services > p)
      service.push_back({{"id", base + n + 1}, {"id_promo", idPromo}, {"id_service", base + n + 1}, {"jumlah", 1},
                         {"potongan", 10000}});
    if (menu) {
      // Pairs food n + 1 with drink n + 13, since the drinks of kMenu start at its thirteenth
      // entry; the third promo thus names items 3 and 15.
      menuLines.push_back({{"id", base + 2 * n + 1}, {"id_promo", idPromo}, {"id_produk", base + n + 1}, {"jumlah", 2},
                           {"bonus", 1}, {"potongan", 5000}});
      menuLines.push_back({{"id", base + 2 * n + 2}, {"id_promo", idPromo}, {"id_produk", base + n + 13},
                           {"jumlah", 2}, {"bonus", 0}, {"potongan", 0}});
    }
  }
  // The promo table is written for every shop, while the three detail tables appear only when they
  // hold lines.
  out[t + "_promo"] = std::move(promo);
  if (!detail.empty()) out[t + "_promo_detail"] = std::move(detail);
  if (!service.empty()) out[t + "_promo_service"] = std::move(service);
  if (!menuLines.empty()) out[t + "_promo_menu"] = std::move(menuLines);
}

// CRC-16/CCITT-FALSE in four upper-case hex digits: the checksum that ends a QRIS payload.
std::string qrisChecksum(const std::string& text) {
  // The register starts at FFFF, which is also the answer for empty text; the usual check text
  // 123456789 gives 29B1.
  unsigned crc = 0xFFFF;
  for (unsigned char c : text) {
    crc ^= static_cast<unsigned>(c) << 8;
    // When the top bit is about to fall out, the shifted value is mixed with the polynomial 1021.
    // The mask is needed because unsigned is wider than 16 bits and the bits shifted out would
    // otherwise stay in the result.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
  }
  // Zero padding keeps the four digits that the payload's closing 6304 announces.
  return fmt::format("{:04X}", crc);
}

// One field is a tag, a two-digit length and the value: tag 59 with ABC gives 5903ABC. The width
// is a minimum, so a value must stay under 100 bytes for the length to remain two digits, and a
// nested value counts with all its own tags and lengths.
std::string tlv(const std::string& tag, const std::string& value) { return fmt::format("{}{:02}{}", tag, value.size(), value); }

// A static merchant QRIS of a demo bank (the code tables' CONTOH and DOMPET rows), with the record
// the app keeps of it.
struct DemoMerchant {
  const char* bankId;    // sub-object 00 of tag 26
  const char* kode1;     // what the bank's code row puts before the account text
  const char* bank;      // the record's bank
  const char* criteria;  // merchant criteria code
  // Must be four characters, as qrisMerchant writes the length 04 for it by hand in the record.
  const char* mcc;
};

Json qrisMerchant(int64_t id, int64_t idToko, const DemoMerchant& m, const std::string& name, const std::string& city,
                  const std::string& postal) {
  // Shop and row number together make the digits distinct: shop 7 with id 700001 gives 7 * 1000 +
  // 1 = 7001, padded to ten digits after the prefix. The account number does the same with five
  // digits of the id, and nmid adds a fixed start that brings it to eleven digits.
  const std::string pan = fmt::format("93609999{:010}", idToko * 1000 + id % 1000);
  const std::string account = fmt::format("M{:014}", idToko * 100000 + id % 100000);
  const std::string nmid = fmt::format("{:011}", 20000000000 + idToko * 1000 + id % 1000);
  const std::string tag26 = tlv("26", tlv("00", m.bankId) + tlv("01", pan) + tlv("02", account) + tlv("03", m.criteria));
  const std::string tag51 = tlv("51", tlv("00", "ID.CO.QRIS.WWW") + tlv("02", "ID10" + nmid) + tlv("03", m.criteria));
  // Ends with 6304, the tag and length of the checksum, because the checksum is computed over them
  // as well; its four digits are appended only in qrcode_lengkap.
  const std::string body = "000201" "010211" + tag26 + tag51 + tlv("52", m.mcc) + "5303360" "5802ID" + tlv("59", name) +
                           tlv("60", city) + tlv("61", postal) + "6304";
  const std::string kodeMerchant = tag26 + tag51;
  // Some columns keep tags around the value: nomor_akun stops right after the tag 03 with no
  // length or value, and merchant_postal carries the length 05 written by hand, so a postal code
  // must have five digits.
  return {{"id", id},
          {"id_toko", idToko},
          {"bank", m.bank},
          {"nomor_akun", m.kode1 + tlv("01", pan) + tlv("02", account) + "03"},
          {"merchant_id", nmid},
          {"merchant_name", name},
          {"merchant_city", city},
          {"merchant_postal", "6105" + postal + "6304"},
          {"kategori_unit_usaha", std::string("5204") + m.mcc},
          {"identifikasi_bank", m.bankId},
          {"currency", "IDR"},
          {"tanda_id", "ID10"},
          {"kode_merchant", kodeMerchant},
          {"qrcode_lengkap", body + qrisChecksum(body)},
          {"active", true},
          {"created_by", 1},
          {"created_at", "2024-01-02 09:00:00"}};
}

// The merchant name, city and postal code a demo shop's QRIS codes carry.
struct MerchantPlace {
  const char* name;
  const char* city;
  const char* postal;
};
// The pointer leads into a static map and stays valid; a word without an entry gives null, and
// demoRows then leaves out the QRIS table.
const MerchantPlace* merchantPlace(const std::string& word) {
  static const std::map<std::string, MerchantPlace> kPlaces = {
      {"minimarket", {"MINIMARKET SINAR PAGI", "BANDUNG", "40111"}},
      {"retail", {"TOKO MAKMUR JAYA", "SURABAYA", "60111"}},
      {"resto", {"WARUNG MAKAN BU RATNA", "YOGYAKARTA", "55111"}},
      {"elektronik", {"SERVIS ELEKTRONIK CAHAYA", "JAKARTA PUSAT", "10110"}},
      {"otomotif", {"BENGKEL MOTOR SEJAHTERA", "SEMARANG", "50111"}},
      {"jasa", {"SALON CANTIK AYU", "JAKARTA PUSAT", "10110"}},
      {"klinik", {"KLINIK SEHAT SENTOSA", "SAMARINDA", "75111"}},
      {"rental", {"RENTAL KAMERA LENSA", "DENPASAR", "80111"}}};
  auto it = kPlaces.find(word);
  return it == kPlaces.end() ? nullptr : &it->second;
}

}  // namespace

std::map<std::string, Json> demoRows(int64_t idToko, const std::string& word) {
  // The day comes from the system clock here; callers that need repeatable dated rows pass their
  // own day to the other overload.
  return demoRows(idToko, word, SystemClock().now());
}

std::map<std::string, Json> demoRows(int64_t idToko, const std::string& word, const LocalTime& today) {
  std::map<std::string, Json> out;
  const std::string t = "t_" + word;
  const std::string kode = fmt::format("{:04}", idToko);
  // Server ids are unique per table across shops.
  const int64_t base = idToko * 100000;

  Json kategori = Json::array();
  Json produk = Json::array();
  // Runs on across the categories, so product ids, codes and image names have no gaps and number
  // the same product alike.
  int64_t id = 0;
  if (sellsGoods(word)) {
    const auto& cats = goods();
    const size_t catCount = (word == "minimarket" || word == "retail") ? cats.size() : 2;
    for (size_t c = 0; c < catCount; ++c) {
      const auto& cat = cats[c];
      const int64_t idKategori = base + static_cast<int64_t>(c + 1);
      kategori.push_back({{"id", idKategori}, {"nama_kategori_produk", cat.name}, {"kode_jenis_usaha", kodeOfWord(word)}});
      for (size_t i = 0; i < cat.items.size(); ++i)
        for (size_t s = 0; s < cat.sizes.size(); ++s) {
          ++id;
          // Sizes cost 1, 3 and 5 times the base price and each further item adds 500: Teh Melati
          // 600 ml costs 3500 * 3 + 500 = 11000.
          const int64_t modal = cat.basePrice * static_cast<int64_t>(1 + s * 2) + static_cast<int64_t>(i) * 500;
          // Adds a fifth of the cost, cut down to whole hundreds, and a flat 500: a cost of 11000
          // sells at 11000 + 2200 + 500 = 13700.
          const int64_t jual = modal + modal / 5 / 100 * 100 + 500;
          // The opening stock varies with the number but stays between 20 and 99: product 1 gets
          // 27, and product 12 gets 20 + 84 % 80 = 24. The movement totals start at zero so that
          // the demo sales can add to them.
          produk.push_back({{"id", base + id},
                            {"id_toko", idToko},
                            {"kode_produk", fmt::format("BRG-{}-{:04}", kode, id)},
                            {"nama", fmt::format("{} {}", cat.items[i], cat.sizes[s])},
                            {"harga_modal", modal},
                            {"harga_jual", jual},
                            {"stok_awal", 20 + (id * 7) % 80},
                            {"total_masuk", 0},
                            {"total_harga_masuk", 0},
                            {"total_keluar", 0},
                            {"total_harga_keluar", 0},
                            {"total_expired", 0},
                            {"gambar", fmt::format("dokumen-file/produk/{}/{}.png", kode, id)},
                            {"id_kategori_produk", idKategori}});
        }
    }
  }
  if (word == "resto") {
    kategori = Json::array({{{"id", base + 1}, {"nama_kategori_produk", "Makanan"}, {"kode_jenis_usaha", "10003"}},
                            {{"id", base + 2}, {"nama_kategori_produk", "Minuman"}, {"kode_jenis_usaha", "10003"}},
                            {{"id", base + 3}, {"nama_kategori_produk", "Camilan"}, {"kode_jenis_usaha", "10003"}}});
    Json menu = Json::array();
    for (size_t i = 0; i < kMenu.size(); ++i) {
      // Index 11 is still food, 12 the first drink and 18 the first snack.
      const int64_t cat = base + (i < 12 ? 1 : (i < 18 ? 2 : 3));
      menu.push_back({{"id", base + static_cast<int64_t>(i + 1)},
                      {"kode_produk", fmt::format("MNU-{}-{:03}", kode, i + 1)},
                      {"nama", kMenu[i].name},
                      {"harga_jual", kMenu[i].price},
                      {"gambar", fmt::format("dokumen-file/menu/{}/{}.png", kode, i + 1)},
                      {"id_kategori_produk", cat},
                      {"total_keluar", 0},
                      {"total_harga_keluar", 0}});
    }
    out[t + "_menu"] = std::move(menu);
  }
  if (!kategori.empty()) out["m_kategori_produk"] = std::move(kategori);
  // The key is left out for shops without products, and both the promo call below and the demo
  // sales test its presence to tell whether the shop sells goods.
  if (!produk.empty()) out[t + "_produk"] = std::move(produk);

  static const std::array<std::tuple<const char*, const char*, const char*>, 4> suppliers = {
      {{"CV Sumber Rejeki", "GROSIR", "081355500101"},
       {"PT Maju Bersama Distribusi", "DISTRIBUTOR", "081355500102"},
       {"UD Sentosa Abadi", "GROSIR", "081355500103"},
       {"PT Pabrik Kemasan Nusantara", "PABRIK", "081355500104"}}};
  Json suplier = Json::array();
  for (size_t i = 0; i < suppliers.size(); ++i) {
    const auto& [nama, kategori, tlp] = suppliers[i];
    // The start date has room for one digit of month and one of day, so the format holds for at
    // most nine suppliers. The debt grows by 250000 per supplier.
    suplier.push_back({{"id", base + static_cast<int64_t>(i + 1)}, {"nama_suplier", nama}, {"kategori", kategori},
                       {"tlp", tlp}, {"alamat", "Jl. Industri No. " + std::to_string(i + 3)},
                       {"tgl_kerjasama", fmt::format("2023-0{}-1{}", i + 1, i)}, {"saldo_hutang", 250000 * (i + 1)},
                       {"logo", ""}});
  }
  out[t + "_suplier"] = std::move(suplier);

  const auto services = servicesOf(word);
  if (!services.empty()) {
    // Ids follow the list position, so promo lines can name services as base + 1 to base + 3. The
    // commission is a tenth of the price: 85000 gives 8500.
    Json rows = Json::array();
    for (size_t i = 0; i < services.size(); ++i)
      rows.push_back({{"id", base + static_cast<int64_t>(i + 1)},
                      {"nama", services[i].name},
                      {"harga", services[i].price},
                      {"komisi", services[i].price / 10},
                      {"foto", fmt::format("dokumen-file/jasa/{}/{}.png", kode, i + 1)},
                      {"jenis_waktu", services[i].unit},
                      {"jumlah_waktu", 1},
                      {"total_keluar", 0},
                      {"total_harga_keluar", 0}});
    out[t + "_service"] = std::move(rows);
    // Workers exist only where services do, and the demo sales check for their rows before using
    // them.
    Json workers = Json::array();
    for (size_t i = 0; i < kWorkers.size(); ++i)
      workers.push_back({{"id", base + static_cast<int64_t>(i + 1)},
                         {"nama_teknisi", kWorkers[i]},
                         {"tunjangan", 250000},
                         {"foto", fmt::format("dokumen-file/teknisi/{}/{}.png", kode, i + 1)},
                         {"jenis_waktu", "Hari"},
                         {"jumlah_waktu", 1},
                         {"gaji", 2500000 + static_cast<int64_t>(i) * 100000}});
    out[t + "_teknisi"] = std::move(workers);
  }
  // Two merchant QRIS codes of the shop, at the two demo banks.
  static const DemoMerchant kContoh{"ID.CO.CONTOH.WWW", "CONTOH.WWW", "CONTOH", "UMI", "5411"};
  static const DemoMerchant kDompet{"COM.DOMPET.WWW", "DOMPET.WWW", "DOMPET", "UKE", "5812"};
  if (const auto* place = merchantPlace(word))
    out["t_qris_unit_usaha"] =
        Json::array({qrisMerchant(base + 1, idToko, kContoh, place->name, place->city, place->postal),
                     qrisMerchant(base + 2, idToko, kDompet, place->name, place->city, place->postal)});
  // Sales persons, whose commission the cashier's add dialogs ask for.
  out[t + "_sales"] = Json::array({{{"id", base + 1}, {"nama_sales", "Bima Prakoso"}, {"komisi", 0}, {"gaji", 2000000}},
                                   {{"id", base + 2}, {"nama_sales", "Sari Wulandari"}, {"komisi", 0}, {"gaji", 2000000}}});
  // Members with the share of the cart total they get off.
  Json members = Json::array();
  for (size_t i = 0; i < kMembers.size(); ++i)
    members.push_back({{"id", base + static_cast<int64_t>(i + 1)},
                       {"id_toko", idToko},
                       {"kode_member", fmt::format("MBR-{}-{:02}", kode, i + 1)},
                       {"nama_member", kMembers[i].name},
                       {"tlp", fmt::format("0812{}{:04}", kode, i + 1)},
                       {"diskon", kMembers[i].diskon}});
  out[t + "_member"] = std::move(members);
  Json shipping = Json::array();
  for (size_t i = 0; i < kShipping.size(); ++i)
    shipping.push_back({{"id", base + static_cast<int64_t>(i + 1)},
                        {"id_toko", idToko},
                        {"nama_pengiriman", kShipping[i].name},
                        {"harga", kShipping[i].price},
                        {"keterangan", kShipping[i].note}});
  out[t + "_pengiriman"] = std::move(shipping);
  // Has to come after the product table and the service list, since both decide which detail lines
  // a promo gets.
  addPromos(out, t, idToko, base, today, out.count(t + "_produk") > 0, services.size(), word == "resto");
  // Cashiers the shift start offers.
  out[t + "_karyawan"] = Json::array({{{"id", base + 1}, {"nama_karyawan", "Dewi Lestari"}, {"tlp", "081234500001"}},
                                      {{"id", base + 2}, {"nama_karyawan", "Agus Santoso"}, {"tlp", "081234500002"}}});
  addDemoStaffPay(out, idToko, word);
  addBackofficeDemo(out, idToko, word, base, today);
  addPayrollDemo(out, idToko, word, base, today);
  addCounterDemoRows(out, idToko, base, word, today);
  // Needs the products, menu, services, workers and sales persons in place: it looks them up by
  // position and raises the sold totals of the items.
  addSalesDemo(out, idToko, word, base, today);
  addRentalDemoRows(out, idToko, base, word, today);
  addDemoReportLists(out, idToko, base, word, today);
  return out;
}

void seedDemoRows(RowStore& store, const Fixtures& fixtures, const LocalTime& today) {
  for (const auto& shop : fixtures.shops) {
    const int64_t idToko = shop["id"].get<int64_t>();
    const std::string word = fixtures.wordOfShop(idToko);
    // A table the store does not have is skipped, and one that already holds rows is left as it
    // is, so a second call neither doubles the demo rows nor replaces rows entered since. The test
    // is per table, so one empty table is filled even when the others have rows.
    for (const auto& [table, rows] : demoRows(idToko, word, today))
      if (store.hasTable(table) && store.rows(idToko, table).empty()) store.seedQuietly(idToko, table, rows);
  }
}

void settleDemoItems(RowStore& store, const Fixtures& fixtures) {
  for (const auto& shop : fixtures.shops) {
    const int64_t idToko = shop["id"].get<int64_t>();
    // Kept apart from seeding because the totals depend on the shop's lines, which have to be
    // complete by then.
    store.settleItemTotals(idToko, fixtures.wordOfShop(idToko));
  }
}

}  // namespace lumora::devserver
