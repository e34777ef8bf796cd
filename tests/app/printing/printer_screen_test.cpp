// "KONEKSI PRINTER" driven by mouse and keyboard: what opening shows, the printer type, typing a
// network printer, connecting to a loopback printer and to a dead address, USB device rows, the
// paper width and the reminder.
#include "app/printing/printer_bluetoth.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/forms/spinner.h"
#include "printing/printer_settings.h"
#include "support/app_fixture.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/printing_app.h"

namespace lumora::app {
namespace {

using lumora::testing::EscPosSink;
using lumora::testing::escPosLines;
using lumora::testing::PrintingApp;
using printing::BluetoothPrinter;
using printing::PrinterType;

// Reads the file as raw bytes, because a ticket holds control codes that text mode could alter on
// some platforms. A file that cannot be opened gives an empty string, so a caller can poll this
// until something has been written.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Opened again after a network printer was connected, the screen shows that printer (its type, its
// address and port), not an empty USB list beside it.
TEST(PrinterBluetoth, OpensOnTheChosenPrintersTypeAndKeepsItConnected) {
  PrintingApp app;
  Context& ctx = app.context();
  // No sink is started here: the test checks only what the screen shows and never prints, so
  // nothing has to listen on this port.
  app.printerAt(9100);
  ctx.printer.defaultPrinterType = PrinterType::network;
  // Differs on purpose from the 9100 given above, so the port field check below can tell the port
  // held in the context from the default one.
  ctx.printer.port = "9101";
  // The paper width expected below is therefore the fallback, 58 mm, shown in the drop-down and
  // also put in form slot 1.
  db::insertSqlite(ctx.db(), "m_warna_aplikasi", "nama_warna", "'biru'");  // a theme row without a width

  auto* screen = new PrinterBluetoth(ctx, true);
  app.root->navigator()->push(screen);
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "printer_setup.png"));

  EXPECT_EQ(ctx.printer.defaultPrinterType, PrinterType::network);
  EXPECT_EQ(screen->typeChoice()->currentText(), "Wifi");
  EXPECT_TRUE(screen->networkFields()->isVisible());
  // The network type must bring neither device rows nor the "no USB printer" label, so both are
  // checked: an empty row list alone would also fit the USB view.
  EXPECT_TRUE(screen->deviceRows().isEmpty());
  EXPECT_EQ(screen->findChild<QLabel*>("noUsbPrinter"), nullptr);
  EXPECT_FALSE(screen->connectButton()->isEnabled());
  EXPECT_TRUE(screen->disconnectButton()->isEnabled());
  EXPECT_EQ(screen->paperChoice()->comboBox()->currentText(), "58 mm");
  EXPECT_EQ(ctx.formSlots.getSpinnertxt("1"), "58 mm");
  EXPECT_FALSE(screen->reminderSwitch()->isChecked());
  EXPECT_EQ(screen->portField()->text(), "9101");  // the port last typed
  EXPECT_EQ(screen->ipField()->text(), "127.0.0.1");

  // Disconnecting ends the connection but keeps the chosen printer, which is why Connect becomes
  // available again at once without retyping the address.
  QTest::mouseClick(screen->disconnectButton(), Qt::LeftButton);
  EXPECT_FALSE(ctx.printer.connected);
  EXPECT_TRUE(ctx.printer.selected.has_value());
  EXPECT_TRUE(screen->connectButton()->isEnabled());
  EXPECT_FALSE(screen->disconnectButton()->isEnabled());

  // With nothing chosen it opens on the USB list.
  ctx.printer.selected.reset();
  // A second screen is needed because the type is picked while opening. The default type was set
  // to network at the top and is not set back by this test, so the USB list has to follow from the
  // missing selection.
  auto* fresh = new PrinterBluetoth(ctx, true);
  app.root->navigator()->push(fresh);
  EXPECT_EQ(fresh->typeChoice()->currentText(), "USB");
  EXPECT_FALSE(fresh->networkFields()->isVisible());
  EXPECT_NE(fresh->findChild<QLabel*>("noUsbPrinter"), nullptr);
}

