/*
 * Builds the profile tab and opens the pages reached from it. The constructor makes the lasting
 * parts, a header and a scroll area, and setProfile replaces the header and refills body_ with the
 * logo, name, shortcuts and tiles. Taps that open a page go through push, which hands it to the
 * navigator with a callback to setProfile, so the tab is drawn anew after the page closes. Tap
 * handlers hold a QPointer to the tab and do nothing once it is gone.
 */
#include "app/profile/profile_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/account/logout.h"
#include "app/common/cards.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/profile/profil.h"
#include "app/profile/profile_widgets.h"
#include "app/profile/pushed_page.h"
#include "app/profile/setting.h"
#include "app/router/set_action.h"
#include "app/shell/bio_metric.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {
namespace {

constexpr const char* kComingSoon = "Comming Soon";  // spelt so

}  // namespace

Profile::Profile(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("Profile");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  header_ = ColorBarrhideback(ctx, "Profile");
  col->addWidget(header_);
  auto* scroll = new QScrollArea;
  scroll->setObjectName("profileScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet("QScrollArea, #profileBody { background: transparent; }");
  auto* body = new QWidget;
  body->setObjectName("profileBody");
  body_ = new QVBoxLayout(body);
  body_->setContentsMargins(20, 0, 20, 20);
  body_->setSpacing(8);
  scroll->setWidget(body);
  col->addWidget(scroll, 1);
  // Needs header_ and body_ in place, because it swaps the one and empties the other.
  setProfile();
}

void Profile::push(QWidget* screen) {
  // A null page is ignored, so the result of setAction can be passed on without a test at the
  // caller.
  if (!screen) return;
  QPointer<Profile> self(this);
  // The callback may come long after this call returns, so it tests self instead of relying on the
  // tab still being there.
  Navigate(this, screen, [self] {
    if (self) self->setProfile();
  });
  showAsPage(ctx_, screen);
  screen->setFocus();
}

void Profile::setProfile() {
  // Deletes the old avatar, card and tiles at once, so no pointer to a widget of the body may be
  // kept across a call; the class stores none.
  removeAll(body_);
  // A theme saved meanwhile shows in the header too.
  auto* header = ColorBarrhideback(ctx_, "Profile");
  // Replacing in place keeps the header above the scroll area, where adding the new one to the
  // layout would put it at the bottom. The old header leaves the layout first and is then deleted.
  layout()->replaceWidget(header_, header);
  delete header_;
  header_ = header;

  body_->addWidget(Margin(70));
  auto* avatar = new FillPicture(FillPicture::Shape::circle, QColor(0xe3, 0xe8, 0xef));
  avatar->setObjectName("profileAvatar");
  avatar->setFixedSize(82, 82);
  // With true the drawn user picture fills the circle while the logo loads and also when loading
  // fails.
  avatar->showLogo(ctx_, ctx_.akun.icon_toko, true);
  body_->addWidget(avatar, 0, Qt::AlignHCenter);
  auto* name = new QLabel(QString::fromStdString(ctx_.akun.nama_jenis_usaha));
  name->setObjectName("profileShop");
  name->setTextFormat(Qt::PlainText);
  name->setAlignment(Qt::AlignCenter);
  // A fiftieth of the window height, but at least 12: a window 900 high gives 18, one 500 high
  // would give 10 and gets 12.
  name->setFont(sizedFont(std::max(12.0, (window() ? window()->height() : 768) / 50.0), true));
  body_->addWidget(name);

  // The four shortcuts.
  auto* card = new Card(16, Qt::white, true);
  card->setObjectName("profileShortcuts");
  card->setFixedHeight(100);
  auto* row = new QHBoxLayout;
  // The unchecked cast relies on Card using a QVBoxLayout.
  static_cast<QVBoxLayout*>(card->layout())->addLayout(row);
  QPointer<Profile> self(this);
  struct Shortcut {
    QString name, label, icon;
    std::function<void()> tap;
  };
  // An empty nama_agen labels the third shortcut "Daftar Agen", any other value "Agen"; the choice
  // is made again at each rebuild.
  const Shortcut shortcuts[] = {
      {"shortcutReward", "Reward", "list", [] {}},
      {"shortcutProfil", "Profil", "contact_page",
       [self] {
         if (!self) return;
         // The page is made only when the callback reports open as true. self is tested again
         // there, as the tab may be gone by the time the answer comes.
         setActionMenu(self->ctx_, self, "Profil", [self](bool open) {
           if (self && open) self->push(new Profil(self->ctx_));
         });
       }},
      {"shortcutAgen", ctx_.akun.nama_agen.empty() ? "Daftar Agen" : "Agen", "person",
       [self] {
         if (self) self->ctx_.ui().toast(kComingSoon);
       }},
      {"shortcutSaldo", "Isi Saldo", "account_balance_wallet",
       [self] {
         if (self) self->ctx_.ui().toast(kComingSoon);
       }},
  };
  for (const auto& s : shortcuts) {
    auto* b = new QPushButton;
    b->setObjectName(s.name);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(true);  // Enter presses it, as Space does
    b->setFlat(true);
    b->setStyleSheet("QPushButton { border: none; background: transparent; border-radius: 10px; }"
                     "QPushButton:focus { background: #e8eef6; }");
    auto* v = new QVBoxLayout(b);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    v->addWidget(shellIcon(s.icon, 21, themeColor(ctx_)), 0, Qt::AlignHCenter);
    auto* l = new QLabel(s.label);
    l->setObjectName("shortcutLabel");
    l->setAlignment(Qt::AlignCenter);
    l->setFont(sizedFont(ctx_.setting_size.font_kecil, true));
    v->addWidget(l);
    // Each dimension takes the larger value: a content hint of 104 x 64 gives a minimum of 104 x
    // 70.
    b->setMinimumSize(QSize(90, 70).expandedTo(v->sizeHint()));  // a push button does not size to its layout
    // tap is copied into the handler because the shortcuts array ends with this function, long
    // before a click.
    connect(b, &QPushButton::clicked, this, [this, tap = s.tap] { guardedTap(ctx_, "profile shortcut", tap); });
    // One stretch before each button and one after the last share the spare width equally: four
    // buttons, five equal gaps.
    row->addStretch();
    row->addWidget(b);
  }
  row->addStretch();
  body_->addWidget(card);
  body_->addWidget(Margin(10));

  struct Tile {
    QString name, title, subtitle, icon;
    std::function<void()> tap;
  };
  const Tile tiles[] = {
      {"profile_Setting", "Setting", "Pengaturan Aplikasi", "settings",
       [self] {
         // Pages are created at the tap, not with the tile, so they read the settings as they are
         // at that moment.
         if (self) self->push(new Setting(self->ctx_));
       }},
      {"profile_Bantuan", "Bantuan", "Pertanyaan dan Jawaban", "quiz",
       [self] {
         // The router's way: the search starts as the page opens, so it never opens empty.
         if (self) self->push(setAction(self->ctx_, "bantuan", nlohmann::ordered_json(""), {}, self));
       }},
      {"profile_Logout", "Logout", "Keluar dan Ganti Akun", "logout",
       [self] {
         if (self) Logout(self->ctx_, self, "");
       }},
  };
  auto* list = new QWidget;
  list->setObjectName("profileTiles");
  auto* lcol = new QVBoxLayout(list);
  lcol->setContentsMargins(0, 0, 0, 0);
  lcol->setSpacing(0);
  for (const auto& t : tiles) {
    // As with the shortcuts, the handler keeps its own copy of tap, since tiles is a local array.
    lcol->addWidget(chevronTile(t.name, shellIcon(t.icon, 41, themeColor(ctx_)), t.title, t.subtitle,
                                ctx_.setting_size.font_sedang, ctx_.setting_size.font_kecil,
                                [this, tap = t.tap] { guardedTap(ctx_, "profile tile", tap); }));
    lcol->addWidget(divider());
  }
  body_->addWidget(list);
  // Takes up the spare height, so the tiles stay together at the top in a tall window.
  body_->addStretch();
}

}  // namespace lumora::app
