/*
 * Builds the shared parts of the settings screens and passes a changed appearance on to the
 * window. A screen starts with settingsColumn, which installs its layout, and fills it with a bar
 * and often a settingsScroll body of settingRow entries. The style sheets select by object name,
 * so the names handed in must be unique enough and usable as identifiers in a style sheet. After a
 * successful save the screens call applyAppearance.
 */
#include "app/profile/settings_widgets.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/shell/shell_support.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "common/shared_sizes.h"

namespace lumora::app {

QVBoxLayout* settingsColumn(QWidget* screen, const QString& name) {
  screen->setObjectName(name);
  // A plain QWidget subclass does not paint a style sheet background unless this attribute is set.
  screen->setAttribute(Qt::WA_StyledBackground);
  // The name selector keeps the white to the screen itself; a bare rule would spread to its
  // children.
  screen->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(name));
  auto* col = new QVBoxLayout(screen);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  return col;
}

void yakinSimpan(QWidget* screen, std::function<void()> save) {
  QPointer<QWidget> self(screen);
  showAlertDialogProses(screen, "Yakin Untuk Menyimpan Data ?", [self, save] {
    // The answer arrives later, when the screen may be gone; save may use the screen freely
    // because it is not run then.
    if (!self) return;
    // The question goes first, so that popDialog closes it and not something save has opened.
    popDialog(self);
    save();
  });
}

QScrollArea* settingsScroll(QWidget* body) {
  auto* scroll = new QScrollArea;
  // No stop of its own in the Tab order: the rows inside take the focus and are scrolled to.
  scroll->setFocusPolicy(Qt::NoFocus);
  // The body follows the width of the view, so long descriptions wrap instead of scrolling
  // sideways.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The second selector reaches through the viewport to the body, which would otherwise show the
  // palette's ground.
  scroll->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }");
  scroll->setWidget(body);
  return scroll;
}

QWidget* settingRow(const Context& ctx, const QString& name, const QString& icon, const QString& title,
                    const QString& isi, std::function<void()> onTap, double titleSize, double isiSize,
                    bool highlighted) {
  auto* row = new TapArea(std::move(onTap));
  row->setObjectName(name);
  // StrongFocus lets Tab and a click both reach the row, and the :focus border below shows where
  // it is.
  row->setFocusPolicy(Qt::StrongFocus);
  row->setCursor(Qt::PointingHandCursor);
  row->setAttribute(Qt::WA_StyledBackground);
  const QString ground = highlighted ? themeColor(ctx).name() : QStringLiteral("transparent");
  const QColor ink = highlighted ? QColor(Qt::white) : QColor(0x21, 0x21, 0x21);
  row->setStyleSheet(QStringLiteral("#%1 { background: %2; border-bottom: 1px solid #e0e0e0; }"
                                    "#%1:focus { border: 2px solid #2196f3; }")
                         .arg(name, ground));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(16, 10, 12, 10);
  h->setSpacing(14);
  h->addWidget(shellIcon(icon, 26, highlighted ? QColor(Qt::white) : themeColor(ctx)));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* t = new QLabel(title);
  t->setObjectName("settingRowTitle");
  // Plain text keeps a title with angle brackets from being read as markup.
  t->setTextFormat(Qt::PlainText);
  t->setFont(sizedFont(titleSize, true));
  t->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink.name()));
  auto* d = new QLabel(isi);
  d->setObjectName("settingRowIsi");
  d->setTextFormat(Qt::PlainText);
  d->setWordWrap(true);
  d->setFont(sizedFont(isiSize));
  d->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                       .arg(highlighted ? QStringLiteral("#f5f5f5") : QStringLiteral("#616161")));
  texts->addWidget(t);
  if (!isi.isEmpty()) texts->addWidget(d);
  else delete d;
  h->addLayout(texts, 1);
  h->addWidget(shellIcon("chevron_right", 24, highlighted ? QColor(Qt::white) : QColor(0x21, 0x96, 0xf3)));
  // The labels must let the mouse through to the row, which handles the tap. The loop has to come
  // after addLayout: until then the two text labels are not children of the row and would be
  // missed.
  for (auto* l : row->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return row;
}

QWidget* appBarWithSave(const Context& ctx, const QString& title, const QString& saveName, QAbstractButton** save) {
  TitleBar::Style style;
  style.padding = {20, 10, 12, 0};
  style.fontSize = ctx.setting_size.font_besar;
  auto* bar = new TitleBar(ctx, title, style);
  bar->setObjectName("settingsAppBar");
  const QColor ground = themeColor(ctx);
  auto* box = new QWidget;
  box->setObjectName("barWithSave");
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(bar, 1);
  auto* button = new QPushButton;
  button->setObjectName(saveName);
  button->setToolTip("Simpan Data");
  button->setCursor(Qt::PointingHandCursor);
  // The button copies the bar's height as it is now, so the bar must be built first.
  button->setFixedSize(56, bar->height());
  button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-bottom-right-radius: 0; }"
                                       "QPushButton:hover { background: %2; }"
                                       "QPushButton:focus { border: 2px solid white; }")
                            .arg(ground.name(), ground.lighter(112).name()));
  auto* inner = new QHBoxLayout(button);
  inner->setContentsMargins(0, 0, 0, 0);
  auto* icon = shellIcon("save", 26, Qt::white);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  inner->addWidget(icon, 0, Qt::AlignCenter);
  row->addWidget(button);
  // A caller with no use for the button may pass null.
  if (save) *save = button;
  return box;
}

void applyAppearance(Context& ctx, QWidget* anyWidget) {
  MyApp* app = MyApp::of(anyWidget);
  // A widget that belongs to no MyApp leaves everything unchanged.
  if (!app) return;
  // The sizes are worked out first, from the stored text size and the window's present extent,
  // because the font and the style sheet are then made from the same ctx.
  lumora::setSize(ctx.setting_size, ctx.setting.ukuran_tulisan, app->width(), app->height());
  app->setFont(appFont(ctx));
  app->setStyleSheet(appStyleSheet(ctx));
}

}  // namespace lumora::app
