// The charts module: the dashboard's monthly bars through QtCharts, loaded the first time the
// dashboard is opened.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>

#include "app/common/modules.h"

extern "C" Q_DECL_EXPORT QWidget* lumora_month_chart(const lumora::app::MonthBars& bars, QWidget* parent) {
  auto* in = new QBarSet("Pemasukan");
  in->setColor(QColor::fromRgba(0xFF088EFF));
  auto* out = new QBarSet("Pengeluaran");
  out->setColor(Qt::red);
  double top = 0;
  // The names set the number of months: value(i) gives 0 where an amount list is shorter, so both
  // sets stay as long as the axis.
  for (qsizetype i = 0; i < bars.names.size(); ++i) {
    *in << bars.pemasukan.value(i);
    *out << bars.pengeluaran.value(i);
    top = std::max({top, bars.pemasukan.value(i), bars.pengeluaran.value(i)});
  }
  auto* series = new QBarSeries;
  series->append(in);
  series->append(out);
  auto* chart = new QChart;
  chart->addSeries(series);
  chart->legend()->hide();
  chart->setBackgroundRoundness(16);
  chart->setMargins(QMargins(8, 8, 8, 8));
  auto* x = new QBarCategoryAxis;
  // The axis has room for "Sep", not for "September": the tooltip names the month in full.
  QStringList shortNames;
  for (const QString& name : bars.names) shortNames << name.left(3);
  // The axis skips a label it already has, so the cut names must differ: "Juni" and "Juli" still
  // do.
  x->append(shortNames);
  chart->addAxis(x, Qt::AlignBottom);
  // An axis can be attached only once the chart holds both it and the series.
  series->attachAxis(x);
  auto* y = new QValueAxis;
  // A bar above axisTop stretches the axis: with axisTop 100 and a highest bar of 250 it runs to
  // 250, with 80 it stays at 100.
  y->setRange(0, std::max(bars.axisTop, top));
  y->setTickCount(5);
  y->setLabelFormat("%.0f");
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  auto* view = new QChartView(chart, parent);
  // names and money are copied, as a click comes long after bars may be gone.
  for (QBarSet* set : {in, out})
    QObject::connect(set, &QBarSet::clicked, view, [set, names = bars.names, money = bars.money](int index) {
      if (index < 0 || index >= names.size()) return;
      QToolTip::showText(QCursor::pos(), names[index] + "\n" + set->label() + ": " + money(set->at(index)));
    });
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}
