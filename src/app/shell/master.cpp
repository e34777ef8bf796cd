/*
 * Shows the master-data entries as a list of tappable rows and opens the screen of the one tapped.
 * LaporanKeuanganList fills rows_ and builds one line per row in the same order, so a line knows
 * its row by index alone. onTap looks the row up again and refuses it while data is missing or
 * work has not started. Each refusal also reads the list again, while an accepted tap hands over
 * to ClickMenu.
 */
#include "app/shell/master.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/shell/halaman_utama.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "common/log.h"

namespace lumora::app {
Master::Master(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("Master");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#Master { background: white; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ColorBarr(ctx, "Data Master"));
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget;
  body->setObjectName("masterList");
  list_ = new QVBoxLayout(body);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(0);
  scroll->setWidget(body);
  col->addWidget(scroll, 1);
  LaporanKeuanganList();
}

void Master::LaporanKeuanganList() {
  clearLayout(list_);
  // Cleared before reading, so after a failure no row is left for an index to reach.
  rows_.clear();
  // Caught here rather than by guarded, because the failure is to be shown in place of the list.
  try {
    rows_ = shell::masterList(ctx_);
  } catch (const std::exception& e) {
    logLine(std::string("master list: ") + errorText(e));
    auto* l = new QLabel("Data Master Gagal Dimuat");
    l->setObjectName("masterError");
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet("color: #c62828; font-weight: bold; padding: 24px;");
    list_->addWidget(l);
    list_->addStretch();
    return;
  }
  list_->addSpacing(20);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const auto& r = rows_[i];
    // Captures the position, not the row; this holds because lines and rows_ are replaced
    // together.
    auto* line = new TapArea([this, i] { onTap(i); });
    line->setObjectName("masterRow_" + entryText(r.entry, "nama"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(14);
    row->addWidget(hostPicture(ctx_, entryText(r.entry, "icon"), 40, 40));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(entryText(r.entry, "nama"));
    title->setObjectName("masterTitle");
    title->setStyleSheet("color: #0f2e48; font-weight: bold;");
    texts->addWidget(title);
    // The warning line appears just for rows that carry a message.
    if (!r.pesan.empty()) {
      auto* warn = new QLabel(QString::fromStdString(r.pesan));
      warn->setObjectName("masterWarning");
      warn->setWordWrap(true);
      warn->setStyleSheet("color: #d32f2f;");
      texts->addWidget(warn);
    }
    row->addLayout(texts, 1);
    row->addWidget(shellIcon("chevron_right", 24, QColor(0x21, 0x96, 0xf3)));
    list_->addWidget(line);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet("color: #e3e8ef;");
    list_->addWidget(divider);
  }
  list_->addStretch();
}

// Judges by the counts of the last reading, which is why a refusal refreshes them: after a
// finished download the next tap sees the new numbers.
void Master::onTap(int index) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  // A copy, so the entry stays valid if the list is read again while its screen is being opened.
  const auto row = rows_[index];
  QPointer<Master> self(this);
  auto readAgain = [self] {
    // Not from inside the tap: the tapped row is among those rebuilt.
    QTimer::singleShot(0, self, [self] {
      if (self) self->LaporanKeuanganList();
    });
  };
  // With 40 rows here and 55 on the server the tap is refused; with 55 and 55 it goes on. This
  // comes before the work check, so missing data is reported first.
  if (row.local < row.server) {
    ctx_.ui().toastWarning(row.pesan);
    readAgain();
    return;
  }
  if (ctx_.akun.status_work == "OFF") {
    ctx_.ui().toast(shell::kStartWorkDulu);
    readAgain();
    return;
  }
  // No closing callback is given, so the list is not read again when the screen closes.
  ClickMenu(ctx_, entryText(row.entry, "status"), row.entry, this, {});
}

}  // namespace lumora::app
