/*
 * Lists the downloadable tables with their row counts and lets the user download one by tapping
 * it, or all of them with one button. Each line keeps its own copy of the table's SyncLine and a
 * single-shot timer: check refreshes the counts, then reading arms the timer again through start
 * as long as the table is running. The flag ctx.syncdata.sync_running is shared by the lines and
 * decides whether start launches a download or only watches one. The screen's rebuild replaces the
 * lines, and each new line takes up watching from its constructor.
 */
#include "app/sync/sync_data.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/layouts.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/progress.h"
#include "app/sync/sync_widgets.h"
#include "common/context.h"
#include "common/log.h"

namespace lumora::app {
namespace {

constexpr const char* kGagal = "Gagal, Ketuk Untuk Ulangi";

}  // namespace

SyncDataDetail::SyncDataDetail(Context& ctx, const sync::SyncLine& line, QWidget* parent)
    : QWidget(parent), ctx_(ctx), line_(line) {
  setObjectName("SyncDataDetail_" + QString::fromStdString(line.id));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  view_ = new TableLine(ctx);
  view_->setCursor(Qt::PointingHandCursor);
  col->addWidget(view_);
  connect(view_, &TableLine::clicked, this, &SyncDataDetail::onTap);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SyncDataDetail::check);
  refresh();
  reading();
}

void SyncDataDetail::refresh() {
  // The state is read last in the guarded block, so a read that fails on the way leaves it idle
  // and the line does not show the failed look.
  int64_t local = 0, done = 0;
  auto state = sync::DownloadState::idle;
  guarded(ctx_, "sync line", [&] {
    // Only the total and the status are taken over; name, icon and table stay as the line was
    // built with.
    if (auto now = sync::syncLineOf(ctx_, line_.id)) {
      line_.total_data = now->total_data;
      line_.status_sync = now->status_sync;
    }
    local = sync::localRowCount(ctx_, line_.nama_tabel);
    done = sync::serverRowCount(ctx_, line_.nama_tabel);
    state = sync::downloadState(ctx_, line_.nama_tabel, line_.status_sync);
  });
  // The server's rows held against the server's total: the cart, held and unsent rows are not its.
  const QString count = QString::number(done) + "/" + QString::number(line_.total_data) + " ";
  // With 80 server rows of 120 the count reads "80/120 ". "Selesai" depends on there being at
  // least one local row, not on reaching the total.
  const QString name = QString::fromStdString(line_.nama), icon = QString::fromStdString(line_.icon);
  if (state == sync::DownloadState::failed)
    view_->setLine(name, icon, false, count, kGagal, TableLine::StatusLook::failed);
  else
    view_->setLine(name, icon, state == sync::DownloadState::running, count,
                   local > 0 ? QStringLiteral("Selesai") : QString());
}

// Judges by the status last stored in line_, which refresh brings up to date, while onTap and
// reading ask for the status afresh.
bool SyncDataDetail::failed() const {
  return sync::downloadState(ctx_, line_.nama_tabel, line_.status_sync) == sync::DownloadState::failed;
}

void SyncDataDetail::check() {
  // After a timeout the single-shot timer has already stopped; this covers a direct call, so that
  // watching() is true afterwards only if reading arms it again.
  timer_.stop();
  refresh();
  reading();
}

void SyncDataDetail::onTap() {
  // A failed table is taken up again from its last page; only a running one is waited for.
  bool running = false;
  if (!guarded(ctx_, "sync line tap", [&] {
        running = sync::downloadState(ctx_, line_.nama_tabel, sync::statusSync(ctx_, line_.id)) ==
                  sync::DownloadState::running;
      }))
    return;
  if (running) {
    ctx_.ui().toast("Mohon Tunggu Sedang Download Data");
    return;
  }
  QPointer<SyncDataDetail> self(this);
  showAlertDialogProses(this, QString::fromStdString("Yakin Untuk Sync Data " + line_.nama_tabel + " ?"), [self] {
    if (!self) return;
    popDialog(self);
    if (!guarded(self->ctx_, "sync line tap", [&] {
          // A status above 0 is left as it is, so a table that already has one is not marked
          // pending again.
          if (sync::statusSync(self->ctx_, self->line_.id) <= 0) sync::markPending(self->ctx_, self->line_.id);
        }))
      return;
    self->refresh();
    // Clearing the shared flag makes start launch the download; with the flag still true it would
    // only arm the timer.
    self->ctx_.syncdata.sync_running = false;
    self->start();
  });
}

