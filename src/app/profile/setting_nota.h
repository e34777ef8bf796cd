#pragma once
// The three settings-rows screens, one design: the receipt header items (SettingNota, check boxes),
// the connection mode (SettingKoneksi) and the VAT entry (SettingPPN, radio lists). Each opens on the
// stored choice and saves it after the question.
#include <QWidget>

#include "profile/settings_rows.h"

class QAbstractButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SettingRowsScreen : public QWidget {
  Q_OBJECT
 public:
  QAbstractButton* simpanButton() const { return simpan_; }
  // The choice control (CheckBox or RadioBottomm).
  QWidget* control() const { return control_; }
  // The save icon: the question, then the save of the member.
  void simpan();

 protected:
  SettingRowsScreen(Context& ctx, profile::SettingKind kind, const char* name, const char* title, QWidget* parent);

 private:
  void setData();
  void getData();
  Context& ctx_;
  profile::SettingKind kind_;
  QVBoxLayout* body_ = nullptr;
  QWidget* control_ = nullptr;
  QAbstractButton* simpan_ = nullptr;
};

// "PENGATURAN NOTA": SImpanNota.
class SettingNota : public SettingRowsScreen {
  Q_OBJECT
 public:
  explicit SettingNota(Context& ctx, QWidget* parent = nullptr);
};

// "PENGATURAN KONEKSI TRANSAKSI": SimpanKoneksi.
class SettingKoneksi : public SettingRowsScreen {
  Q_OBJECT
 public:
  explicit SettingKoneksi(Context& ctx, QWidget* parent = nullptr);
};

// "PENGATURAN PPN": SimpanPPN.
class SettingPPN : public SettingRowsScreen {
  Q_OBJECT
 public:
  explicit SettingPPN(Context& ctx, QWidget* parent = nullptr);
};

}  // namespace lumora::app
