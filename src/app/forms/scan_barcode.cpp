/*
 * Builds two form fields that put a title row with icon buttons above a SetEditTex editor. The
 * field and its editor share one text slot taken from the form slots by key, so button actions
 * write to the slot and the editor follows through its listener. The text is read back from the
 * slot too, never from the editor.
 */
#include "app/forms/scan_barcode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/forms/icons.h"
#include "app/forms/set_edit_tex.h"
#include "common/context.h"
#include "sales/adjustments.h"

namespace lumora::app {
namespace {

forms::SlotKey keyOf(const QString& no) { return forms::SlotKey(no.toStdString()); }

// One icon button; its action is passed separately, matched by position.
struct ButtonSpec {
  FormIcon icon;
  const char* tip;
  const char* name;
};

// The label in bold on the left and the field's icon buttons on the right.
QWidget* titleRow(Context& ctx, const QString& judul, std::initializer_list<ButtonSpec> buttons, QWidget* owner,
                  std::vector<std::function<void()>> actions) {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(10, 0, 6, 0);
  auto* title = new QLabel(judul);
  title->setObjectName("fieldTitle");
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setFont(sizedFont(ctx.setting_size.font_sedang, true));
  h->addWidget(title, 1);
  // Rounded to the nearest whole pixel and at least 16: 23.6 gives 24, 10 gives 16.
  const int size = std::max(16, static_cast<int>(ctx.setting_size.ikon + 0.5));
  size_t i = 0;
  for (const auto& b : buttons) {
    auto* button = new QToolButton;
    button->setObjectName(b.name);
    button->setToolTip(b.tip);
    button->setIcon(formIcon(b.icon, themeColor(ctx), size));
    button->setIconSize(QSize(size, size));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Buttons and actions are paired by index, so there must be at least as many actions as
    // buttons, in the same order. The copy is what the click handler keeps, since the vector is
    // gone once this function returns.
    auto action = actions[i++];
    // With owner as the connection's context, the handler is dropped when the field is destroyed,
    // so an action never runs on a dead this. ctx is held by reference and must outlive the field.
    QObject::connect(button, &QToolButton::clicked, owner, [&ctx, action] { guarded(ctx, "form field button", action); });
    h->addWidget(button);
  }
  return row;
}

}  // namespace

ScanBarcode::ScanBarcode(Context& ctx, const QString& no, const QString& judul, const QString& value, QWidget* parent)
    : QWidget(parent), ctx_(ctx), slot_(ctx.formSlots.textSlotWithInitial(keyOf(no), value.toStdString())) {
  setObjectName("ScanBarcode");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 6, 0, 0);
  col->setSpacing(0);
  col->addWidget(titleRow(ctx, judul,
                          {{FormIcon::clear, "Reset Data", "resetData"}, {FormIcon::barcode, "Scan Produk", "scanProduk"}},
                          this, {[this] { reset(); }, [this] { scan(); }}));
  // The editor gets the same slot object, and no as well, because it looks up its edit lock by
  // that key.
  field_ = new SetEditTex(ctx, slot_, judul, false, "varchar", no);
  col->addWidget(field_);
}

QString ScanBarcode::text() const { return QString::fromStdString(slot_->text()); }

void ScanBarcode::scan() {
  const std::string code = sales::setBarcodeData(ctx_);
  // "-1" is the scanner's answer for no code; storing it would replace the user's text with a
  // false barcode.
  if (code == "-1") return;
  slot_->setText(code);
}

void ScanBarcode::reset() { slot_->setText(""); }

GetLatLng::GetLatLng(Context& ctx, const QString& no, const QString& judul, const QString& value, QWidget* parent)
    : QWidget(parent), ctx_(ctx), slot_(ctx.formSlots.textSlotWithInitial(keyOf(no), value.toStdString())) {
  setObjectName("LatLng");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* column = new QWidget;
  auto* col = new QVBoxLayout(column);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(titleRow(ctx, judul,
                          {{FormIcon::clear, "Reset Data", "resetData"},
                           {FormIcon::myLocation, "Posisi Sekarang", "posisiSekarang"},
                           {FormIcon::addLocation, "Pilih Posisi", "pilihPosisi"}},
                          this, {[this] { reset(); }, [this] { currentPosition(); }, [this] { pickPosition(); }}));
  // For the "latlng" type the true flag makes the editor read-only; on a plain type the same flag
  // would hide the text as a password does.
  field_ = new SetEditTex(ctx, slot_, judul, true, "latlng", no);
  col->addWidget(field_);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 6, 10, 6);
  outer->addWidget(getdiv(column));
}

QString GetLatLng::text() const { return QString::fromStdString(slot_->text()); }

// The reset value is the text for no position rather than an empty slot, so the slot still holds a
// latitude and longitude pair.
void GetLatLng::reset() { slot_->setText("0.0,0.0"); }

void GetLatLng::currentPosition() {
  // The fix is optional and is dereferenced only when present.
  if (ctx_.setting.latlng) slot_->setText(*ctx_.setting.latlng);
}

void GetLatLng::pickPosition() { field_->redraw(); }

GetLatLng* getLatLng(Context& ctx, const QString& no, const QString& judul, const QString& value) {
  return new GetLatLng(ctx, no, judul, value);
}

}  // namespace lumora::app
