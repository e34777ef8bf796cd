#pragma once
// QrisSetting: "QRIS Setting": the shop's stored QRIS merchants, each opening its card (with "Hapus
// Qris"), and the add button that reads a new one. The list is read again whenever a card closes.
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class QrisSetting : public QWidget {
  Q_OBJECT
 public:
  explicit QrisSetting(Context& ctx, QWidget* parent = nullptr);
  QPushButton* tambahButton() const { return tambah_; }
  // The merchant rows in stored order.
  QList<QPushButton*> rows() const;
  // Reads the stored merchants again and draws the list.
  void getDataQris();
  // Opens merchant i's card in a sheet of 95 % of the window.
  void open(int i);
  // "Tambah Data": the add flow.
  void tambah();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  Context& ctx_;
  QVBoxLayout* list_ = nullptr;
  QPushButton* tambah_ = nullptr;
};

}  // namespace lumora::app
