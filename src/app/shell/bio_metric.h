#pragma once
// The menu lock gate: an entry whose name is locked opens only after the PIN (or, for a fingerprint
// lock, the user's verification). It guards the interface only.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "shell/menu_lock.h"

class QLabel;

namespace lumora {
class Context;
}

namespace lumora::app {

// The platform's user verification (fingerprint or face). This platform has none: always false.
bool biometricsAvailable();
bool authenticateWithBiometrics();
inline constexpr char kBiometrikTidakTersedia[] = "Sidik Jari Tidak Tersedia Di Perangkat Ini";

// BioMetric.setActionMenu: done(true) when the entry named nama may open. An unlocked name answers at
// once; a PIN lock asks the PIN; a fingerprint lock asks the account password, this platform having
// no fingerprint reader. Closing the dialog answers false.
void setActionMenu(Context& ctx, QWidget* context, const QString& nama, std::function<void(bool)> done);

// Four digit boxes that show each digit as "•"; typed digits and the keypad fill them.
class PinField : public QWidget {
  Q_OBJECT
 public:
  explicit PinField(QWidget* parent = nullptr);
  QString pin() const { return pin_; }
  void clear();
  void setError(bool error);
  void append(QChar digit);
  void backspace();
  QSize sizeHint() const override;

 signals:
  void completed(const QString& pin);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent*) override { setFocus(); }

 private:
  QString pin_;
  bool error_ = false;
};

// setPIN: the PIN dialog of one lock row.
class SetPin : public QWidget {
  Q_OBJECT
 public:
  SetPin(Context& ctx, shell::KunciRow row, std::function<void(bool)> done, QWidget* parent = nullptr);
  PinField* field() const { return field_; }
  QLabel* errorLabel() const { return error_; }

 private:
  void check(const QString& pin);
  void holdFor(int seconds);
  Context& ctx_;
  shell::KunciRow row_;
  std::function<void(bool)> done_;
  PinField* field_;
  QLabel* error_;
  QTimer hold_;
};

}  // namespace lumora::app
