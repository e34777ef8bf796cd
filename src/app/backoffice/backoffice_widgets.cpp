/*
 * Supplies the bars, sheets, scroll areas and save dialogue that back-office screens are put
 * together from. formHeader sets BarButtons and two slot-backed fields on a FormHeaderArea,
 * openBackofficeSheet stacks a SheetBar over a body inside the dialog host, and askToSave runs
 * check, question and save in that order. The painted bars and the tab bar take their colour when
 * built, so a later theme change does not reach them. The header, tab bar and scroll area are
 * returned without a parent, and the caller has to place them.
 */
#include "app/backoffice/backoffice_widgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/icons.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/list_icons.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {

BarButton::BarButton(Icon icon, const QString& tooltip, QColor color, int side, QWidget* parent)
    : PaintedButton(parent), icon_(icon), color_(color) {
  setToolTip(tooltip);
  // The button shows no text, so the tooltip also serves as its name for screen readers.
  setAccessibleName(tooltip);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(side, side);
}

void BarButton::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // click() emits clicked just as a mouse press does, so the connected slots need no separate
    // key handling. Other keys, Space among them, go to the base class.
    click();
    return;
  }
  PaintedButton::keyPressEvent(e);
}

void BarButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The halo marks hover, press and keyboard focus. Pressing deepens the fill from alpha 40 to 70,
  // and focus alone adds the outline, which keeps it distinct from hover.
  if (underMouse() || isDown() || hasFocus()) {
    p.setPen(hasFocus() ? QPen(color_, 1.5) : Qt::NoPen);
    QColor light = color_;
    light.setAlpha(isDown() ? 70 : 40);
    p.setBrush(light);
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
  // A fifth is cut from each side: a button of 40 leaves an icon box of 24 by 24 starting at (8,
  // 8).
  const QRectF r = QRectF(rect()).adjusted(width() * 0.2, height() * 0.2, -width() * 0.2, -height() * 0.2);
  switch (icon_) {
    case Icon::back: {
      const QPointF c = r.center();
      // With the box at 24, a is 9.6 and h is 7.2: the shaft runs from -9.6 to 9.6 around the
      // centre, and the head goes from its tip at -9.6 back to x -2.4, 7.2 above and below. The
      // pen is 24 / 9, about 2.7 wide, and never below 2.
      const double a = r.width() * 0.4, h = r.width() * 0.3;
      p.setPen(QPen(color_, std::max(2.0, r.width() / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
      p.drawPolyline(QPolygonF{c + QPointF(-a + h, -h), c + QPointF(-a, 0), c + QPointF(-a + h, h)});
      break;
    }
    case Icon::check:
      paintFormIcon(p, FormIcon::check, r, color_);
      break;
    case Icon::remove:
      paintListIcon(p, ListIcon::remove, r, color_);
      break;
  }
}

SheetBar::SheetBar(Context& ctx, const QString& title, QWidget* parent) : QWidget(parent), color_(themeColor(ctx)) {
  setObjectName("sheetBar");
  // The area outside the rounded path is not painted, so whatever lies behind the bar shows at the
  // corners.
  setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(6);
  // The sheet's visible way out, as Escape and a click above it are.
  QAbstractButton* close = barIconButton(false, static_cast<int>(ctx.setting_size.ikon), Qt::white);
  close->setObjectName("sheetBack");
  // The bar does not know its sheet; Finish works out what to close from the bar's place in it, so
  // the bar must sit inside the sheet.
  connect(close, &QAbstractButton::clicked, this, [this] { Finish(this); });
  row->addWidget(close, 0, Qt::AlignVCenter);
  title_ = new QLabel(title);
  title_->setObjectName("sheetTitle");
  // Plain text keeps a title that contains markup characters from being read as rich text.
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(sizedFont(ctx.setting_size.font_besar, true));
  title_->setStyleSheet("color: white; background: transparent;");
  row->addWidget(title_, 1);
  // This layout starts empty and is filled by the callers; the title's stretch keeps whatever they
  // add at the right edge.
  actions_ = new QHBoxLayout;
  actions_->setSpacing(4);
  row->addLayout(actions_);
  setMinimumHeight(56);
}

QString SheetBar::title() const { return title_->text(); }

void SheetBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(cornerPath(QRectF(rect()), 14, 14, 20, 20), color_);
}

void replaceScrollContent(QScrollArea* area, QWidget* content) {
  // QScrollArea::setWidget deletes the widget it replaces at once. Taking the old one out first
  // avoids that, so a row whose click led here lives until deleteLater runs from the event loop.
  QWidget* old = area->takeWidget();
  area->setWidget(content);
  if (old) {
    old->hide();
    old->deleteLater();
  }
}

QScrollArea* columnScroll(const QString& name, QWidget* body) {
  auto* scroll = new QScrollArea;
  // No stop of its own in the Tab order: the rows inside take the focus and are scrolled to.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setObjectName(name);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (body) scroll->setWidget(body);
  return scroll;
}

QWidget* openBackofficeSheet(QWidget* context, const QString& name, double share, SheetBar* bar, QWidget* body) {
  DialogHost* host = dialogHostOf(context);
  if (!host) {
    // The function owns bar and body from the moment of the call, so without a host it deletes
    // them. After a null result the caller must not touch either one.
    delete bar;
    delete body;
    return nullptr;
  }
  auto* sheet = new QFrame;
  sheet->setObjectName(name);
  sheet->setAttribute(Qt::WA_StyledBackground);
  // The #name selector limits the white ground and round corners to the sheet itself, so name has
  // to be usable as a style sheet id.
  sheet->setStyleSheet("#" + name + " { background: white; border-top-left-radius: 14px; border-top-right-radius: 14px; }");
  auto* col = new QVBoxLayout(sheet);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(bar);
  col->addWidget(body, 1);
  host->openSheet(sheet, share);
  return sheet;
}

FormHeaderArea::FormHeaderArea(QColor color, QWidget* parent) : QWidget(parent), color_(color) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void FormHeaderArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(cornerPath(QRectF(rect()), 12, 12, 26, 26), color_);
}

QTabBar* formTabBar(Context& ctx, const QString& name) {
  const QColor theme = themeColor(ctx);
  auto* tabs = new QTabBar;
  tabs->setObjectName(name);
  tabs->setDrawBase(false);
  tabs->setExpanding(true);
  tabs->setFont(sizedFont(ctx.setting_size.font_sedang, true));
  // Both states have a bottom border of 3px, so choosing a tab changes its colour and not its
  // height.
  tabs->setStyleSheet("QTabBar::tab { color: #6b778c; background: white; padding: 10px 18px; border: none; "
                      "border-bottom: 3px solid #e3e8ef; }"
                      "QTabBar::tab:selected { color: " + theme.name() + "; border-bottom: 3px solid " + theme.name() +
                      "; }"
                      "QTabBar::tab:focus { text-decoration: underline; }");
  return tabs;
}

FormHeader formHeader(Context& ctx, const QString& title, const QString& titleName, bool withDelete,
                      const QString& namaLabel) {
  // The buttons are returned unconnected: the caller wires them up and has to test remove, which
  // stays null when withDelete is false.
  FormHeader h;
  auto* area = new FormHeaderArea(themeColor(ctx));
  area->setObjectName("tampilanSearch");
  h.area = area;
  auto* col = new QVBoxLayout(area);
  col->setContentsMargins(10, 8, 12, 14);
  col->setSpacing(6);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  h.back = new BarButton(BarButton::Icon::back, "Back", Qt::white);
  h.back->setObjectName("back");
  row->addWidget(h.back);
  auto* label = new QLabel(title);
  label->setObjectName(titleName);
  label->setTextFormat(Qt::PlainText);
  label->setFont(sizedFont(ctx.setting_size.font_besar, true));
  label->setStyleSheet("color: white; background: transparent;");
  row->addWidget(label, 1);
  if (withDelete) {
    h.remove = new BarButton(BarButton::Icon::remove, "Hapus Data", Qt::white);
    h.remove->setObjectName("hapusData");
    row->addWidget(h.remove);
  }
  h.save = new BarButton(BarButton::Icon::check, "Simpan Data", Qt::white);
  h.save->setObjectName("simpanData");
  row->addWidget(h.save);
  col->addLayout(row);

  // The code and the name on a white ground, side by side.
  auto* fields = new QWidget;
  fields->setObjectName("headerFields");
  fields->setAttribute(Qt::WA_StyledBackground);
  fields->setStyleSheet("#headerFields { background: white; border-radius: 12px; }");
  auto* line = new QHBoxLayout(fields);
  line->setContentsMargins(10, 8, 10, 8);
  line->setSpacing(10);
  // Both fields are built on text slots of the context and not on storage of their own, so two
  // headers alive at once would share code and name.
  h.kode = new SetEditTex(ctx, ctx.formSlots.setEdit(1), "* Kode Transaksi", false, "varchar", "1");
  h.kode->setObjectName("kodeTransaksi");
  h.nama = new SetEditTex(ctx, ctx.formSlots.setEdit(2), namaLabel, false, "varchar", "2");
  h.nama->setObjectName("namaTransaksi");
  if (h.nama->lineEdit()) h.nama->lineEdit()->setMaxLength(100);
  h.kode->setNameShownOnce();
  h.nama->setNameShownOnce();
  line->addWidget(h.kode, 1);
  line->addWidget(h.nama, 1);
  col->addWidget(fields);
  return h;
}

void askToSave(Context& ctx, QWidget* form, const char* checkStep,
               const std::function<std::optional<std::string>()>& check, std::function<void()> save) {
  std::optional<std::string> refusal;
  // Two outcomes stop here: guarded returning false means the check itself failed, while a refusal
  // is an answer from the check and is shown. An empty optional lets the save go on to the
  // question.
  if (!guarded(ctx, checkStep, [&] { refusal = check(); })) return;
  if (refusal) {
    ctx.ui().toast(*refusal);
    return;
  }
  QPointer<QWidget> self(form);
  showAlertDialogProses(form, "Yakin Untuk Menyimpan Data ?", [self, save = std::move(save)] {
    // The form is tested once more because it may have closed while the question was open. Nothing
    // follows save(), which is free to close the form.
    if (!self) return;
    popDialog(self);
    save();
  });
}

}  // namespace lumora::app
