/*
 * Holds the pieces that report filter screens are put together from, and the guarded read behind
 * their buttons. dateFilterBody starts a column with the date fields and dateFilterFoot closes the
 * same column with the buttons, so a screen can add its own fields in between. The date fields and
 * readReportTable share no pointers: they meet in date slots "1" and "2" of the context.
 */
#include "app/reports/report_parts.h"

#include <QScrollArea>
#include <QDate>
#include <QVBoxLayout>

#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/forms/datetime.h"
#include "app/forms/spinner.h"
#include "common/context.h"
#include "reports/report_table.h"

namespace lumora::app {
// list is an output and must not be null; it is written before the function returns. The style
// sheet names the body, so the transparent background does not spread to the widgets inside it.
QScrollArea* reportScroll(const QString& name, QVBoxLayout** list) {
  auto* scroll = new QScrollArea;
  // No stop of its own in the Tab order: the rows inside take the focus and are scrolled to.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setObjectName(name);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea, #%1Body { background: transparent; }").arg(name));
  auto* body = new QWidget;
  body->setObjectName(name + "Body");
  *list = new QVBoxLayout(body);
  (*list)->setContentsMargins(0, 0, 0, 0);
  (*list)->setSpacing(0);
  // Given to the scroll area only after its layout is in place, as Qt asks for setWidget. The
  // scroll area owns the body from here on.
  scroll->setWidget(body);
  return scroll;
}

// The slot's text is read once, here, so any reset of the slots has to happen before the screen is
// built.
QWidget* reportDropDown(Context& ctx, const QString& slot, const QString& options, const QString& judul,
                               const char* name) {
  auto* d = new SpinnerStandar(ctx, optionChoices(options),
                               QString::fromStdString(ctx.formSlots.getSpinnertxt(slot.toStdString())), slot, judul);
  d->setObjectName(name);
  return d;
}

// Adds no stretch at the end, which leaves the column open for further fields above what
// dateFilterFoot appends.
QScrollArea* dateFilterBody(Context& ctx, const QString& name, int side, QVBoxLayout** list) {
  QScrollArea* scroll = reportScroll(name, list);
  (*list)->setContentsMargins(side, 0, side, 0);
  (*list)->setSpacing(8);
  (*list)->addSpacing(20);
  const QDate first(2024, 1, 1);
  auto* mulai = new Datetime(ctx, "date", "", "1", "* Tanggal Mulai", first, std::nullopt);
  mulai->setObjectName("tanggalMulai");
  (*list)->addWidget(mulai);
  auto* akhir = new Datetime(ctx, "date", "", "2", "* Tanggal Berakhir", first, std::nullopt);
  akhir->setObjectName("tanggalBerakhir");
  (*list)->addWidget(akhir);
  return scroll;
}

// Has to be the last call on the column: its closing stretch takes the spare height, and anything
// added later would sit below it.
void dateFilterFoot(Context& ctx, QWidget* screen, QVBoxLayout* list, std::function<void()> lihat,
                    std::function<void()> cetak) {
  list->addSpacing(20);
  QWidget* lihatButton = Button(ctx, screen, "edit", "Lihat Data", std::move(lihat));
  lihatButton->setObjectName("lihatData");
  list->addWidget(lihatButton);
  list->addSpacing(20);
  list->addWidget(reportDropDown(ctx, "6", reports::kOpsiUkuran, "Ukuran", "ukuran"));
  QWidget* cetakButton = Button(ctx, screen, "", "Cetak Data", std::move(cetak));
  cetakButton->setObjectName("cetakData");
  list->addWidget(cetakButton);
  list->addSpacing(50);
  list->addStretch(1);
}

std::optional<reports::ReportTable> readReportTable(Context& ctx, QWidget* screen, const char* where,
                                                    const std::function<reports::ReportTable()>& read,
                                                    const std::string& refusal) {
  const auto& form = ctx.formSlots;
  // A refusal from the caller goes first, and the date range is then not looked at, so at most one
  // warning shows.
  const std::string refused = refusal.empty() ? reports::rangeRefusal(form.getDateku("1"), form.getDateku("2")) : refusal;
  if (!refused.empty()) {
    ctx.ui().toastWarning(refused);
    return std::nullopt;
  }
  // The wait dialog opens only after the checks have passed, so the early return has no dialog to
  // close.
  showLoaderDialog(screen);
  std::optional<reports::ReportTable> table;
  // guarded keeps a failed read from leaving the function, so popDialog below still runs. The
  // table then stays empty, and the caller gets the same nullopt as for a refusal.
  guarded(ctx, where, [&] { table = read(); });
  popDialog(screen);
  return table;
}

// ColorBarr3 is built only to copy its style and is then deleted. The real bar uses that style
// with a back button added, and carries the same object name so that a lookup by name still finds
// it.
TitleBar* reportTitleBar(const Context& ctx, const QString& title, QWidget* screen) {
  TitleBar* plain = ColorBarr3(ctx, title);
  TitleBar::Style style = plain->style();
  delete plain;
  style.button = TitleBar::Button::back;
  auto* bar = new TitleBar(ctx, title, style);
  bar->setObjectName("ColorBarr3");
  QWidget* back = bar->findChild<QWidget*>("backButton");
  // Hidden to begin with; backWhenPushed is given the arrow and the screen to decide when it
  // shows.
  if (back) back->setVisible(false);
  backWhenPushed(screen, back);
  return bar;
}

}  // namespace lumora::app
