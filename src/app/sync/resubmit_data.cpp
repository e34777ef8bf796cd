/*
 * Shows the changes still waiting to be sent, grouped by operation, with the ones the server
 * refused below them, and lets the user send or discard them. ResubmitData owns the screen: its
 * rebuild drops the list's widgets and reads the queue afresh, at construction, on reload, from
 * the run's callback and after either action. Both actions check ctx.resubmit.run_active first and
 * then ask for confirmation. Their callbacks hold the screen through a QPointer, because it may be
 * closed before the user's answer is handled.
 */
#include "app/sync/resubmit_data.h"

#include <QLabel>
#include <map>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/layouts.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/sync/sync_widgets.h"
#include "common/business.h"
#include "common/context.h"
#include "common/log.h"
#include "sync/resubmit.h"

namespace lumora::app {
namespace {

constexpr const char* kRunning = "Mohon Tunggu Sedang Resubmit Data";

struct Section {
  const char* heading;
  const char* operation;
};
// The order here is the order of the sections on screen. The operation is the key handed to
// sync::resubmitLines, and rebuild looks for "delete" to set hasDeletes_.
const Section kSections[] = {{"Tambah Data", "insert"}, {"Edit Data", "update"}, {"Hapus Data", "delete"}};

// An operation that is not in kSections is shown under its own raw name.
QString headingOf(const std::string& operation) {
  for (const auto& s : kSections)
    if (operation == s.operation) return s.heading;
  return QString::fromStdString(operation);
}

// The plain text format shows characters such as < in a server's reason as they are; left to
// itself, a label could take them for rich text.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color) {
  auto* l = new QLabel(text);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  l->setFont(font);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, color);
  l->setPalette(pal);
  return l;
}

}  // namespace

SetAsideList::SetAsideList(Context& ctx, QWidget* parent) : QWidget(parent) {
  setObjectName("setAsideList");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(6);
  std::vector<sync::SetAside> rows;
  std::map<std::string, std::string> names;  // table -> the name its lines show
  guarded(ctx, "refused changes", [&] {
    // The rows are read before the names, so a failure in the name lookup still leaves the refused
    // changes listed, each under the table name from its own row.
    rows = sync::setAsideChanges(ctx);
    for (const auto& l : sync::resubmitLines(ctx, "insert")) names.emplace(l.nama_tabel, l.nama);
  });
  for (const auto& r : rows) {
    const std::string shown = names.count(r.nama_tabel) ? names[r.nama_tabel] : r.nama_tabel;
    auto* card = new Card(20, Qt::white, false);
    card->setObjectName("setAsideLine");
    card->setPadding({16, 10, 16, 10});
    card->layout()->setSpacing(4);
    card->layout()->addWidget(plainLabel(QString::fromStdString(shown) + " – " + headingOf(r.status),
                                         sizedFont(ctx.setting_size.font_sedang, true), QColor(0x42, 0x42, 0x42)));
    auto* reason = plainLabel(QString::fromStdString(r.ditolak), sizedFont(ctx.setting_size.font_kecil, false),
                              QColor(0xC6, 0x28, 0x28));
    reason->setObjectName("setAsideReason");
    card->layout()->addWidget(reason);
    col->addWidget(card);
    ++count_;
  }
}

ResubmitDataList::ResubmitDataList(Context& ctx, const QString& operation, QWidget* parent)
    : QWidget(parent), operation_(operation) {
  setObjectName("ResubmitDataList_" + operation);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(6);
  std::vector<sync::ResubmitLine> lines;
  // A failed read leaves the section with the error view, no lines and hasQueued() false, so a
  // delete section in that state does not set hasDeletes_.
  try {
    lines = sync::resubmitLines(ctx, operation.toStdString());
  } catch (const std::exception& e) {
    logLine(std::string("resubmit lines not read: ") + errorText(e));
    col->addWidget(ErrorLoad(nullptr));
    return;
  }
  for (const auto& l : lines) {
    auto* line = new TableLine(ctx);
    // With jumlah 3 the line shows "3 " without a status, and the loading picture while a run is
    // active; with 0 it shows "0 " and "Tidak Ada".
    const bool queued = l.jumlah > 0;
    hasQueued_ = hasQueued_ || queued;
    line->setLine(QString::fromStdString(l.nama), QString::fromStdString(l.icon), ctx.resubmit.run_active && queued,
               QString::number(l.jumlah) + " ", queued ? QString() : QStringLiteral("Tidak Ada"));
    line->setProperty("table", QString::fromStdString(l.nama_tabel));
    lines_.push_back(line);
    col->addWidget(line);
  }
}

