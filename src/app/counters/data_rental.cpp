/*
 * Joins the calendar widget to the counter's booking holder. A change of period writes the new
 * dates into the holder and has it load; the holder's listener then turns the rows into
 * appointments and hands them to the calendar. A tapped appointment goes the other way, into the
 * booking dialog together with the home page switch. The holder belongs to the counter and must
 * outlive this page, whose destructor still calls it.
 */
#include "app/counters/data_rental.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/counters/counter_frame.h"
#include "app/counters/data_layanan_rental.h"
#include "common/context.h"

namespace lumora::app {
namespace {

// Rich text, one coloured square before each status word. The &nbsp; after a square keeps it on
// the line of its word, and the plain space closing an entry lets the label wrap there.
QString legend() {
  struct Entry {
    const char* word;
    const char* color;
  };
  QString out;
  for (const Entry& e : {Entry{"Sedang Digunakan", "#0f8644"}, Entry{"Belum Digunakan", "#0823f0"},
                         Entry{"Kredit", "#0ac3d3"}, Entry{"Draft", "#8c8c8c"},
                         Entry{"Waktunya Sudah Lewat", "#ff0000"}, Entry{"Deposit", "#d2b103"}})
    out += QString("<span style='color:%1'>&#9632;</span>&nbsp;%2&nbsp;&nbsp; ").arg(e.color, e.word);
  return out;
}

// The button shows no text, so the tip doubles as its accessible name. StrongFocus lets it take
// focus by click as well as by Tab, and the radius of 17 is half of the fixed 34, which makes it
// round.
QToolButton* arrow(Qt::ArrowType type, const QString& tip, const QString& name) {
  auto* b = new QToolButton;
  b->setArrowType(type);
  b->setObjectName(name);
  b->setToolTip(tip);
  b->setAccessibleName(tip);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setFixedSize(34, 34);
  b->setStyleSheet("QToolButton { border: 1px solid #c9d2dc; border-radius: 17px; background: white; }"
                   "QToolButton:focus { border: 2px solid #0f2e48; }");
  clickOnEnter(b);
  return b;
}

}  // namespace

DataRental::DataRental(Context& ctx, counters::ProvideControllerRental& holder, TimelineView view, PageSwitch home,
                       std::vector<SpeedDial::Action> actions, QWidget* parent)
    : QWidget(parent), ctx_(ctx), holder_(holder), home_(std::move(home)) {
  setObjectName("DataRental");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#DataRental { background: white; }");
  const auto& sz = ctx.setting_size;
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* bar = new QWidget;
  bar->setObjectName("rentalNavBar");
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet("#rentalNavBar { background: white; border-bottom: 1px solid #dde3ea; }");
  auto* barCol = new QVBoxLayout(bar);
  barCol->setContentsMargins(12, 8, 12, 6);
  barCol->setSpacing(4);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  auto* prev = arrow(Qt::LeftArrow, "Sebelumnya (Page Up)", "timelineSebelumnya");
  auto* next = arrow(Qt::RightArrow, "Berikutnya (Page Down)", "timelineBerikutnya");
  title_ = new QLabel;
  title_->setObjectName("timelineJudul");
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(sizedFont(std::max(13.0, static_cast<double>(sz.font_besar)), true));
  title_->setStyleSheet("color: #0f2e48;");
  auto* hariIni = new QPushButton("Hari Ini");
  hariIni->setObjectName("timelineHariIni");
  hariIni->setToolTip("Hari Ini (Home)");
  hariIni->setCursor(Qt::PointingHandCursor);
  hariIni->setStyleSheet("QPushButton { border: 1px solid #c9d2dc; border-radius: 6px; padding: 5px 12px;"
                         " background: white; color: #0f2e48; }"
                         "QPushButton:focus { border: 2px solid #0f2e48; }");
  clickOnEnter(hariIni);
  // Indexed by the enum's number: the order here must match TimelineView, and a view added there
  // needs a name here, or the index runs past the end.
  const char* names[] = {"Timeline Harian", "Timeline Mingguan", "Timeline Bulanan"};
  auto* viewName = new QLabel(names[static_cast<int>(view)]);
  viewName->setObjectName("timelineNama");
  viewName->setStyleSheet("color: #5c6b7f;");
  row->addWidget(prev);
  row->addWidget(next);
  row->addWidget(title_, 1);
  row->addWidget(hariIni);
  row->addWidget(viewName);
  barCol->addLayout(row);
  auto* keys = new QLabel(legend());
  keys->setObjectName("timelineLegenda");
  keys->setTextFormat(Qt::RichText);
  keys->setWordWrap(true);
  // One point under the small font but no less than 8: a font_kecil of 12 gives 11, one of 8 stays
  // at 8.
  keys->setFont(sizedFont(std::max(8.0, static_cast<double>(sz.font_kecil) - 1)));
  keys->setStyleSheet("color: #5c6b7f;");
  barCol->addWidget(keys);
  col->addWidget(bar);

  // The first view holds today, or the period this counter showed last (a rebuild keeps it).
  QDate around;
  if (holder_.hasDates) around = QDate(holder_.first.year, holder_.first.month, holder_.first.day);
  else {
    const LocalTime now = ctx_.clock().now();
    around = QDate(now.year, now.month, now.day);
  }
  timeline_ = new RentalTimeline(ctx_, view, around);
  col->addWidget(timeline_, 1);

  // A child of the page but in no layout, so it floats over the calendar and resizeEvent has to
  // place it.
  dial_ = new SpeedDial(themeColor(ctx_), std::move(actions), this);

  connect(prev, &QToolButton::clicked, timeline_, &RentalTimeline::previous);
  connect(next, &QToolButton::clicked, timeline_, &RentalTimeline::next);
  connect(hariIni, &QPushButton::clicked, timeline_, &RentalTimeline::today);
  // The loop deduces a single pair type, so next, previous and today must keep the same signature.
  for (auto [key, fn] : {std::pair{QKeySequence(Qt::Key_PageDown), &RentalTimeline::next},
                         std::pair{QKeySequence(Qt::CTRL | Qt::Key_Right), &RentalTimeline::next},
                         std::pair{QKeySequence(Qt::Key_PageUp), &RentalTimeline::previous},
                         std::pair{QKeySequence(Qt::CTRL | Qt::Key_Left), &RentalTimeline::previous},
                         std::pair{QKeySequence(Qt::Key_Home), &RentalTimeline::today}}) {
    auto* s = new QShortcut(key, this);
    // The keys work only while the focus is on this page or inside it, so Home or Page Down
    // pressed in the other pane is not taken.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, timeline_, fn);
  }
  connect(timeline_, &RentalTimeline::viewChanged, this, &DataRental::viewChanged);
  connect(timeline_, &RentalTimeline::tapped, this, [this](const counters::Appointment& a) { calendarTapped(a); });
  QPointer<DataRental> self(this);
  // Registered before the first load below, so that the load's notification can already reach
  // fill. The weak pointer turns a call after the page's end into nothing.
  listener_ = holder_.addListener([self] {
    if (self) self->fill();
  });
  setFocusProxy(next);
  // The timeline was built before its signals were connected, so the first period is titled and
  // loaded by a direct call.
  viewChanged();
}

DataRental::~DataRental() { holder_.removeListener(listener_); }

// setDataRental is given no dates, so setDates has to come before it. Both ends go in at 00:00:00:
// with first() on 3 March and last() on 9 March, the holder gets midnight of the 3rd and midnight
// of the 9th. The dates stay in the holder, where the constructor of a rebuilt page finds them.
void DataRental::viewChanged() {
  title_->setText(timeline_->title());
  const QDate f = timeline_->first(), l = timeline_->last();
  holder_.setDates(LocalTime{f.year(), f.month(), f.day(), 0, 0, 0}, LocalTime{l.year(), l.month(), l.day(), 0, 0, 0});
  guarded(ctx_, "setDataRental", [&] { holder_.setDataRental(ctx_); });
}

// A row that yields no appointment is skipped, so the calendar can show fewer bars than the holder
// has rows. With no rows, an empty list is still passed on.
void DataRental::fill() {
  std::vector<counters::Appointment> list;
  for (const auto& row : holder_.rows)
    if (auto a = counters::appointmentOf(row)) list.push_back(std::move(*a));
  timeline_->setAppointments(list);
}

// The appointment's tail becomes the status text, and that text decides whether the dialog offers
// "Lihat Data". salinKode keeps its default, so the code has no copy button here.
QWidget* DataRental::calendarTapped(const counters::Appointment& a) {
  DataLayananRentalOptions options;
  options.status = QString::fromStdString(a.tail);
  options.lihatData = home_;
  return DataLayananRental(ctx_, this, a.row, options);
}

void DataRental::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  dial_->place();
}

}  // namespace lumora::app
