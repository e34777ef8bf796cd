#pragma once
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/notifier.h"

// Application-wide values the system's screens read; one copy lives in the Context.
namespace lumora {

// setting.*
struct Setting {
  uint32_t color = 0xff5979ad;
  uint32_t color_background = 0xffa28c1e;
  double ukuran_tulisan = 0;
  std::optional<int> tahun_add;  // taken from the clock when first read
  std::optional<std::string> latlng;
  std::optional<double> latitude;
  std::optional<double> longitude;
};

// gaji.*: the payroll period row tapped last, which a new payroll record takes its name and month from.
struct Gaji {
  std::string nama_transaksi;
  int bulan = 0;  // 1 to 12; 0 for the holiday allowance
};

// Prices typed into a line editor of a back-office transaction not saved yet, by its code and the
// product's id: they reach the product with the transaction's save and go with its lines.
struct PendingPrice {
  std::optional<int64_t> harga_modal, harga_jual;
};
using PendingPrices = std::map<std::string, std::map<std::string, PendingPrice>>;

// akun.*: the logged-in state. Nothing clears it at logout; the next login overwrites it.
struct Akun {
  std::string token;
  std::string status_work = "OFF";
  std::string id_checking;
  std::string id_users, email, id_toko;
  std::string kode_toko, nama_pemilik, tlp, nama_jenis_usaha, alamat, icon_toko, kode_jenis_usaha, saldo, point;
  std::string nama_kelurahan, nama_kecamatan, nama_kabupaten, nama_provinsi;
  std::string nama_agen;
  bool nota_kode_transaksi = false, nota_nama_transaksi = false, nota_logo = false, nota_nama_unit_usaha = false,
       nota_alamat = false, nota_tlp = false;
  std::string nama_ppn;
  int64_t status_ppn = 0;
  std::string versi, versi_url;
  nlohmann::ordered_json menus = nlohmann::ordered_json::array();
  std::string id_detail;
};

enum class PanePriority { both, left, right };

// StringPOS.* and the cashier screen's pos.* values.
struct StringPOS {
  std::string tabel_kode;
  PanePriority panePriority = PanePriority::both;
  std::string rental_status = "Draft";  // the status chosen on the rental status board
  int left_page = 0;   // shown page of the cashier screen's cart pane
  int back_page = 0;   // the cart pane's page to return to from the shown one
  int right_page = 0;  // shown page of the catalogue pane

  std::string category = "Semua";  // chosen catalogue category; "Semua" is all
  int64_t total = 0;               // sum of the cart lines' total
  int64_t item_count = 0;          // sum of the cart lines' jumlah
  bool service_mode = false;       // the catalogue shows services, rental units or workers
  bool menu_mode = false;          // the catalogue shows menu items
  bool rental_list = false;        // rental shops: rental units (set) or workers (clear)
  std::string id_jenis_transaksi = "7";  // the sale kind; never changed
  std::string draft_kode;          // code of the held sale or booking loaded into the cart
  std::string rental_nik;          // the rental customer of the booking in the cart
  std::string pay_label = "Bayar";  // the pay button: "Bayar", "Lanjut", "Simpan", "Selesai"
  std::string edit_id_transaksi;   // the cart item the line edit page opens on
  bool pasien_open = false;        // the cart holds a clinic patient's visit
  bool meja_open = false;          // the cart holds a restaurant table's order
  bool rental_open = false;        // the cart holds a rental booking
  // The payment keypad's values.
  int64_t paid = 0;
  int64_t remaining = 0;  // total with VAT minus paid: 0 or negative when enough was paid
  int64_t ppn_amount = 0;
  bool ppn_on = true;
  // The checkout's VAT field (the VAT amount as money), filled by the step that opens the checkout.
  std::string ppn_text;
};

// syncdata.*
struct SyncState {
  bool sync_running = false;
  // Tables whose page download has started and not yet ended: one download per table at a time.
  std::set<std::string> downloading;
  // Tables whose last download stopped at a page that did not arrive; they wait for a retry.
  std::set<std::string> failed;
  // A whole run ("Proses Data") is under way: its pending tables wait their turn.
  bool whole_run = false;
  // Told when a table's download has ended (rows may have arrived): open lists and catalogues read
  // the store again.
  Notifier downloaded;
};

// What the app knows of its link to the server.
struct ConnectionState {
  int requests_in_flight = 0;
  // Whether the last request got an answer (any status); nothing before the first request.
  std::optional<bool> last_answered;
  // Start-up went on without the server's token check (no answer): it runs again once the server
  // answers.
  bool token_unchecked = false;
};

namespace sync {
class ChangeBatch;
}

// resubmit.*
struct ResubmitState {
  bool run_active = false;
  // Queue rows on their way to the server right now: nothing sends one of them a second time.
  std::set<int64_t> sending;
  // Queue rows written in the open transaction, sent once it commits ("Online & Offline").
  uint64_t outgoingSerial = 0;
  std::shared_ptr<std::vector<int64_t>> outgoing;
  // Committed queue rows to send without waiting, in order, one request at a time.
  std::deque<int64_t> soon;
  // Those of them to send in a request of their own (their request with others was refused).
  std::set<int64_t> soonAlone;
  // The request of one of them under way. Declared last: it lets go of its rows in `sending` as it goes.
  std::shared_ptr<sync::ChangeBatch> soonInFlight;
};

}  // namespace lumora
