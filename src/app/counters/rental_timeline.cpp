/*
 * Draws bookings as bars on a time axis inside a horizontally scrolling area. The view and a date
 * fix the period first_ to last_, and xOf maps a moment in it to a canvas x; bars, grid and the
 * "now" line share that scale. showAround changes the period, empties the canvas and emits
 * viewChanged, after which the holder is expected to hand in rows through setAppointments. That
 * call sorts them and builds the bars, and layoutItems stacks them in lanes and sizes the canvas.
 * The canvas paints only the background; the bars are child widgets on top.
 */
#include "app/counters/rental_timeline.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "app/common/theme.h"
#include "app/counters/counter_frame.h"
#include "common/context.h"

namespace lumora::app {
namespace {

constexpr int kHeader = 46;   // the day and hour labels
constexpr int kLaneTop = kHeader + 10;
constexpr int kLane = 44;     // one lane of bars
constexpr int kLaneGap = 6;
constexpr int kBottomRoom = 90;  // the speed dial stands over the lowest part
// Narrowest bar in pixels, so that a very short booking can still be seen and clicked.
constexpr int kMinBar = 18;

const QLocale& indonesian() {
  static const QLocale id("id_ID");
  return id;
}

// Minutes from midnight of first to t, negative for a moment before it. With first on 28 April, 30
// April 12:00 gives 2 * 1440 + 720 = 3600.
int minutesOf(QDate first, const LocalTime& t) {
  const QDate d(t.year, t.month, t.day);
  return static_cast<int>(first.daysTo(d)) * 24 * 60 + t.hour * 60 + t.minute;
}

QString twoDigits(int n) { return QString("%1").arg(n, 2, 10, QChar('0')); }

}  // namespace

TimelineView timelineViewOf(const std::string& name) {
  if (name == "Timeline Harian") return TimelineView::day;
  if (name == "Timeline Bulanan") return TimelineView::month;
  return TimelineView::week;
}

// Both ends are inclusive. For Wednesday 1 May 2024 the week goes back 3 % 7 = 3 days to Sunday 28
// April and ends on Saturday 4 May; a Sunday goes back 7 % 7 = 0 days and starts its own week.
std::pair<QDate, QDate> visibleDays(TimelineView view, QDate around) {
  switch (view) {
    case TimelineView::day:
      return {around, around};
    case TimelineView::week: {
      // Qt numbers Monday 1 to Sunday 7: Sunday starts the week.
      const QDate sunday = around.addDays(-(around.dayOfWeek() % 7));
      return {sunday, sunday.addDays(6)};
    }
    case TimelineView::month:
      break;
  }
  const QDate first(around.year(), around.month(), 1);
  return {first, first.addDays(first.daysInMonth() - 1)};
}

QString periodTitle(TimelineView view, QDate first, QDate last) {
  const QLocale& id = indonesian();
  const auto month = [&](QDate d) { return id.standaloneMonthName(d.month()); };
  switch (view) {
    case TimelineView::day:
      return id.dayName(first.dayOfWeek()) + ", " + twoDigits(first.day()) + " " + month(first) + " " +
             QString::number(first.year());
    case TimelineView::week: {
      // The start names its month and year only where they differ from the end's: a week across
      // New Year reads "29 Desember 2024 - 04 Januari 2025".
      QString from = twoDigits(first.day());
      if (first.month() != last.month()) from += " " + month(first);
      if (first.year() != last.year()) from += " " + QString::number(first.year());
      return from + " - " + twoDigits(last.day()) + " " + month(last) + " " + QString::number(last.year());
    }
    case TimelineView::month:
      break;
  }
  return month(first) + " " + QString::number(first.year());
}

// ---- one bar -------------------------------------------------------------------------------------

AppointmentItem::AppointmentItem(const counters::Appointment& a, QWidget* parent) : QAbstractButton(parent), a_(a) {
  setObjectName("appointment_" + QString::fromStdString(a.row.kode));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);  // lighter under the mouse
  setCursor(Qt::PointingHandCursor);
  setToolTip(QString::fromStdString(a.subject));
  setAccessibleName(QString::fromStdString(a.subject));
  clickOnEnter(this);
}

