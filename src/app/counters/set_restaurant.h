#pragma once
// The restaurant counter: the table grid on the left; the table move, the held sales and the bill
// reprint on the right.
#include <QScrollArea>
#include <QWidget>
#include <vector>

#include "app/counters/counter_frame.h"
#include "counters/meja.h"

class QGridLayout;
class QPushButton;

namespace lumora::app {

class Spinner;

class SetRestaurant : public CounterFrame {
  Q_OBJECT
 public:
  SetRestaurant(Context& ctx, PageSwitch onTabTapped, QWidget* parent = nullptr);
  ~SetRestaurant() override;
  QString pageKey() const override { return "pos_restaurant"; }
  counters::ProvideControllerRestaurant& holder() { return restaurant_; }
  // "Hapus Semua Transaksi Meja" after "Ya".
  void hapusSemua();

 protected:
  std::vector<MenuEntry> getDataMenu() override;
  void fillPages() override;
  double leftShare() const override { return 0.65; }
  bool narrowKeepsLeft() const override { return true; }

 private:
  void editDraft(const std::string& kode);
  counters::ProvideControllerRestaurant restaurant_;
};

// One table: its picture (taken or free) and, in white, its room, number and seats.
class MejaCard : public QWidget {
  Q_OBJECT
 public:
  MejaCard(const counters::MejaRecord& meja, std::function<void()> onTap, QWidget* parent = nullptr);
  const counters::MejaRecord& meja() const { return meja_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  counters::MejaRecord meja_;
  std::function<void()> onTap_;
};

// DataListMeja: the grid of tables (5 columns, 4 beside the right pane) and the "Tambah Data" button.
class DataListMeja : public QScrollArea {
  Q_OBJECT
 public:
  DataListMeja(SetRestaurant& counter, QWidget* parent = nullptr);
  ~DataListMeja() override;
  int columns() const { return columns_; }
  int count() const { return static_cast<int>(cards_.size()); }
  MejaCard* card(int i) const { return cards_.at(i); }
  QPushButton* tambahData() const { return tambah_; }
  void tap(int index);
  void tambahDataTapped();
  // Arrow keys move between the cards.
  void moveFocus(MejaCard* from, int key);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fill();
  void placeCards();
  SetRestaurant& counter_;
  Context& ctx_;
  int listener_ = 0;
  int columns_ = 5;
  double aspect_ = 1.5;
  QWidget* grid_ = nullptr;
  QLabel* empty_ = nullptr;
  std::vector<MejaCard*> cards_;
  QPushButton* tambah_ = nullptr;
};

// TukarMeja: "Pindahkan Meja & Ruangan", an open order to a free table.
class TukarMeja : public QScrollArea {
  Q_OBJECT
 public:
  TukarMeja(Context& ctx, std::function<void(int)> onTabTappedBawah, QWidget* parent = nullptr);
  Spinner* orderChoice() const { return order_; }
  Spinner* mejaChoice() const { return meja_; }
  QPushButton* pindahkan() const { return button_; }
  void PindahkanMeja();

 private:
  Context& ctx_;
  std::function<void(int)> switch_;
  Spinner* order_ = nullptr;
  Spinner* meja_ = nullptr;
  QPushButton* button_ = nullptr;
};

}  // namespace lumora::app