// A test ticket the printer took connects it, as "Connect" would (a receipt then prints without the
// sheet), and the next start finds it; one that reached no printer connects nothing.
TEST(PrinterBluetoth, ATestTicketThePrinterTookConnectsIt) {
  PrintingApp app;
  Context& ctx = app.context();
  // The first test ticket goes to a port where nothing answers, so the failing case runs before
  // anything has been connected.
  ctx.printer.port = std::to_string(lumora::testing::deadPort());
  auto* screen = new PrinterBluetoth(ctx, true);
  app.root->navigator()->push(screen);
  QComboBox* type = screen->typeChoice();
  type->setCurrentIndex(type->findText("Wifi"));
  // setCurrentIndex alone does not emit activated, the signal Qt sends for a user's choice, so it
  // is emitted by hand. Without it a screen listening for that signal would stay on USB.
  emit type->activated(type->currentIndex());
  QTest::keyClicks(screen->ipField(), "127.0.0.1");
  QTest::mouseClick(screen->networkTestButton(), Qt::LeftButton);
  // The attempt runs in the background and may take a while to fail, so the wait is longer than
  // Qt's usual five seconds.
  QTRY_VERIFY_WITH_TIMEOUT(app.toasted("Printer Tidak Dapat Dihubungi"), 6000);
  EXPECT_FALSE(ctx.printer.connected);
  EXPECT_TRUE(screen->connectButton()->isEnabled());

  EscPosSink sink;
  // Selecting the old text makes the typed digits replace the dead port; otherwise they would be
  // added to it.
  screen->portField()->selectAll();
  QTest::keyClicks(screen->portField(), QString::number(sink.port()));
  QTest::mouseClick(screen->networkTestButton(), Qt::LeftButton);
  ASSERT_EQ(lumora::testing::printouts(sink, 1).size(), 1u);
  // The bytes reaching the sink and the state changing in the app are separate events, so the flag
  // and then the button are polled rather than read once.
  QTRY_VERIFY(ctx.printer.connected);
  QTRY_VERIFY(screen->disconnectButton()->isEnabled());
  EXPECT_FALSE(screen->connectButton()->isEnabled());

  // Wiping the state in memory plays the part of a restart: the address, port and connected flag
  // checked below can then come only from what the successful test ticket stored.
  ctx.printer = {};
  printing::restorePrinter(ctx);
  // A network printer has no name of its own, so the address fills both of the first two fields.
  EXPECT_EQ(ctx.printer.selected, (BluetoothPrinter{"127.0.0.1", "127.0.0.1", PrinterType::network}));
  EXPECT_EQ(ctx.printer.port, std::to_string(sink.port()));
  EXPECT_TRUE(ctx.printer.connected);
}