void AppointmentItem::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side, so the antialiased outline falls within the widget and is not
  // cut off.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(r, 5, 5);
  QColor fill = color();
  if (underMouse()) fill = fill.lighter(112);
  p.fillPath(path, fill);
  if (hasFocus()) {
    p.setPen(QPen(QColor(0x0f, 0x2e, 0x48), 2.5));
    p.drawPath(path);
  }
  // Too narrow for readable text; the tooltip still gives the subject.
  if (width() < 30) return;
  p.setPen(Qt::white);
  const QRect text = rect().adjusted(8, 3, -6, -3);
  QFont bold = font();
  bold.setBold(true);
  // pointSizeF() is -1 for a font sized in pixels; the lower bound then yields 8.
  bold.setPointSizeF(std::max(8.0, font().pointSizeF() - 0.5));
  QFont plain = bold;
  plain.setBold(false);
  const QFontMetrics fb(bold), fp(plain);
  const QString top = QString::fromStdString(a_.row.nama + " - " + a_.tail);
  const QString bottom = QString::fromStdString(a_.subject);
  p.setFont(bold);
  p.drawText(QRect(text.left(), text.top(), text.width(), text.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
             fb.elidedText(top, Qt::ElideRight, text.width()));
  p.setFont(plain);
  p.drawText(QRect(text.left(), text.top() + text.height() / 2, text.width(), text.height() / 2),
             Qt::AlignLeft | Qt::AlignVCenter, fp.elidedText(bottom, Qt::ElideRight, text.width()));
}

// ---- the canvas ----------------------------------------------------------------------------------

class TimelineCanvas : public QWidget {
 public:
  explicit TimelineCanvas(RentalTimeline& t) : t_(t) {
    setObjectName("timelineCanvas");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#timelineCanvas { background: white; }");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QLocale& id = indonesian();
    const int days = t_.days();
    const double dayWidth = static_cast<double>(width()) / days;
    const QColor grid(0xdd, 0xe3, 0xea), faint(0xee, 0xf1, 0xf5), ink(0x0f, 0x2e, 0x48), grey(0x5c, 0x6b, 0x7f);
    // Read anew at each paint, so the tinted column and the red line show the time of the latest
    // repaint.
    const LocalTime now = t_.ctx_.clock().now();
    const QDate today(now.year, now.month, now.day);
    QFont small = font();
    small.setPointSizeF(std::max(7.5, font().pointSizeF() - 1.5));
    QFont bold = font();
    bold.setBold(true);
    // Today's column tinted.
    if (today >= t_.first_ && today <= t_.last_) {
      const double x = dayWidth * static_cast<double>(t_.first_.daysTo(today));
      p.fillRect(QRectF(x, 0, dayWidth, height()), QColor(0xe8, 0xf1, 0xfd));
    }
    p.fillRect(QRectF(0, 0, width(), kHeader), QColor(0xf6, 0xf8, 0xfa));
    if (t_.view_ == TimelineView::day) {
      const double hour = width() / 24.0;
      for (int h = 0; h < 24; ++h) {
        const double x = h * hour;
        // Hour lines are faint over the lanes and stronger in the header; midnight is strong all
        // the way down.
        p.setPen(h == 0 ? grid : faint);
        p.drawLine(QPointF(x, kHeader), QPointF(x, height()));
        p.setPen(grid);
        p.drawLine(QPointF(x, 0), QPointF(x, kHeader));
        p.setPen(ink);
        p.setFont(bold);
        p.drawText(QRectF(x + 6, 0, hour - 8, kHeader), Qt::AlignLeft | Qt::AlignVCenter, twoDigits(h) + ":00");
      }
    } else {
      for (int d = 0; d < days; ++d) {
        const QDate day = t_.first_.addDays(d);
        const double x = d * dayWidth;
        p.setPen(grid);
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
        const bool isToday = day == today;
        p.setPen(isToday ? QColor(0x15, 0x65, 0xc0) : ink);
        p.setFont(bold);
        if (t_.view_ == TimelineView::week) {
          p.drawText(QRectF(x + 8, 2, dayWidth - 10, kHeader / 2.0), Qt::AlignLeft | Qt::AlignVCenter,
                     id.dayName(day.dayOfWeek()) + ", " + twoDigits(day.day()) + "/" + twoDigits(day.month()));
          p.setFont(small);
          p.setPen(grey);
          // Labels need the grey pen and lines the faint one, so the pen is set back at the end of
          // each turn. In a day 150 wide the marks fall at 37.5, 75 and 112.5.
          for (int h : {6, 12, 18}) {
            const double hx = x + dayWidth * h / 24.0;
            p.drawText(QRectF(hx - 14, kHeader / 2.0, 28, kHeader / 2.0), Qt::AlignCenter, twoDigits(h));
            p.setPen(faint);
            p.drawLine(QPointF(hx, kHeader), QPointF(hx, height()));
            p.setPen(grey);
          }
        } else {
          p.drawText(QRectF(x, 2, dayWidth, kHeader / 2.0), Qt::AlignCenter, QString::number(day.day()));
          p.setFont(small);
          p.setPen(isToday ? QColor(0x15, 0x65, 0xc0) : grey);
          p.drawText(QRectF(x, kHeader / 2.0, dayWidth, kHeader / 2.0 - 2), Qt::AlignCenter,
                     id.dayName(day.dayOfWeek(), QLocale::ShortFormat));
        }
      }
    }
    p.setPen(grid);
    p.drawLine(QPointF(0, kHeader), QPointF(width(), kHeader));
    // Now, as a red line across the lanes.
    if (today >= t_.first_ && today <= t_.last_) {
      // xOf clamps to the period, so without the test above a "now" outside it would be drawn at
      // the canvas edge.
      const double x = t_.xOf(now);
      p.setPen(QPen(QColor(0xe5, 0x39, 0x35), 2));
      p.drawLine(QPointF(x, kHeader - 6), QPointF(x, height()));
    }
    if (t_.items_.empty()) {
      p.setPen(grey);
      p.setFont(bold);
      // Centred in at most one viewport width, because the middle of a wider canvas could lie
      // outside the window.
      p.drawText(QRectF(0, kLaneTop, std::min<double>(width(), t_.viewport()->width()), 80), Qt::AlignCenter,
                 "Belum Ada Layanan Rental Pada Tanggal Ini");
    }
  }

