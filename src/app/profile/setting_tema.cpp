/*
 * Shows the colour themes with a live preview and keeps a choice pending until it is saved. The
 * constructor lays out the bar, the preview and the floating button, and a zero timer then fetches
 * the themes. A menu action calls choose, which copies the entry's two colours into color1_ and
 * color2_ and redraws; the stored setting is touched after the question in setSimpanData is
 * confirmed. The preview, the mock bar and the floating button take their look from these two
 * colours, so redraw has to follow a change of them.
 */
#include "app/profile/setting_tema.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/profile/settings_widgets.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "common/hex_color.h"

namespace lumora::app {
namespace {

// fromRgba keeps the alpha byte of the parsed value, which the plain QColor constructor from a
// QRgb would drop.
QColor colorOf(const std::string& text) { return QColor::fromRgba(colorFromAppearanceText(text)); }

// The left-to-right gradient of the two preview colours.
class PreviewGround : public QWidget {
 public:
  // No parent is passed on: adding the widget to the screen's column makes it a child of its
  // owner, so the plain pointer is not left behind by a deleted screen.
  explicit PreviewGround(const TemaAplikasi* owner) : owner_(owner) { setObjectName("temaPreview"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().topRight());
    // Both colours are read anew at each paint, so a change needs no setter here, just an
    // update().
    g.setColorAt(0, owner_->previewColor1());
    g.setColorAt(1, owner_->previewColor2());
    p.fillRect(rect(), g);
  }

 private:
  const TemaAplikasi* owner_;
};

// A swatch of a theme's two colours for its menu entry.
QIcon swatch(const profile::ThemeEntry& e) {
  QPixmap pm(28, 28);
  // A new pixmap holds undefined pixels; clearing it keeps the corners outside the rounded square
  // transparent in the menu.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 28, 0);
  g.setColorAt(0, colorOf(e.color));
  g.setColorAt(1, colorOf(e.color_background));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(2, 2, 24, 24), 6, 6);
  return QIcon(pm);
}

}  // namespace

TemaAplikasi::TemaAplikasi(Context& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), color1_(themeColor(ctx)), color2_(themeBackgroundColor(ctx)) {
  auto* col = settingsColumn(this, "TemaAplikasi");
  col->addWidget(appBarWithSave(ctx, "TEMA APLIKASI", "simpanData", &simpan_));
  connect(simpan_, &QAbstractButton::clicked, this, &TemaAplikasi::setSimpanData);
  auto* save = new QShortcut(QKeySequence::Save, this);
  // Ctrl+S fires while the focus is on this screen or one of its children, not from elsewhere in
  // the window.
  save->setContext(Qt::WidgetWithChildrenShortcut);
  connect(save, &QShortcut::activated, this, &TemaAplikasi::setSimpanData);

  preview_ = new PreviewGround(this);
  col->addWidget(preview_);
  auto* mock = new QLabel("HEADER MENU");
  mock->setObjectName("temaHeaderMenu");
  mock->setFont(sizedFont(ctx.setting_size.font_besar, true));
  mock->setContentsMargins(20, 0, 20, 0);
  mock->setFixedHeight(static_cast<int>(2 * ctx.setting_size.tinggi_bar + 10));
  mockBar_ = mock;
  col->addWidget(mock);
  col->addStretch();

  // The floating button: a square card in preview colour 1 with a palette.
  auto* pilih = new QPushButton(this);
  // The button stays out of the column; resizeEvent places it by hand over the bottom right
  // corner.
  pilih->setObjectName("pilihTema");
  pilih->setToolTip("Pilih Tema Warna");
  pilih->setCursor(Qt::PointingHandCursor);
  pilih->setFixedSize(60, 60);
  auto* inner = new QHBoxLayout(pilih);
  inner->setContentsMargins(0, 0, 0, 0);
  auto* icon = shellIcon("palette", 30, Qt::white);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  inner->addWidget(icon, 0, Qt::AlignCenter);
  pilih_ = pilih;
  QPointer<TemaAplikasi> self(this);
  connect(pilih, &QPushButton::clicked, this, [self] {
    if (!self) return;
    QMenu* menu = self->getDataMenu();
    // The menu opens upwards: with a size hint 200 high its top lies 204 pixels above the
    // button's, which leaves a gap of 4.
    menu->popup(self->pilih_->mapToGlobal(QPoint(0, -menu->sizeHint().height() - 4)));
  });
  redraw();
  // The fetch waits for the event loop, so whoever builds the screen can connect to themesLoaded
  // before it is emitted.
  QTimer::singleShot(0, this, [self] {
    if (self) self->getDataThema();
  });
}

void TemaAplikasi::getDataThema() {
  guarded(ctx_, "getDataThema", [&] { themes_ = profile::getDataThema(ctx_); });
  // Set without looking at guarded's result: it tells that the attempt is over, and a listener of
  // themesLoaded must cope with an empty list.
  loaded_ = true;
  redraw();
  emit themesLoaded();
}

QMenu* TemaAplikasi::getDataMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName("temaMenu");
  // Each opening builds a new menu, so a closed one has to delete itself or they would pile up
  // under the screen.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const auto& e : themes_) {
    QAction* a = menu->addAction(swatch(e), QString::fromStdString(e.value));
    const QString key = QString::fromStdString(e.key);
    a->setData(key);
    connect(a, &QAction::triggered, this, [this, key] { choose(key); });
  }
  return menu;
}

void TemaAplikasi::choose(const QString& key) {
  const auto theme = profile::themeOf(themes_, key.toStdString());
  // A key not in the list leaves the choice and the preview as they were.
  if (!theme) return;
  chosen_ = key.toStdString();
  color1_ = colorOf(theme->color);
  color2_ = colorOf(theme->color_background);
  redraw();
}

void TemaAplikasi::redraw() {
  // name() writes #rrggbb without alpha, so the bar and the button are opaque even where the
  // gradient is not.
  mockBar_->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(color1_.name()));
  pilih_->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 10px; }"
                                       "QPushButton:focus { border: 3px solid #2196f3; }")
                            .arg(color1_.name()));
  preview_->update();
}

void TemaAplikasi::setSimpanData() {
  yakinSimpan(this, [this] {
    // Stays false when the save fails, and the window then keeps its running look.
    bool saved = false;
    guarded(ctx_, "setSimpanData", [&] { saved = profile::setSimpanData(ctx_, themes_, chosen_); });
    if (saved) applyAppearance(ctx_, this);
  });
}

void TemaAplikasi::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A screen 810 high gives the preview 300.
  preview_->setFixedHeight(static_cast<int>(height() / 2.7));
  pilih_->move(width() - pilih_->width() - 24, height() - pilih_->height() - 24);
  pilih_->raise();
}

}  // namespace lumora::app
