/*
 * Shows the contacts page with a progress indicator first, then reads the contacts one turn of the
 * event loop later and draws a tile for each. The constructor queues getDataSetting, which keeps
 * the entries, empties list_ of the indicator and fills the same layout with tiles and dividers. A
 * tap hands its entry to open, which picks the call, chat, map or web helper by the entry's
 * action.
 */
#include "app/profile/kontak.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/progress.h"
#include "app/profile/profile_widgets.h"
#include "app/router/set_action.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {

Kontak::Kontak(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("Kontak");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#Kontak { background: white; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* barHolder = new QWidget;
  barHolder->setObjectName("kontakBar");
  auto* barBox = new QVBoxLayout(barHolder);
  barBox->setContentsMargins(0, 0, 0, 0);
  barBox->addWidget(ColorBarr3(ctx, "KONTAK"));
  col->addWidget(barHolder);
  auto* scroll = new QScrollArea;
  scroll->setObjectName("kontakList");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet("QScrollArea, #kontakRows { background: white; }");
  auto* body = new QWidget;
  body->setObjectName("kontakRows");
  list_ = new QVBoxLayout(body);
  list_->setContentsMargins(0, 8, 0, 8);
  list_->setSpacing(0);
  auto* waiting = new CircularProgress;
  waiting->setObjectName("kontakLoading");
  list_->addWidget(waiting);
  list_->addStretch();
  scroll->setWidget(body);
  col->addWidget(scroll, 1);
  QPointer<Kontak> self(this);
  // Read once the page shows, so its progress indicator turns meanwhile.
  QTimer::singleShot(0, this, [self] {
    if (self) self->getDataSetting();
  });
}

// The result goes into a local vector and is moved into the member only after self is checked,
// since the page may be gone by the time the read returns. A read that brings nothing still sets
// loaded_ and leaves the list without rows.
void Kontak::getDataSetting() {
  QPointer<Kontak> self(this);
  std::vector<profile::KontakEntry> entries;
  guarded(ctx_, "getDataSetting", [&] { entries = profile::getDataSetting(ctx_); });
  if (!self) return;
  entries_ = std::move(entries);
  loaded_ = true;
  removeAll(list_);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const auto& e = entries_[i];
    auto* picture = hostPicture(ctx_, QString::fromStdString(e.icon), 41, 41);
    // Tiles are named from 0, so the third entry is kontakRow_2. The lambda holds its own copy of
    // e, so a tap does not depend on entries_ staying as it was.
    list_->addWidget(chevronTile(QString("kontakRow_%1").arg(i), picture, QString::fromStdString(e.title),
                                 QString::fromStdString(e.isi), ctx_.setting_size.font_sedang,
                                 ctx_.setting_size.font_kecil, [e] { open(e); }));
    list_->addWidget(divider());
  }
  list_->addStretch();
}

void Kontak::open(const profile::KontakEntry& entry) {
  // What cannot be opened stays closed without a word.
  const QString link = QString::fromStdString(entry.link);
  switch (profile::kontakAction(entry.action)) {
    case profile::KontakAction::call:
      openCall(link);
      break;
    case profile::KontakAction::chat:
      openWa(link);
      break;
    case profile::KontakAction::map:
      openMap(link);
      break;
    case profile::KontakAction::web:
      openUrl(link);
      break;
  }
}

}  // namespace lumora::app
