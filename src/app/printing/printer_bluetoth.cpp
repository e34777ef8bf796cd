/*
 * Builds the printer page: paper width, reminder switch, Connect and Disconnect, printer type, and
 * a device list or network fields. The printer state lives in ctx.printer, not in the widgets:
 * handlers alter it through the printing functions, then changed() stores it and refresh() redraws
 * the page from it. Connecting and test tickets finish later, on the interface thread, possibly
 * after the page has closed, so their callbacks check a QPointer before touching it. The page can
 * also be opened as a sheet that reports when it is gone.
 */
#include "app/printing/printer_bluetoth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/layouts.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/theme.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/printing/print_runner.h"
#include "common/context.h"
#include "printing/printer_settings.h"

namespace lumora::app {
namespace {

using printing::BluetoothPrinter;
using printing::PrinterType;

// Both the entries of the type drop-down and the texts refresh() and chooseType() match on, so the
// three places have to use these constants.
constexpr char kUsb[] = "USB";
constexpr char kWifi[] = "Wifi";

QString q(const std::string& s) { return QString::fromStdString(s); }

// The theme colour fills both %1 places, text and border. The disabled alphas are out of 255: 97
// is about 38 % black for the text, 31 about 12 % for the border.
QPushButton* outlinedButton(const Context& ctx, const QString& label) {
  auto* b = new QPushButton(label);
  b->setCursor(Qt::PointingHandCursor);
  b->setFont(sizedFont(ctx.setting_size.font_kecil));
  const QString c = themeColor(ctx).name();
  b->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 6px;"
                                  " padding: 6px 14px; }"
                                  "QPushButton:hover { background: #f1f4f8; }"
                                  "QPushButton:disabled { color: rgba(0,0,0,97); border-color: rgba(0,0,0,31); }")
                       .arg(c));
  return b;
}

QPushButton* filledButton(const Context& ctx, const QString& label) {
  auto* b = new QPushButton(label);
  b->setCursor(Qt::PointingHandCursor);
  b->setFont(sizedFont(ctx.setting_size.font_kecil, true));
  const QColor c = themeColor(ctx);
  // lighter(108) makes the hover ground 8 % brighter than the theme colour.
  b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                                  " padding: 10px 24px; }"
                                  "QPushButton:hover { background: %2; }"
                                  "QPushButton:disabled { background: rgba(0,0,0,31); color: rgba(0,0,0,97); }")
                       .arg(c.name(), c.lighter(108).name()));
  return b;
}

// A device row: a tap selects its printer.
class DeviceRow : public QWidget {
 public:
  std::function<void()> onTap;

 protected:
  // The release has to fall inside the row, so dragging off before letting go cancels the tap. A
  // click on the enabled test button inside the row is handled by that button and does not select
  // the row.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap) onTap();
  }
};

// USB rows are matched by name, others by address. An empty address matches nothing, so a network
// row without one is not marked even when the selection's address is empty too.
bool isSelected(const Context& ctx, const BluetoothPrinter& row) {
  const auto& sel = ctx.printer.selected;
  if (!sel) return false;
  if (row.type == PrinterType::usb) return sel->name == row.name;
  return !row.address.empty() && sel->address == row.address;
}

}  // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The knob is taller than its track. At 44 x 24, for example, the track is 16 high with corner
  // radius 8, and the knob is 22 across, its left edge at 1 when off and at 44 - 22 - 1 = 21 when
  // on.
  const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
  p.setPen(Qt::NoPen);
  p.setBrush(isChecked() ? QColor(0x90, 0xca, 0xf9) : QColor(0xbd, 0xbd, 0xbd));
  p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  const double d = height() - 2;
  const QRectF knob(isChecked() ? width() - d - 1 : 1, 1, d, d);
  p.setBrush(isChecked() ? QColor(0x21, 0x96, 0xf3) : QColor(0xfa, 0xfa, 0xfa));
  p.setPen(QPen(QColor(0, 0, 0, 40), 1));
  p.drawEllipse(knob);
}