TEST(PrinterBluetoth, TypingANetworkPrinterConnectingAndTheTestTicket) {
  PrintingApp app;
  Context& ctx = app.context();
  EscPosSink sink;
  app.printerAt(sink.port());
  // Disconnecting leaves the selection in place, so it is cleared separately on the next line.
  // With it still set the screen would open on the network type and the Down key would not lead
  // from USB to Wifi.
  printing::disconnect(ctx.printer);
  ctx.printer.selected.reset();  // nothing chosen yet: the screen opens on USB
  auto* screen = new PrinterBluetoth(ctx, true);
  app.root->navigator()->push(screen);

  // Wifi: no selection, nothing to connect until an address is typed.
  QComboBox* type = screen->typeChoice();
  type->setFocus();
  // A key press changes the drop-down the way a user does and emits activated by itself, unlike
  // setCurrentIndex.
  QTest::keyClick(type, Qt::Key_Down);
  EXPECT_EQ(type->currentText(), "Wifi");
  EXPECT_FALSE(ctx.printer.selected.has_value());
  EXPECT_FALSE(ctx.printer.connected);
  EXPECT_TRUE(screen->networkFields()->isVisible());
  EXPECT_FALSE(screen->connectButton()->isEnabled());
  EXPECT_FALSE(screen->disconnectButton()->isEnabled());

  // Cleared first so the typed address is not added to text already in the field.
  screen->ipField()->clear();
  QTest::keyClicks(screen->ipField(), "127.0.0.1");
  // Typing the address already makes the selection, before Connect is pressed. The assertion
  // guards the dereference on the next line.
  ASSERT_TRUE(ctx.printer.selected.has_value());
  EXPECT_EQ(*ctx.printer.selected, (BluetoothPrinter{"127.0.0.1", "127.0.0.1", PrinterType::network}));
  EXPECT_TRUE(screen->connectButton()->isEnabled());

  // Emptied, the port is 9100; the sink's port is typed.
  screen->portField()->selectAll();
  // Backspace over the selected text empties the field and the stored port falls back to 9100. The
  // field itself must not be refilled with that value, or the digits typed next would be added to
  // it and the port would not equal the sink's.
  QTest::keyClick(screen->portField(), Qt::Key_Backspace);
  EXPECT_EQ(ctx.printer.port, "9100");
  QTest::keyClicks(screen->portField(), QString::number(sink.port()));
  EXPECT_EQ(ctx.printer.port, std::to_string(sink.port()));

  QTest::mouseClick(screen->connectButton(), Qt::LeftButton);
  // Read straight after the click, before the event loop runs again, so it shows the button is
  // switched off by the click itself and not by the result.
  EXPECT_FALSE(screen->connectButton()->isEnabled());  // while the printer is tried
  QTRY_VERIFY(ctx.printer.connected);
  QTRY_VERIFY(screen->disconnectButton()->isEnabled());
  EXPECT_FALSE(screen->connectButton()->isEnabled());
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "printer_setup_wifi.png"));

  QTest::mouseClick(screen->networkTestButton(), Qt::LeftButton);
  auto jobs = lumora::testing::printouts(sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  const auto lines = escPosLines(jobs[0]);
  // Both lines are indexed below, so a shorter ticket has to stop the test here.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Test Print");
  // A 58 mm line has 32 characters: "Produk 1" takes 8 and "Rp. 0" takes 5, which leaves 19 spaces
  // between them.
  EXPECT_EQ(lines[1], "Produk 1" + std::string(32 - 8 - 5, ' ') + "Rp. 0");
}

