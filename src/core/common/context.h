#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "common/barcode_scanner.h"
#include "common/clock.h"
#include "common/network.h"
#include "common/position.h"
#include "common/shared_sizes.h"
#include "common/state.h"
#include "common/ui.h"
#include "counters/counter_state.h"
#include "counters/status_rental_provider.h"
#include "db/database.h"
#include "forms/list_sqlite_provider.h"
#include "forms/set_text_edit_controller.h"
#include "layout/table_fields.h"
#include "net/transport.h"
#include "printing/printer_controller.h"
#include "profile/bantuan_provider.h"
#include "profile/region_lists.h"
#include "qris/scanner_qris.h"
#include "reports/laporan_kasir_provider.h"
#include "reports/laporan_pelanggan_provider.h"
#include "reports/rekam_medis_provider.h"
#include "sales/provide_controller.h"
#include "sales/transaksi_provider.h"
#include "shell/home_state.h"
#include "shift/print_stop_work.h"

namespace lumora {

struct ContextOptions {
  std::filesystem::path documentsDir;  // the user's documents folder; the database lives beside it
  std::string apiBase;                 // ends in "/api/"
  std::string imageHost;
  std::string defaultToken;
  // Options of the build (the settings compiled into the program).
  static ContextOptions fromBuild(std::filesystem::path documentsDir);
};

// Everything application-wide: the database, the server transport, the screen port, the clock and
// the state the system's screens share. Tests build a fresh one on a temporary folder.
class Context {
 public:
  Context(ContextOptions options, Ui& ui);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const ContextOptions& options() const { return options_; }
  db::Database& db() { return *db_; }
  Ui& ui() { return *ui_; }
  const Clock& clock() const { return *clock_; }
  Random& random() { return *random_; }
  net::Transport& transport() { return *transport_; }
  PositionSource& position() { return *position_; }
  BarcodeScanner& barcodeScanner() { return *barcodeScanner_; }
  NetworkMonitor& network() { return *network_; }

  void setClock(std::shared_ptr<Clock> c) { clock_ = std::move(c); }
  void setRandom(std::shared_ptr<Random> r) { random_ = std::move(r); }
  void setTransport(std::shared_ptr<net::Transport> t) { transport_ = std::move(t); }
  void setPosition(std::shared_ptr<PositionSource> p) { position_ = std::move(p); }
  void setBarcodeScanner(std::shared_ptr<BarcodeScanner> s) { barcodeScanner_ = std::move(s); }
  void setNetwork(std::shared_ptr<NetworkMonitor> n) { network_ = std::move(n); }
  void setUi(Ui& ui) { ui_ = &ui; }

  // System-wide values, named as the screens name them.
  Setting setting;
  Gaji gaji;
  SettingSize setting_size;
  Akun akun;
  StringPOS pos;
  SyncState syncdata;
  ResubmitState resubmit;
  ConnectionState connection;
  forms::SetTextEditController formSlots;  // SetTextEditController
  qris::QrisCodes qris;                     // qris.merchant_codes, qris.bank_codes
  printing::PrinterState printer;           // printer.*: the selected printer, held in memory only
  shell::HomeState home;                    // home.*, menubawah.menu_icon
  // Per kind of new id (sales::newIdTransaksi), the second whose stem last gave one: a burst of
  // ids goes on from there instead of walking again through every second it already filled.
  std::map<std::string, LocalTime> idSeconds;
  PendingPrices pendingPrices;              // a new back-office transaction's typed prices until it is saved
  shift::PrintStopWork printstopwork;       // printstopwork.*: the closing report switches
  layout::TableFields tableFields;          // decoded column definitions, renewed with the layout
  profile::RegionLists regions;             // the profile form's region lists, kept for the run
  counters::CounterState counters;          // restaurant.*, klinik.*, rental.*: the counters' right panes

  // The eight state holders, created on first read and kept for the life of the application.
  forms::ListSqliteProvider& listSqliteProvider() { return lazy(listSqlite_); }
  sales::TransaksiProvider& transaksiProvider() { return lazy(transaksi_); }
  profile::BantuanProvider& bantuanProvider() { return lazy(bantuan_); }
  sales::ProvideController& provideController() { return lazy(provide_); }
  reports::RekamMedisProvider& rekamMedisProvider() { return lazy(rekamMedis_); }
  counters::StatusRentalProvider& statusRentalProvider() { return lazy(statusRental_); }
  reports::LaporanPelangganProvider& laporanPelangganProvider() { return lazy(laporanPelanggan_); }
  reports::LaporanKasirProvider& laporanKasirProvider() { return lazy(laporanKasir_); }

 private:
  template <typename T>
  T& lazy(std::unique_ptr<T>& p) {
    if (!p) p = std::make_unique<T>();
    return *p;
  }

  ContextOptions options_;
  Ui* ui_;
  std::unique_ptr<db::Database> db_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<Random> random_;
  std::shared_ptr<net::Transport> transport_;
  std::shared_ptr<PositionSource> position_;
  std::shared_ptr<BarcodeScanner> barcodeScanner_;
  std::shared_ptr<NetworkMonitor> network_;

  std::unique_ptr<forms::ListSqliteProvider> listSqlite_;
  std::unique_ptr<sales::TransaksiProvider> transaksi_;
  std::unique_ptr<profile::BantuanProvider> bantuan_;
  std::unique_ptr<sales::ProvideController> provide_;
  std::unique_ptr<reports::RekamMedisProvider> rekamMedis_;
  std::unique_ptr<counters::StatusRentalProvider> statusRental_;
  std::unique_ptr<reports::LaporanPelangganProvider> laporanPelanggan_;
  std::unique_ptr<reports::LaporanKasirProvider> laporanKasir_;
};

}  // namespace lumora