// Works in three steps: the state and slot 1 are prepared, the widgets are built from them, and
// refresh() comes last because it uses the buttons, the type box, the paper drop-down and both
// lower sections, which must exist by then.
PrinterBluetoth::PrinterBluetoth(Context& ctx, bool inSettings, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("PrinterBluetoth");
  // A QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#PrinterBluetoth { background: #f2f4f7; }");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(inSettings ? ColorBarr3(ctx, "KONEKSI PRINTER") : ColorBarr(ctx, "KONEKSI PRINTER"));

  // Opening: the list of the chosen printer's type (USB when none is chosen), so a network printer
  // shows its address; "58 mm" until the stored width is read, the port last typed.
  ctx.printer.defaultPrinterType = ctx.printer.selected ? ctx.printer.selected->type : PrinterType::usb;
  ctx.formSlots.setSpinnertxt("1", printing::kPaper58);
  guarded(ctx, "PrinterBluetoth", [&] {
    // Shares one guarded step with the width: if the scan throws, the stored width is not read and
    // the 58 mm preset stays.
    printing::scan(ctx.printer, ctx.printer.usbDir);
    const std::string stored = printing::storedPaperWidth(ctx);
    // An empty stored width means no choice to show, so the preset is kept.
    if (!stored.empty()) ctx.formSlots.setSpinnertxt("1", stored);
  });
  // Guarded apart from the scan, so a failure there does not cost the reminder its value; if this
  // read fails the switch starts off.
  bool reminderOn = false;
  guarded(ctx, "PrinterBluetoth", [&] { reminderOn = printing::printerReminder(ctx); });

  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet("QScrollArea { background: transparent; }");
  auto* body = new QWidget;
  body->setObjectName("printerBody");
  body->setStyleSheet("#printerBody { background: transparent; }");
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(10, 10, 10, 20);
  col->setSpacing(8);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);

  const double size = ctx.setting_size.font_kecil;
  auto* paperTitle = new QLabel("Ukuran Kertas");
  paperTitle->setFont(sizedFont(ctx.setting_size.font_besar, true));
  paperTitle->setContentsMargins(10, 0, 0, 0);
  col->addWidget(paperTitle);
  paper_ = new SpinnerStandar(ctx, optionChoices(printing::kPaperChoices), printing::kPaper58, "1",
                              "Pilih Ukuran Kertas",
                              [this](const forms::OptionChoice& c) { choosePaper(QString::fromStdString(c.text)); });
  paper_->comboBox()->setObjectName("paperWidth");
  col->addWidget(paper_);

  auto* reminderRow = new QHBoxLayout;
  reminderRow->setContentsMargins(10, 0, 10, 0);
  auto* help = new QLabel("?");
  help->setObjectName("reminderHelp");
  help->setAlignment(Qt::AlignCenter);
  help->setFixedSize(22, 22);
  help->setToolTip("Aplikasi mengingatkan Anda untuk menghubungkan printer sebelum membuka kasir");
  help->setStyleSheet("#reminderHelp { border: 2px solid #5f6b7a; border-radius: 11px; color: #5f6b7a;"
                      " font-weight: bold; }");
  reminderRow->addWidget(help);
  auto* reminderText = new QLabel("Ingatkan Saya Untuk Koneksi Printer");
  reminderText->setFont(sizedFont(size));
  reminderText->setWordWrap(true);
  reminderRow->addWidget(reminderText, 1);
  reminder_ = new ToggleSwitch;
  reminder_->setObjectName("reminderSwitch");
  // Set before toggled is connected; the other way round, showing a stored "on" would write the
  // setting back on opening.
  reminder_->setChecked(reminderOn);
  reminderRow->addWidget(reminder_);
  col->addLayout(reminderRow);
  connect(reminder_, &QAbstractButton::toggled, this, [this](bool on) {
    guarded(ctx_, "printer reminder", [&] { printing::setPrinterReminder(ctx_, on); });
    refresh();
  });

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(10, 4, 10, 4);
  connect_ = filledButton(ctx, "Connect");
  connect_->setObjectName("printerConnect");
  disconnect_ = filledButton(ctx, "Disconnect");
  disconnect_->setObjectName("printerDisconnect");
  buttons->addWidget(connect_, 1);
  buttons->addWidget(disconnect_, 1);
  col->addLayout(buttons);
  connect(connect_, &QPushButton::clicked, this, [this] { connectSelected(); });
  // disconnect changes the state alone; changed() then stores it and swaps which of the two
  // buttons is enabled.
  connect(disconnect_, &QPushButton::clicked, this, [this] {
    printing::disconnect(ctx_.printer);
    changed();
  });

  // The type is no form value: a plain drop-down that shows the module's type.
  auto* typeBox = new QFrame;
  typeBox->setObjectName("printerTypeBox");
  typeBox->setStyleSheet("#printerTypeBox { background: white; border: 1px solid #d0d5dd; border-radius: 10px; }");
  auto* typeRow = new QHBoxLayout(typeBox);
  typeRow->setContentsMargins(8, 4, 8, 4);
  type_ = new FlatComboBox;
  type_->setObjectName("printerType");
  type_->setFont(sizedFont(size));
  type_->addItems({kUsb, kWifi});
  typeRow->addWidget(type_);
  auto* typeWrap = new QVBoxLayout;
  typeWrap->setContentsMargins(10, 4, 10, 4);
  typeWrap->addWidget(typeBox);
  col->addLayout(typeWrap);
  // activated fires for the user's choice and not for setCurrentText, so the text refresh() sets
  // does not start another scan.
  connect(type_, &QComboBox::activated, this, [this](int i) { chooseType(type_->itemText(i)); });

  devices_ = new QWidget;
  devices_->setObjectName("printerDevices");
  deviceList_ = new QVBoxLayout(devices_);
  deviceList_->setContentsMargins(10, 0, 10, 0);
  deviceList_->setSpacing(4);
  col->addWidget(devices_);

  network_ = new QWidget;
  network_->setObjectName("printerNetwork");
  auto* net = new QVBoxLayout(network_);
  net->setContentsMargins(0, 0, 0, 0);
  net->setSpacing(4);
  // The address and port fields get text slots of their own, prefilled from ctx.printer, rather
  // than numbered form slots; the edits reach the state through the textEdited handlers below.
  auto ipSlot = std::make_shared<forms::TextSlot>();
  ipSlot->setText(ctx.printer.ip_address);
  ip_ = new SetEditTex(ctx, ipSlot, "Ip Address", false, "text", "");
  ip_->lineEdit()->setObjectName("printerIp");
  // Hints choose the layout of an on-screen keyboard; they do not stop other characters from being
  // typed.
  ip_->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  auto portSlot = std::make_shared<forms::TextSlot>();
  portSlot->setText(ctx.printer.port);
  port_ = new SetEditTex(ctx, portSlot, "Port", false, "text", "");
  port_->lineEdit()->setObjectName("printerPort");
  port_->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
  net->addWidget(ip_);
  net->addWidget(port_);
  networkTest_ = outlinedButton(ctx, "Print test ticket");
  networkTest_->setObjectName("networkTest");
  auto* testRow = new QHBoxLayout;
  testRow->setContentsMargins(20, 0, 10, 0);
  testRow->addWidget(networkTest_);
  testRow->addStretch(1);
  net->addLayout(testRow);
  col->addWidget(network_);
  // textEdited reports typing, not text set by code. It fires at each edit, so setIpAddress and
  // the store also receive half-typed addresses.
  connect(ip_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
    printing::setIpAddress(ctx_.printer, t.toStdString());
    changed();
  });
  connect(port_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
    printing::setPort(ctx_.printer, t.toStdString());
    changed();
  });
  connect(networkTest_, &QPushButton::clicked, this, [this] {
    const std::string ip = ipField()->text().toStdString();
    // The prefilled address has not gone through textEdited, so it is handed over here before the
    // test, which prints on the selected printer. An empty field leaves the state alone.
    if (!ip.empty()) printing::setIpAddress(ctx_.printer, ip);
    changed();
    printTest();
  });
  col->addStretch(1);
  refresh();
}

