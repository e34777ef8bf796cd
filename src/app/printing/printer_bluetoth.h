#pragma once
// "KONEKSI PRINTER": the paper width of every printout, the reminder to connect a printer before
// selling, and the printer itself (a USB printer from the list, or a network printer by IP address
// and port), connected, disconnected and tried with a test ticket. The printer choice lives in
// ctx.printer and, after every change, in the store; the screen keeps no printer state of its own.
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class SetEditTex;
class SpinnerStandar;

// An on/off switch.
class ToggleSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {44, 24}; }

 protected:
  void paintEvent(QPaintEvent*) override;
};

class PrinterBluetoth : public QWidget {
  Q_OBJECT
 public:
  // inSettings: shown in the settings pane (title only); otherwise as a sheet whose title bar
  // closes it.
  PrinterBluetoth(Context& ctx, bool inSettings, QWidget* parent = nullptr);

  // Draws the printer state again.
  void refresh();

  SpinnerStandar* paperChoice() const { return paper_; }
  QComboBox* typeChoice() const { return type_; }
  ToggleSwitch* reminderSwitch() const { return reminder_; }
  QPushButton* connectButton() const { return connect_; }
  QPushButton* disconnectButton() const { return disconnect_; }
  QWidget* networkFields() const { return network_; }
  QLineEdit* ipField() const;
  QLineEdit* portField() const;
  QPushButton* networkTestButton() const { return networkTest_; }
  // The rows of the device list, in list order.
  QList<QWidget*> deviceRows() const;
  bool connecting() const { return connecting_; }

 private:
  void choosePaper(const QString& choice);
  void chooseType(const QString& choice);
  // The printer state changed here: stored, then drawn again.
  void changed();
  void connectSelected();
  void printTest();
  void rebuildDevices();

  Context& ctx_;
  SpinnerStandar* paper_ = nullptr;
  QComboBox* type_ = nullptr;
  ToggleSwitch* reminder_ = nullptr;
  QPushButton* connect_ = nullptr;
  QPushButton* disconnect_ = nullptr;
  QWidget* devices_ = nullptr;
  QVBoxLayout* deviceList_ = nullptr;
  QWidget* network_ = nullptr;
  SetEditTex* ip_ = nullptr;
  SetEditTex* port_ = nullptr;
  QPushButton* networkTest_ = nullptr;
  bool connecting_ = false;
};

// The printer sheet: PrinterBluetoth as a bottom sheet 0.8 of the window high over context, its
// title bar with a close button. onClosed runs once it has closed, however it was closed.
void openPrinterSheet(Context& ctx, QWidget* context, std::function<void()> onClosed = {});

}  // namespace lumora::app