void SyncDataDetail::start() {
  // Armed ahead of both the early return and the download, so the line is watched whether or not
  // it launches anything itself.
  timer_.start(kWatchMs);
  if (ctx_.syncdata.sync_running) return;
  ctx_.syncdata.sync_running = true;
  // The download outlives the line if the screen closes: nothing of the line is used after it.
  Context& ctx = ctx_;
  const std::string id = line_.id;
  QPointer<SyncDataDetail> self(this);
  guarded(ctx, "table download", [&] { sync::getDownloadData(ctx, id); });
  if (self) self->refresh();
}

void SyncDataDetail::reading() {
  // A failed table is not watched: nothing runs that would change it.
  bool running = false;
  guarded(ctx_, "sync line", [&] {
    running = sync::downloadState(ctx_, line_.nama_tabel, sync::statusSync(ctx_, line_.id)) ==
              sync::DownloadState::running;
  });
  if (running) {
    // Set before the call so that start arms the timer and returns, without launching a second
    // download of a running table.
    ctx_.syncdata.sync_running = true;
    start();
  }
}

SyncData::SyncData(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("SyncData");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#SyncData { background: #f2f4f7; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  const int ikon = static_cast<int>(ctx.setting_size.ikon);
  auto* reload = new BarActionButton(BarActionButton::Icon::reload, "Reload Data", ikon);
  reload->setObjectName("reloadData");
  auto* proses = new BarActionButton(BarActionButton::Icon::proses, "Proses Data", ikon);
  proses->setObjectName("prosesData");
  connect(reload, &QAbstractButton::clicked, this, &SyncData::rebuild);
  connect(proses, &QAbstractButton::clicked, this, &SyncData::onProses);
  col->addWidget(ColorBarrAction(ctx, "Sync Data", {reload, proses}));
  col->addSpacing(6);
  col->addWidget(ScreenList(&list_), 1);
  rebuild();
}

void SyncData::rebuild() {
  lines_.clear();
  clearLayout(list_);
  std::vector<sync::SyncLine> lines;
  try {
    lines = sync::syncDataLines(ctx_);
  } catch (const std::exception& e) {
    logLine(std::string("sync lines not read: ") + errorText(e));
    list_->addWidget(ErrorLoad(nullptr));
    return;
  }
  for (const auto& l : lines) {
    auto* line = new SyncDataDetail(ctx_, l);
    lines_.push_back(line);
    list_->addWidget(line);
  }
  list_->addStretch();
}

void SyncData::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!scrolled_) {
    scrolled_ = true;
    if (auto* area = findChild<QScrollArea*>("screenList")) initialScroll(area);
  }
}

void SyncData::onProses() {
  QPointer<SyncData> self(this);
  Context& ctx = ctx_;
  showAlertDialogProses(this, "Yakin Untuk Sync Data ?", [self, &ctx] {
    if (!self) return;
    popDialog(self);
    // Lines that watch a running table set this flag, so it is cleared before the run over the
    // whole list.
    ctx.syncdata.sync_running = false;
    // The run goes on if the screen closes; only the guarded pointer is used.
    guarded(ctx, "sync run", [&] {
      sync::simpandatasinkornisasi(ctx, [self] {
        if (self) self->rebuild();
      });
    });
    if (self) self->rebuild();
  });
}

}  // namespace lumora::app