 private:
  // The timeline owns the canvas as its scroll widget, so the reference holds as long as the
  // canvas does.
  RentalTimeline& t_;
};

// ---- the timeline --------------------------------------------------------------------------------

RentalTimeline::RentalTimeline(Context& ctx, TimelineView view, QDate around, QWidget* parent)
    : QScrollArea(parent), ctx_(ctx), view_(view) {
  setObjectName("rentalTimeline");
  setFrameShape(QFrame::NoFrame);
  // layoutItems sizes the canvas itself; a resizable widget would have its size set by the scroll
  // area.
  setWidgetResizable(false);
  setFocusPolicy(Qt::NoFocus);
  canvas_ = new TimelineCanvas(*this);
  setWidget(canvas_);
  QPalette ground = viewport()->palette();
  ground.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(ground);
  viewport()->setAutoFillBackground(true);
  // Sets the period without a signal, as nothing can be connected during construction; the first
  // viewChanged comes with the first showAround.
  const auto [f, l] = visibleDays(view_, around);
  first_ = f;
  last_ = l;
}

// The period changes first, since the layout measures from first_. The old bars go before the
// signal, so the rows a holder sets in answer to viewChanged are not wiped again.
void RentalTimeline::showAround(QDate day) {
  const auto [f, l] = visibleDays(view_, day);
  first_ = f;
  last_ = l;
  setAppointments({});
  horizontalScrollBar()->setValue(0);
  keepNowInView();
  emit viewChanged(first_, last_);
}

void RentalTimeline::keepNowInView() {
  // A period that holds today opens on the present moment when it is wider than the window.
  const LocalTime now = ctx_.clock().now();
  const QDate today(now.year, now.month, now.day);
  if (today < first_ || today > last_) return;
  // Nothing moves while "now" is at least 20 pixels inside the window; otherwise it is put a third
  // of the way in. With a canvas of 1344 and a window of 900, 18:00 is at x 1008, beyond 880, so
  // 1008 - 300 = 708 is asked for and the scroll bar limits it to 1344 - 900 = 444.
  const int x = static_cast<int>(xOf(now)), room = viewport()->width();
  QScrollBar* bar = horizontalScrollBar();
  if (room <= 0 || (x >= bar->value() + 20 && x <= bar->value() + room - 20)) return;
  bar->setValue(std::max(0, x - room / 3));
}

// Stepping from the period's edge suits every view: the day after 31 January lies in February,
// whatever the month's length.
void RentalTimeline::next() { showAround(last_.addDays(1)); }
void RentalTimeline::previous() { showAround(first_.addDays(-1)); }
void RentalTimeline::today() {
  const LocalTime now = ctx_.clock().now();
  showAround(QDate(now.year, now.month, now.day));
}