TEST(PrinterBluetoth, ADeadAddressWarnsAndStaysUnconnected) {
  PrintingApp app;
  Context& ctx = app.context();
  ctx.printer.port = std::to_string(lumora::testing::deadPort());
  // Setting the address selects a network printer before the screen opens, so Connect can be
  // pressed at once without typing anything.
  printing::setIpAddress(ctx.printer, "127.0.0.1");
  auto* screen = new PrinterBluetoth(ctx, false);
  app.root->navigator()->push(screen);
  QTest::mouseClick(screen->connectButton(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(app.toasted("Printer Tidak Dapat Dihubungi"), 6000);
  // The button is off during the attempt and comes back on after the failure, so the user can try
  // again. The warning and the button may not change at the same moment, hence the second wait.
  QTRY_VERIFY(screen->connectButton()->isEnabled());
  EXPECT_FALSE(ctx.printer.connected);
  EXPECT_FALSE(screen->disconnectButton()->isEnabled());
}

TEST(PrinterBluetoth, UsbRowsSelectAndPrintTheTestTicket) {
  PrintingApp app;
  Context& ctx = app.context();
  std::filesystem::create_directories(ctx.printer.usbDir);
  // Empty ordinary files stand in for the device nodes, and each temporary stream closes at once.
  // They must exist before the screen is built, because it lists the folder when it opens.
  for (const char* name : {"lp0", "lp1"}) std::ofstream{ctx.printer.usbDir / name};
  auto* screen = new PrinterBluetoth(ctx, true);
  app.root->navigator()->push(screen);
  QList<QWidget*> rows = screen->deviceRows();
  ASSERT_EQ(rows.size(), 2);
  const QString lp1 = QString::fromStdString((ctx.printer.usbDir / "lp1").string());
  EXPECT_EQ(rows[1]->findChild<QLabel*>("deviceName")->text(), lp1);
  // A row's test button stays off until that row is the selected printer, so at first both are
  // off.
  for (QWidget* row : rows) EXPECT_FALSE(row->findChild<QPushButton*>("deviceTest")->isEnabled());

  QTest::mouseClick(rows[1], Qt::LeftButton);
  ASSERT_TRUE(ctx.printer.selected.has_value());
  EXPECT_EQ(ctx.printer.selected->name, lp1.toStdString());
  // Fetched again because a change of state can redraw the rows, and the earlier pointers may then
  // belong to widgets that are gone.
  rows = screen->deviceRows();
  EXPECT_EQ(rows[1]->findChild<QLabel*>("deviceCheck")->text(), QStringLiteral("\u2714"));
  EXPECT_EQ(rows[0]->findChild<QLabel*>("deviceCheck")->text(), "");
  EXPECT_FALSE(rows[0]->findChild<QPushButton*>("deviceTest")->isEnabled());
  ASSERT_TRUE(rows[1]->findChild<QPushButton*>("deviceTest")->isEnabled());
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "printer_setup_usb.png"));

  QTest::mouseClick(screen->connectButton(), Qt::LeftButton);
  QTRY_VERIFY(ctx.printer.connected);
  rows = screen->deviceRows();  // drawn again with the new state
  QTest::mouseClick(rows[1]->findChild<QPushButton*>("deviceTest"), Qt::LeftButton);
  // The file was created empty, so any content must have come from the test ticket. Writing
  // happens after the click returns, hence the polling.
  QTRY_VERIFY(!readFile(ctx.printer.usbDir / "lp1").empty());
  EXPECT_EQ(escPosLines(readFile(ctx.printer.usbDir / "lp1"))[0], "Test Print");
}

TEST(PrinterBluetoth, PaperWidthAndReminderAreStored) {
  PrintingApp app;
  Context& ctx = app.context();
  {
    auto* screen = new PrinterBluetoth(ctx, true);
    app.root->navigator()->push(screen);
    QComboBox* paper = screen->paperChoice()->comboBox();
    paper->setFocus();
    QTest::keyClick(paper, Qt::Key_Down);
    QTest::keyClick(paper, Qt::Key_Down);
    // The stored text and the size derived from it are checked separately: a text that was saved
    // but not recognised would pass the first check and fail the second.
    EXPECT_EQ(printing::storedPaperWidth(ctx), "80 mm");
    EXPECT_EQ(printing::paperSize(ctx), printing::PaperSize::mm80);
    QTest::mouseClick(screen->reminderSwitch(), Qt::LeftButton);
    EXPECT_TRUE(printing::printerReminder(ctx));
  }
  // A second screen has to read the width and the reminder from storage; looking at the first one
  // again would show only what its own widgets remember.
  auto* again = new PrinterBluetoth(ctx, true);
  app.root->navigator()->push(again);
  EXPECT_EQ(again->paperChoice()->comboBox()->currentText(), "80 mm");
  EXPECT_TRUE(again->reminderSwitch()->isChecked());
  // The second click checks the other direction: switching off is stored too, not just switching
  // on.
  QTest::mouseClick(again->reminderSwitch(), Qt::LeftButton);
  EXPECT_FALSE(printing::printerReminder(ctx));
}

}  // namespace
}  // namespace lumora::app
