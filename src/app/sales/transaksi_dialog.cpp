/*
 * Asks for a date range and what to do with existing data, then runs the transfer named by the
 * mode for one kind of transaction. The inputs are tied to form slots 11, 12 and 13, and onProses
 * reads the answers back from there rather than from the widgets. After a transfer it queues a
 * reload of the list and closes the dialog.
 */
#include "app/sales/transaksi_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/forms/check_box.h"
#include "app/forms/datetime.h"
#include "common/context.h"
#include "sales/row_values.h"
#include "sales/transaksi_controller.h"

namespace lumora::app {

TarikDataDialog::TarikDataDialog(Context& ctx, const QString& mode, nlohmann::ordered_json isi, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode), isi_(std::move(isi)) {
  setObjectName("tarikDataDialog");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#tarikDataDialog { background: white; border-radius: 10px; }");
  const auto& sz = ctx.setting_size;
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 20, 24, 20);
  col->setSpacing(10);

  auto* title = new QLabel(mode + " Data " + QString::fromStdString(sales::asText(sales::field(isi_, "label"))));
  title->setObjectName("tarikDataTitle");
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setFont(sizedFont(sz.font_besar, true));
  title->setStyleSheet("color: #0f2e48;");
  col->addWidget(title);

  // Each date field a quarter of the screen wide.
  const QScreen* screen = parent ? parent->screen() : nullptr;
  // A screen 1920 wide gives fields of 480, one of 800 gives the minimum of 220, and without a
  // parent the assumed 1200 gives 300.
  const int quarter = std::max(220, (screen ? screen->geometry().width() : 1200) / 4);
  for (const auto& [label, slot, name] : {std::tuple{"Dari Tanggal", "11", "dariTanggal"},
                                          std::tuple{"Sampai Tanggal", "12", "sampaiTanggal"}}) {
    auto* date = new Datetime(ctx, "date", "", slot, label, QDate(2023, 1, 1), std::nullopt);
    date->setObjectName(name);
    date->setFixedWidth(quarter);
    col->addWidget(date);
  }
  // Both choices come in one text, parted by "_!_"; the picked one is read from slot 13.
  auto* choice = new RadioBottomm(ctx, "", "", "Menimpa Data_!_Hapus Data", "13");
  choice->setObjectName("pilihanData");
  // A group without a caption: no heading above the choices.
  if (auto* heading = choice->findChild<QWidget*>("radioTitle")) heading->hide();
  col->addWidget(choice);

  auto* button = new QPushButton(mode);
  button->setObjectName("prosesTarikData");
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(sizedFont(sz.font_sedang, true));
  button->setStyleSheet("QPushButton { background: " + themeColor(ctx).name() +
                        "; color: white; border: none; border-radius: 8px; padding: 10px 24px; }"
                        "QPushButton:focus { border: 2px solid #0f2e48; }");
  connect(button, &QPushButton::clicked, this, &TarikDataDialog::onProses);
  col->addWidget(button);
}

void TarikDataDialog::onProses() {
  const std::string choice = ctx_.formSlots.getSpinnertxt("13");
  const std::string dari = ctx_.formSlots.getDateku("11");
  const std::string sampai = ctx_.formSlots.getDateku("12");
  // A refusal shows its reason and leaves the dialog open, so the entries can be corrected.
  if (auto refused = sales::cekTarikData(choice, dari, sampai)) {
    ctx_.ui().toast(*refused);
    return;
  }
  // The queued reload may run after this dialog is gone, so it captures the context through this
  // local reference and not through the dialog's member.
  Context& ctx = ctx_;
  const sales::TarikRange range{sales::asText(sales::field(isi_, "where")), dari, sampai};
  // The dialog might be closed while the transfer runs; the pointer is then null and popDialog is
  // not called on a destroyed widget.
  QPointer<TarikDataDialog> self(this);
  guarded(ctx, "date-range transfer",
          [&] { sales::setTarikData(ctx, mode_.toStdString(), range, ctx.pos.tabel_kode, choice); });
  // The list starts again from its first page, with its filter controls rebuilt.
  ctx.ui().later(0, [&ctx] { guarded(ctx, "transaction list", [&] { ctx.transaksiProvider().ongetData(ctx); }); });
  if (self) popDialog(self);
}

TarikDataDialog* showTarikDataDialog(Context& ctx, QWidget* context, const QString& mode,
                                     const nlohmann::ordered_json& isi) {
  // Without a dialog host around context, nothing is built and the caller gets null.
  DialogHost* host = dialogHostOf(context);
  if (!host) return nullptr;
  auto* dialog = new TarikDataDialog(ctx, mode, isi, context);
  host->open(dialog, true);
  return dialog;
}

}  // namespace lumora::app