QLineEdit* PrinterBluetoth::ipField() const { return ip_->lineEdit(); }
QLineEdit* PrinterBluetoth::portField() const { return port_->lineEdit(); }

// The name prefix keeps out the "not found" label, which sits in the same layout.
QList<QWidget*> PrinterBluetoth::deviceRows() const {
  QList<QWidget*> rows;
  for (int i = 0; i < deviceList_->count(); ++i)
    if (QWidget* w = deviceList_->itemAt(i)->widget(); w && w->objectName().startsWith("printerDevice_")) rows << w;
  return rows;
}

// Writes widgets and leaves the printer state alone, so it may be called after whatever change.
// With no printer selected both buttons are off; with one selected, Connect is on while it is
// neither connected nor being tried, and Disconnect is on once it is connected.
void PrinterBluetoth::refresh() {
  const auto& state = ctx_.printer;
  const bool selected = state.selected.has_value();
  connect_->setEnabled(selected && !state.connected && !connecting_);
  connect_->setText(connecting_ ? "Menghubungkan..." : "Connect");
  disconnect_->setEnabled(selected && state.connected);
  const bool usb = state.defaultPrinterType == PrinterType::usb;
  type_->setCurrentText(usb ? kUsb : kWifi);
  paper_->redraw();
  network_->setVisible(!usb);
  rebuildDevices();
}

