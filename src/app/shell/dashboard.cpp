/*
 * Builds the dashboard page in two steps, so that it appears before its figures are read. build()
 * lays out the balances, the filters and three loading indicators, then queues load(), which
 * replaces each indicator with a grid, a chart or an error text. The filter fields and the loaders
 * share the form slots in the context, so reload() only has to clear the page and build it again.
 * The generation counter ties a queued load to the build that asked for it.
 */
#include "app/shell/dashboard.h"

#include <QDate>
#include <QGraphicsOpacityEffect>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/common/buttons.h"
#include "app/forms/datetime.h"
#include "app/forms/spinner.h"
#include "app/common/fitted_label.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/modules.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "common/log.h"
#include "common/money.h"
#include "sales/transaksi_tables.h"

namespace lumora::app {
namespace {

QLabel* whiteText(const QString& text, double size, bool bold, const QString& name) {
  QLabel* l = textLabel(text, size, bold, Qt::white, name);
  l->setWordWrap(true);
  return l;
}

// A tile's figure on one line, smaller where the tile is narrow, never cut.
QLabel* whiteFigure(const QString& text, double size, const QString& name) {
  auto* l = new FittedLabel(text);
  l->setObjectName(name);
  l->setFont(sizedFont(size, true));
  l->setStyleSheet("color: white; background: transparent;");
  l->setSizes(l->font().pixelSize(), 10);
  return l;
}

// Keeps a tile 1.8 times as wide as it is high.
class RatioBox : public QWidget {
 public:
  // ratio is width over height. The figure tiles use 1.8 and the balance cards 2.0, so a higher
  // value makes a flatter box.
  explicit RatioBox(double ratio) : ratio_(ratio) {
    // Columns share the width equally whatever their texts (a long title wraps instead).
    QSizePolicy p(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(140);
    p.setHeightForWidth(true);
    setSizePolicy(p);
  }
  // This override is needed because QWidget takes its own answer from the layout once there is
  // one, and each of these boxes gets a layout.
  bool hasHeightForWidth() const override { return true; }
  // At ratio 1.8 a column 270 wide gives a tile 150 high.
  int heightForWidth(int w) const override { return qRound(w / ratio_); }
  QSize sizeHint() const override { return {216, qRound(216 / ratio_)}; }

 private:
  double ratio_;
};

QWidget* loading(const QString& name) {
  auto* box = new QWidget;
  box->setObjectName(name);
  auto* l = new QVBoxLayout(box);
  l->addWidget(new CircularProgress, 0, Qt::AlignCenter);
  box->setMinimumHeight(80);
  return box;
}

QLabel* failure(const QString& text) {
  auto* l = new QLabel(text);
  l->setObjectName("dashboardError");
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  l->setStyleSheet("color: #c62828; font-weight: bold; padding: 16px;");
  return l;
}

// A DashboardError carries a text meant for the user and is shown as it is. For other exceptions
// the user gets a general sentence, and the details go only to the log.
QString failureText(const std::exception& e) {
  if (dynamic_cast<const shell::DashboardError*>(&e)) return QString::fromStdString(e.what());
  return "Data Dashboard Gagal Dimuat";
}

}  // namespace

QWidget* setDataBar(const Context& ctx, int number, const QString& judul, const QString& total, const QString& icon) {
  auto* box = new RatioBox(1.8);
  box->setObjectName("dashboardTile");
  // The two texts are also kept as properties, so they can be read from the tile itself without
  // searching its labels.
  box->setProperty("judul", judul);
  box->setProperty("total", total);
  auto* outer = new QVBoxLayout(box);
  outer->setContentsMargins(1, 1, 1, 1);
  auto* card = new FigureCard(number, 30);
  card->setObjectName("tileCard");
  outer->addWidget(card);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(18, 10, 10, 10);
  auto* texts = new QVBoxLayout;
  texts->addStretch();
  texts->addWidget(whiteText(judul, std::max(11.0, ctx.setting_size.font_kecil), false, "tileTitle"));
  texts->addWidget(whiteFigure(total, std::max(14.0, ctx.setting_size.font_judul), "tileValue"));
  texts->addStretch();
  row->addLayout(texts, 1);
  auto* picture = hostPicture(ctx, icon, 44, 44);
  auto* faded = new QGraphicsOpacityEffect(picture);
  // Only the picture is faded. The effect belongs to the picture once it is set, so it needs no
  // deletion here.
  faded->setOpacity(0.6);
  picture->setGraphicsEffect(faded);
  row->addWidget(picture, 0, Qt::AlignVCenter);
  return box;
}

QWidget* setDataBar1(const Context& ctx, const QString& judul, const QString& total, int number) {
  auto* box = new RatioBox(2.0);
  box->setObjectName("balanceCard");
  box->setMinimumHeight(110);
  auto* outer = new QVBoxLayout(box);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* card = new FigureCard(number, 30);
  outer->addWidget(card);
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(24, 12, 24, 12);
  col->addStretch();
  col->addWidget(whiteText(judul, std::max(12.0, ctx.setting_size.font_sedang), false, "balanceTitle"));
  col->addWidget(whiteFigure(total, std::max(18.0, ctx.setting_size.font_besar), "balanceValue"));
  col->addStretch();
  return box;
}

Dashboard::Dashboard(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("Dashboard");
  // This has to come before build(), which reads the filter slots and years_. If something here
  // fails, the page is still built, with whatever was set up by then. Without a table code there
  // are no tables to index, so that step is skipped.
  guarded(ctx, "Dashboard", [&] {
    shell::initDashboardFilters(ctx);
    years_ = QString::fromStdString(shell::yearOptions(ctx));
    if (!ctx.pos.tabel_kode.empty()) shell::createDashboardIndexes(ctx.db(), ctx.pos.tabel_kode);
  });
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ColorBarr3(ctx, "Dashboard"));
  auto* scroll = new QScrollArea;
  scroll->setObjectName("dashboardScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet("QScrollArea, #dashboardBody { background: transparent; }");
  auto* bodyWidget = new QWidget;
  bodyWidget->setObjectName("dashboardBody");
  body_ = new QVBoxLayout(bodyWidget);
  body_->setContentsMargins(16, 12, 16, 16);
  body_->setSpacing(12);
  scroll->setWidget(bodyWidget);
  col->addWidget(scroll, 1);
  build();
}

void Dashboard::build() {
  // Balances.
  auto* balances = new QHBoxLayout;
  balances->setSpacing(12);
  // A balance that is not a whole number is shown as 0 instead of stopping the page.
  balances->addWidget(setDataBar1(ctx_, "Saldo Pendapatan ",
                                  "Rp." + QString::fromStdString(currencyFormatter(
                                              static_cast<double>(sales::parseInt64(ctx_.akun.saldo).value_or(0)))),
                                  1));
  balances->addWidget(setDataBar1(ctx_, "Saldo Point ",
                                  QString::fromStdString(currencyFormatter(
                                      static_cast<double>(sales::parseInt64(ctx_.akun.point).value_or(0)))) +
                                      " Point",
                                  4));
  body_->addLayout(balances);

  figuresSlot_ = loading("figuresLoading");
  body_->addWidget(figuresSlot_);

  // Period filter: the two dates, then the payment kind and the button, so a narrow pane keeps every
  // date whole and the tiles inside it.
  auto* filter = new QGridLayout;
  filter->setHorizontalSpacing(12);
  filter->setVerticalSpacing(4);
  const QDate first(2024, 1, 1);
  int column = 0;
  // Slots 1 and 2 hold the dates and slot 3 the payment kind of the totals. Slots 4 and 5 below
  // hold the year and payment kind of the chart. A slot number used twice would make two filters
  // overwrite each other.
  for (const auto& [slot, label] : {std::pair{"1", "Dari Tanggal"}, std::pair{"2", "Sampai Tanggal"}}) {
    auto* date = new Datetime(ctx_, "date", "", slot, label, first, std::nullopt);
    date->showAsDayMonthYear();  // as the totals and the rest of the app write dates
    filter->addWidget(date, 0, column++);
  }
  filter->addWidget(dropDown("3", shell::kOpsiPembayaran, "Status Pembayaran"), 1, 0);
  // Both buttons run the same reload(), so either one refreshes all the sections and not just the
  // one beneath it.
  QWidget* lihat1 = Button(ctx_, this, "edit", "Lihat Data", [this] { reload(); });
  lihat1->setObjectName("lihatData1");
  lihat1->layout()->setContentsMargins(0, 18, 0, 0);
  filter->addWidget(lihat1, 1, 1);
  body_->addLayout(filter);

  totalsSlot_ = loading("totalsLoading");
  body_->addWidget(totalsSlot_);

  // Chart filter.
  auto* chartFilter = new QHBoxLayout;
  chartFilter->setSpacing(12);
  chartFilter->addWidget(dropDown("4", years_, "Tahun"), 1);
  chartFilter->addWidget(dropDown("5", shell::kOpsiPembayaran, "Status Pembayaran"), 1);
  QWidget* lihat2 = Button(ctx_, this, "edit", "Lihat Data", [this] { reload(); });
  lihat2->setObjectName("lihatData2");
  lihat2->layout()->setContentsMargins(0, 18, 0, 0);
  chartFilter->addWidget(lihat2);
  body_->addLayout(chartFilter);

  chartSlot_ = loading("chartLoading");
  body_->addWidget(chartSlot_);
  body_->addStretch();

  // The loaders run once the page is on screen, so the indicators show meanwhile.
  const int generation = ++generation_;
  QPointer<Dashboard> self(this);
  QTimer::singleShot(0, this, [self, generation] {
    // If reload() runs again before this timer fires, the counter has moved on, say from 2 to 3.
    // The older call then does nothing, and the sections are loaded once for the newest build.
    if (self && self->generation_ == generation) self->load();
  });
}

// The starting choice is read back from the slot, which is how a selection survives the rebuild in
// reload(). The slot number also forms the widget's name.
QWidget* Dashboard::dropDown(const QString& slot, const QString& options, const QString& title) {
  auto* d = new SpinnerStandar(ctx_, optionChoices(options),
                               QString::fromStdString(ctx_.formSlots.getSpinnertxt(slot.toStdString())), slot, title);
  d->setObjectName("dropDown" + slot);
  // The filter rows share the width with the dates and buttons: on a 1024-wide screen the choices
  // may narrow below their hint (the placeholder's length), so the third column of tiles stays whole.
  if (auto* combo = d->findChild<QComboBox*>()) combo->setMinimumWidth(90);
  return d;
}

void Dashboard::reload() {
  clearLayout(body_);
  // These widgets go away with the cleared layout, so the pointers are reset before anyone can ask
  // for them. They stay null until load() has filled the section again.
  figures_ = totals_ = nullptr;
  chart_ = nullptr;
  build();
}

QWidget* Dashboard::grid(const std::vector<shell::DashboardTile>& tiles, const QString& name) {
  auto* box = new QWidget;
  box->setObjectName(name);
  auto* g = new QGridLayout(box);
  g->setContentsMargins(1, 1, 1, 1);
  g->setSpacing(6);
  for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
    const auto& t = tiles[i];
    // Grounds run from 1 to 9 and then start again, so the tenth tile has ground 1 like the first.
    // Tiles fill rows of three: index 4 goes to row 1, column 1, with ground 5.
    g->addWidget(setDataBar(ctx_, i % 9 + 1, QString::fromStdString(t.judul), QString::fromStdString(t.total),
                            QString::fromStdString(t.icon)),
                 i / 3, i % 3);
  }
  for (int c = 0; c < 3; ++c) g->setColumnStretch(c, 1);
  return box;
}

double wholeAxisStep(double raw) {
  // Written as a negation so that NaN is caught along with zero and negative values, none of which
  // may reach log10 below.
  if (!(raw > 1)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // For raw 275000 the power is 100000. The candidates 100000, 200000 and 250000 are too small, so
  // the step is 500000. For raw 2.2 the candidate 2.5 is large enough but not whole, so the step
  // is 5.
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * power >= raw && std::floor(m * power) == m * power) return m * power;
  // The list already ends with ten times the power, so this is reached only if floating-point
  // rounding makes that last test fail.
  return 10 * power;
}

void Dashboard::load() {
  // slot is a reference to the member, so after the swap the member points at the new content
  // instead of the indicator that is about to be deleted.
  auto place = [this](QWidget*& slot, QWidget* content) {
    body_->replaceWidget(slot, content);
    slot->deleteLater();
    slot = content;
  };
  // Each section has its own try block, so a failure in one still lets the others load. After a
  // failure the error label takes the place of the indicator, and the matching pointer, here
  // figures_, stays null.
  try {
    figures_ = grid(shell::getdataDashboard(ctx_), "figuresGrid");
    place(figuresSlot_, figures_);
  } catch (const std::exception& e) {
    logLine(std::string("dashboard figures: ") + errorText(e));
    place(figuresSlot_, failure(failureText(e)));
  }
  try {
    totals_ = grid(shell::getdataDashboardTotal(ctx_), "totalsGrid");
    place(totalsSlot_, totals_);
  } catch (const std::exception& e) {
    logLine(std::string("dashboard totals: ") + errorText(e));
    place(totalsSlot_, failure(failureText(e)));
  }
  try {
    auto months = shell::getDashboardBarr(ctx_);
    MonthBars bars;
    double top = 0;
    for (const auto& m : months) {
      bars.names << QString::fromStdString(m.bulan);
      bars.pemasukan << m.total_pemasukan;
      bars.pengeluaran << m.total_pengeluaran;
      top = std::max({top, m.total_pemasukan, m.total_pengeluaran});
    }
    // Four whole steps of 1, 2, 2.5 or 5 times a power of ten above the largest month.
    bars.axisTop = wholeAxisStep(top * 1.1 / 4) * 4;
    bars.money = [](double amount) { return QString::fromStdString(currencyFormatter(amount)); };
    // The chart library is loaded with the first dashboard, not at start.
    chart_ = modules::monthChart(bars);
    chart_->setObjectName("dashboardChart");
    chart_->setMinimumHeight(320);
    chart_->setProperty("monthNames", bars.names);
    place(chartSlot_, chart_);
  } catch (const std::exception& e) {
    logLine(std::string("dashboard chart: ") + errorText(e));
    place(chartSlot_, failure(failureText(e)));
  }
}

}  // namespace lumora::app