ResubmitData::ResubmitData(Context& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), tabelKode_(QString::fromStdString(setTabelKode(ctx.akun.kode_jenis_usaha))) {
  setObjectName("ResubmitData");
  // A QWidget subclass does not paint its style sheet background by itself; this attribute makes
  // it do so.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#ResubmitData { background: #f2f4f7; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  const int ikon = static_cast<int>(ctx.setting_size.ikon);
  auto* hapus = new BarActionButton(BarActionButton::Icon::hapus, "Hapus Data", ikon);
  hapus->setObjectName("hapusData");
  auto* reload = new BarActionButton(BarActionButton::Icon::reload, "Reload Data", ikon);
  reload->setObjectName("reloadData");
  auto* proses = new BarActionButton(BarActionButton::Icon::proses, "Proses Data", ikon);
  proses->setObjectName("prosesData");
  connect(hapus, &QAbstractButton::clicked, this, &ResubmitData::onHapus);
  connect(reload, &QAbstractButton::clicked, this, &ResubmitData::rebuild);
  connect(proses, &QAbstractButton::clicked, this, &ResubmitData::onProses);
  col->addWidget(ColorBarrAction(ctx, "Resubmit Data", {hapus, reload, proses}));
  col->addSpacing(6);
  auto* area = ScreenList(&list_);
  col->addWidget(area, 1);
  rebuild();
}

void ResubmitData::rebuild() {
  // The pointers are dropped before clearLayout takes the widgets away, so section() and
  // setAside() cannot hand out old ones.
  sections_.clear();
  setAside_ = nullptr;
  clearLayout(list_);
  hasDeletes_ = false;
  for (const auto& s : kSections) {
    list_->addWidget(SectionHeading(s.heading, window()));
    auto* section = new ResubmitDataList(ctx_, s.operation);
    if (std::string(s.operation) == "delete" && section->hasQueued()) hasDeletes_ = true;
    sections_.push_back(section);
    list_->addWidget(section);
  }
  setAside_ = new SetAsideList(ctx_);
  if (setAside_->count() > 0) {
    list_->addWidget(SectionHeading("Ditolak Server", window()));
    list_->addWidget(setAside_);
  } else {
    // The list was made without a parent and was not added to the layout, so nothing else would
    // delete it.
    delete setAside_;
    setAside_ = nullptr;
  }
  list_->addStretch();
}

ResubmitDataList* ResubmitData::section(const QString& operation) const {
  for (auto* s : sections_)
    if (s->operation() == operation) return s;
  return nullptr;
}

void ResubmitData::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!scrolled_) {
    // Only the first show scrolls, so coming back to the screen keeps the user's position.
    scrolled_ = true;
    if (auto* area = findChild<QScrollArea*>("screenList")) initialScroll(area);
  }
}

void ResubmitData::onProses() {
  // A second run is turned away here before the question is asked; run.started below covers a run
  // that began while the question was open.
  if (ctx_.resubmit.run_active) {
    ctx_.ui().toast(kRunning);
    return;
  }
  QPointer<ResubmitData> self(this);
  // ctx is captured on its own because the run still needs it when self has already become null.
  Context& ctx = ctx_;
  showAlertDialogProses(this, "Yakin Untuk Resubmit Data ?", [self, &ctx] {
    if (!self) return;
    popDialog(self);
    // The run may outlive the screen (the user may leave it): only the guarded pointer is used.
    guarded(ctx, "resubmit run", [&] {
      auto run = sync::simpandataresubmit(ctx, [self] {
        if (self) self->rebuild();
      });
      if (!run.started) ctx.ui().toast(kRunning);
    });
    if (self) self->rebuild();
  });
}

void ResubmitData::onHapus() {
  if (ctx_.resubmit.run_active) {
    ctx_.ui().toast(kRunning);
    return;
  }
  QPointer<ResubmitData> self(this);
  Context& ctx = ctx_;
  showAlertDialogProses(this, "Yakin Untuk Menghapus Data ?", [self, &ctx] {
    if (!self) return;
    popDialog(self);
    guarded(ctx, "resubmit discard", [&] {
      if (!sync::hapusDataResubmit(ctx)) ctx.ui().toast(kRunning);
    });
    self->rebuild();
  });
}

}  // namespace lumora::app