// Discards the rows and makes them anew from state.devices, so the mark, the bold name and the
// test button follow the selection. Numbering restarts at 0, giving printerDevice_0,
// printerDevice_1 and so on.
void PrinterBluetoth::rebuildDevices() {
  clearLayout(deviceList_);
  const auto& state = ctx_.printer;
  const double size = ctx_.setting_size.font_kecil;
  int index = 0;
  for (const BluetoothPrinter& device : state.devices) {
    auto* row = new DeviceRow;
    row->setObjectName("printerDevice_" + QString::number(index++));
    row->setCursor(Qt::PointingHandCursor);
    row->setAttribute(Qt::WA_StyledBackground);
    // Tied to the row's own object name, so the white ground and round corners are not inherited
    // by the labels and button inside.
    row->setStyleSheet("#" + row->objectName() + " { background: white; border-radius: 8px; }");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    const bool chosen = isSelected(ctx_, device);
    auto* mark = new QLabel(chosen ? QStringLiteral("\u2714") : QString());
    mark->setObjectName("deviceCheck");
    mark->setFixedWidth(20);
    mark->setStyleSheet("color: #2e7d32;");
    line->addWidget(mark);
    auto* name = new QLabel(q(device.name));
    name->setObjectName("deviceName");
    // Names come from the device list; as plain text, characters such as < are shown and not read
    // as markup.
    name->setTextFormat(Qt::PlainText);
    name->setFont(sizedFont(size, chosen));
    line->addWidget(name, 1);
    QPushButton* test = outlinedButton(ctx_, "Print test ticket");
    test->setObjectName("deviceTest");
    // printTest prints on the selected printer, not on the row clicked, so the button is live just
    // where the names agree.
    test->setEnabled(state.selected && state.selected->name == device.name);
    line->addWidget(test);
    deviceList_->addWidget(row);
    // device is captured by value: the loop's reference points into state.devices, which a later
    // scan may refill.
    row->onTap = [this, device] {
      printing::selectDevice(ctx_.printer, device);
      changed();
    };
    connect(test, &QPushButton::clicked, this, [this] { printTest(); });
  }
  if (state.devices.empty() && state.defaultPrinterType == PrinterType::usb) {
    // Said plainly, so an empty list is not taken for a screen still loading.
    auto* none = new QLabel("Printer USB Tidak Ditemukan");
    none->setObjectName("noUsbPrinter");
    none->setFont(sizedFont(size));
    none->setStyleSheet("color: #5f6b7a;");
    deviceList_->addWidget(none);
  }
  // The label counts as content, so an empty USB list stays visible with its message, while an
  // empty network list takes no room.
  devices_->setVisible(deviceList_->count() > 0);
}

