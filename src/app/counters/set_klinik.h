#pragma once
// The clinic counter: the patient queue on the left; the held sales and the bill reprint on the right.
#include <QScrollArea>
#include <nlohmann/json.hpp>

#include "app/counters/counter_frame.h"
#include "counters/klinik.h"

class QLabel;
class QPushButton;

namespace lumora::app {

class SpeedDial;

class SetKlinik : public CounterFrame {
  Q_OBJECT
 public:
  SetKlinik(Context& ctx, PageSwitch onTabTapped, QWidget* parent = nullptr);
  ~SetKlinik() override;
  QString pageKey() const override { return "pos_klinik"; }
  counters::ProvideControllerKlinik& holder() { return klinik_; }

 protected:
  std::vector<MenuEntry> getDataMenu() override;
  void fillPages() override;
  double leftShare() const override { return 0.57; }
  bool asksOnExit() const override { return false; }

 private:
  void editDraft(const std::string& kode);
  counters::ProvideControllerKlinik klinik_;
};

// DataAntrianPasien: the waiting visits, each with load, edit and delete, and the speed dial with
// "Kasir Apotik" and "Tambah Pasien".
class DataAntrianPasien : public QScrollArea {
  Q_OBJECT
 public:
  explicit DataAntrianPasien(SetKlinik& counter, QWidget* parent = nullptr);
  ~DataAntrianPasien() override;
  int count() const { return static_cast<int>(rows_.size()); }
  QWidget* row(int i) const { return rows_.at(i); }
  SpeedDial* speedDial() const { return dial_; }

  void muat(const nlohmann::ordered_json& row);
  void edit(const nlohmann::ordered_json& row);
  void hapus(const nlohmann::ordered_json& row);
  void kasirApotik();
  void tambahPasien();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fill();
  QWidget* setListView(const nlohmann::ordered_json& row);
  SetKlinik& counter_;
  Context& ctx_;
  int listener_ = 0;
  QWidget* list_ = nullptr;
  std::vector<QWidget*> rows_;
  QWidget* empty_ = nullptr;
  SpeedDial* dial_ = nullptr;
};

}  // namespace lumora::app