// At least the window's width, but never less than 56 pixels an hour, 150 a day in the week or 34
// a day in the month: 1344, 1050, and 1020 for 30 days.
int RentalTimeline::canvasWidth() const {
  const int room = viewport()->width();
  switch (view_) {
    case TimelineView::day:
      return std::max(room, 24 * 56);
    case TimelineView::week:
      return std::max(room, 7 * 150);
    case TimelineView::month:
      break;
  }
  return std::max(room, days() * 34);
}

// Moments outside the period are clamped, so a booking begun earlier starts at x 0. In a week 1050
// wide, Tuesday 12:00 is minute 3600 of 10080, hence x 375. The result depends on the canvas's
// current width.
double RentalTimeline::xOf(const LocalTime& t) const {
  const double total = days() * 24.0 * 60.0;
  const double m = std::clamp(static_cast<double>(minutesOf(first_, t)), 0.0, total);
  return m / total * canvas_->width();
}

void RentalTimeline::setAppointments(const std::vector<counters::Appointment>& appointments) {
  for (auto* item : items_) {
    // Hidden at once but deleted later, since this may run from the click of one of these very
    // bars.
    item->hide();
    item->deleteLater();
  }
  items_.clear();
  std::vector<const counters::Appointment*> sorted;
  for (const auto& a : appointments) sorted.push_back(&a);
  // layoutItems relies on this order of start; the stable sort keeps bookings with the same start
  // in the order given.
  std::stable_sort(sorted.begin(), sorted.end(), [this](const auto* a, const auto* b) {
    return minutesOf(first_, a->start) < minutesOf(first_, b->start);
  });
  QWidget* prev = nullptr;
  for (const auto* a : sorted) {
    auto* item = new AppointmentItem(*a, canvas_);
    connect(item, &QAbstractButton::clicked, this, [this, item] { emit tapped(item->appointment()); });
    // Tab then walks the bars in order of time.
    if (prev) QWidget::setTabOrder(prev, item);
    prev = item;
    items_.push_back(item);
  }
  layoutItems();
  // Children added to a parent already on screen stay hidden until shown; doing it after the
  // layout avoids a flash at the wrong place.
  for (auto* item : items_) item->show();
  canvas_->update();
}

void RentalTimeline::layoutItems() {
  const int w = canvasWidth();
  // The width must be set before the first xOf call, which scales by it; the height follows once
  // the lanes are counted.
  canvas_->resize(w, canvas_->height());
  // Each bar in the first lane free at its start (the bars are in order of start).
  std::vector<double> laneEnds;
  lanes_.assign(items_.size(), 0);
  std::vector<std::pair<double, double>> spans;
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto& a = items_[i]->appointment();
    const double x0 = xOf(a.start);
    double x1 = std::max(xOf(a.end), x0 + kMinBar);
    if (x1 > w) x1 = w;
    // A bar cut off at the right edge grows leftwards to keep its minimum. With w 1050 and a start
    // at 1045, x1 becomes 1050 and from becomes 1032.
    const double from = std::min(x0, x1 - kMinBar);
    size_t lane = 0;
    while (lane < laneEnds.size() && laneEnds[lane] > from + 0.5) ++lane;
    if (lane == laneEnds.size()) laneEnds.push_back(0);
    // Two pixels of room are kept behind each bar. After one ending at 200 the lane holds 202: a
    // bar from 200 goes to another lane, one from 202 fits.
    laneEnds[lane] = x1 + 2;
    lanes_[i] = static_cast<int>(lane);
    spans.emplace_back(from, x1);
  }
  laneCount_ = static_cast<int>(laneEnds.size());
  // Filling the height left under a horizontal scroll bar, so no vertical one shows without need.
  const int under = w > viewport()->width() ? horizontalScrollBar()->sizeHint().height() : 0;
  // Fills the window or grows with the lanes: three need 56 + 3 * 50 + 90 = 296 pixels.
  const int h = std::max(viewport()->height() - under, kLaneTop + laneCount_ * (kLane + kLaneGap) + kBottomRoom);
  canvas_->resize(w, h);
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto [x0, x1] = spans[i];
    // One pixel is left free on either side: a span from 100 to 200 becomes x 101, width 98.
    items_[i]->setGeometry(static_cast<int>(x0) + 1, kLaneTop + lanes_[i] * (kLane + kLaneGap),
                           std::max(kMinBar, static_cast<int>(x1 - x0) - 2), kLane);
  }
}

void RentalTimeline::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // Follows the base class's handling and precedes the scrolling, because the scroll bar's range
  // depends on the new canvas width.
  layoutItems();
  keepNowInView();
}

}  // namespace lumora::app