void PrinterBluetoth::choosePaper(const QString& choice) {
  guarded(ctx_, "paper width", [&] { printing::setPaperWidth(ctx_, choice.toStdString()); });
  // Slot 1 gets the choice before refresh() redraws the paper drop-down, and does so whatever the
  // guarded store step answered.
  ctx_.formSlots.setSpinnertxt("1", choice.toStdString());
  refresh();
}

void PrinterBluetoth::chooseType(const QString& choice) {
  // The type is set before the scan, which is to list printers of the new type. A text other than
  // "Wifi" counts as USB.
  printing::setPrinterType(ctx_.printer, choice == kWifi ? PrinterType::network : PrinterType::usb);
  guarded(ctx_, "printer scan", [&] { printing::scan(ctx_.printer, ctx_.printer.usbDir); });
  changed();
}

// The common end of handlers that alter the printer choice. The redraw follows even if storing
// failed, so the page shows the state in use.
void PrinterBluetoth::changed() {
  guarded(ctx_, "printer choice", [&] { printing::storePrinter(ctx_); });
  refresh();
}

void PrinterBluetoth::connectSelected() {
  // The test for a selection matters beyond the button: connectPrinter returns without calling
  // back when none is selected, and connecting_ would then stay true. The flag also turns a second
  // attempt away while one runs.
  if (!ctx_.printer.selected || connecting_) return;
  connecting_ = true;
  // Redraws at once, so the button reads "Menghubungkan..." and is disabled during the attempt.
  refresh();
  // The callback is tied to the window and can arrive after this page is deleted; self is then
  // null.
  QPointer<PrinterBluetoth> self(this);
  // The answer is kept even when the screen closed meanwhile: the window outlives it.
  connectPrinter(ctx_, window(), [self] {
    if (!self) return;
    self->connecting_ = false;
    self->refresh();
  });
}

void PrinterBluetoth::printTest() {
  const std::optional<printing::BluetoothPrinter> tried = ctx_.printer.selected;  // none: the warning says so
  // Captured in place of this, so the state can still be updated when the page has gone before the
  // ticket is done.
  Context& ctx = ctx_;
  QPointer<PrinterBluetoth> self(this);
  printEscPos(ctx_, window(), printing::printReceiveTest(), [&ctx, self, tried](const printing::PrintResult& r) {
    // A ticket the printer took proves it answers, as "Connect" would: receipts print on it from now.
    if (!r.ok || !tried || ctx.printer.selected != tried || ctx.printer.connected) return;
    // Reached when the ticket succeeded, the printer tried is still the one selected and it did
    // not yet count as connected. State and store are updated even without the page; the redraw
    // alone needs it.
    ctx.printer.connected = true;
    guarded(ctx, "printer choice", [&] { printing::storePrinter(ctx); });
    if (self) self->refresh();
  });
}

// Opens the page as a sheet on the dialog host of context. Without a host nothing opens, yet
// onClosed still runs, from the event loop, so a caller that waits for it can carry on.
void openPrinterSheet(Context& ctx, QWidget* context, std::function<void()> onClosed) {
  DialogHost* host = dialogHostOf(context);
  if (!host) {
    if (onClosed) QTimer::singleShot(0, context, onClosed);
    return;
  }
  auto* sheet = new PrinterBluetoth(ctx, false);
  host->openSheet(sheet, 0.8);
  // destroyed is emitted from within the sheet's destructor, so the zero timer puts onClosed off
  // until that has finished. With context as receiver, nothing runs if context is deleted first.
  if (onClosed)
    QObject::connect(sheet, &QObject::destroyed, context, [context, onClosed] { QTimer::singleShot(0, context, onClosed); });
}

}  // namespace lumora::app
