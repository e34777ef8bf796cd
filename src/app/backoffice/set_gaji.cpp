/*
 * Draws one payroll year as a column of rows that can be tapped, between a header with the year
 * menu and a bar with the total. The constructor builds the fixed frame once; setDataGaji then
 * empties and refills the list from view_, and runs again after a year is chosen or an entry
 * dialog closes. Each row knows only its index into view_.rows, so rows_ and view_ have to be
 * replaced together. onAddData turns that index into a period record, builds the form named by
 * params_ and shows it in a card on the dialog host.
 */
#include "app/backoffice/set_gaji.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "app/common/layouts.h"
#include "app/backoffice/backoffice_widgets.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/forms/icons.h"
#include "app/router/set_action.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

QString qs(const std::string& s) { return QString::fromStdString(s); }

QLabel* label(const QString& text, double size, bool bold, const QString& color, const QString& name) {
  return textLabel(text, size, bold, QColor(color), name);
}

}  // namespace

SetGaji::SetGaji(Context& ctx, Json params, QWidget* parent)
    : QWidget(parent), ctx_(ctx), params_(std::move(params)), year_(ctx.clock().now().year) {
  setObjectName("setGaji");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#setGaji { background: #f2f4f7; }");
  const auto& sz = ctx.setting_size;
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  // The header: the entry's label, the status the view lists when it may list others, the year menu.
  auto* header = new FormHeaderArea(themeColor(ctx));
  header->setObjectName("setGajiHeader");
  auto* h = new QHBoxLayout(header);
  h->setContentsMargins(20, 12, 14, 16);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(label(qs(sales::asText(sales::field(params_, "label"))), sz.font_besar, true, "white", "setGajiTitle"));
  // The page line appears only when there is more than one entry to tell apart: a menu of one
  // entry adds nothing, while ["A", "B"] gives "Halaman A".
  const Json& menu = sales::field(params_, "menu");
  if (menu.is_array() && menu.size() > 1)
    titles->addWidget(label("Halaman " + qs(sales::asText(menu[0])), sz.font_kecil, false, "white", "setGajiHalaman"));
  h->addLayout(titles, 1);
  yearButton_ = new QToolButton;
  yearButton_->setObjectName("pilihTahun");
  yearButton_->setToolTip("Pilih Tahun");
  yearButton_->setAccessibleName("Pilih Tahun");
  yearButton_->setIcon(formIcon(FormIcon::calendar, Qt::white, 26));
  yearButton_->setIconSize(QSize(26, 26));
  yearButton_->setAutoRaise(true);
  yearButton_->setCursor(Qt::PointingHandCursor);
  yearButton_->setStyleSheet("QToolButton { border: none; padding: 6px; border-radius: 18px; }"
                             "QToolButton:focus, QToolButton:hover { background: rgba(255,255,255,60); }");
  connect(yearButton_, &QToolButton::clicked, this, [this] { openYearMenu(); });
  h->addWidget(yearButton_, 0, Qt::AlignVCenter);
  col->addWidget(header);

  auto* scroll = columnScroll("setGajiScroll");
  scroll->setStyleSheet("QScrollArea { background: transparent; }");
  body_ = new QWidget;
  body_->setObjectName("setGajiBody");
  body_->setStyleSheet("#setGajiBody { background: #f2f4f7; }");
  list_ = new QVBoxLayout(body_);
  list_->setContentsMargins(16, 14, 16, 14);
  list_->setSpacing(8);
  scroll->setWidget(body_);
  col->addWidget(scroll, 1);

  auto* bottom = new QWidget;
  bottom->setObjectName("setGajiBottom");
  bottom->setAttribute(Qt::WA_StyledBackground);
  bottom->setStyleSheet("#setGajiBottom { background: " + themeColor(ctx).name() + "; }");
  auto* b = new QHBoxLayout(bottom);
  b->setContentsMargins(20, 10, 20, 10);
  total_ = label("", sz.font_sedang, true, "white", "setGajiTotal");
  yearLabel_ = label("", sz.font_sedang, true, "white", "setGajiTahun");
  b->addWidget(total_, 1);
  b->addWidget(yearLabel_);
  col->addWidget(bottom);
  // Has to come last, because it writes to list_, total_ and yearLabel_, which are created above.
  setDataGaji();
}

QString SetGaji::totalText() const { return total_->text(); }
QString SetGaji::yearText() const { return yearLabel_->text(); }

// rows_ holds plain pointers to widgets in list_, so both are emptied together before anything is
// read. The year label changes before the read, so it names the requested year even when the read
// fails.
void SetGaji::setDataGaji() {
  rows_.clear();
  clearLayout(list_);
  const auto& sz = ctx_.setting_size;
  yearLabel_->setText("Tahun :  " + QString::number(year_));
  // On a failed read view_ is emptied as well, so onAddData refuses every index, and the total
  // shows zero instead of the figure of the year shown before.
  if (!guarded(ctx_, "setDataGaji", [&] { view_ = backoffice::setDataGaji(ctx_, params_, year_); })) {
    view_ = {};
    total_->setText("Total :  " + rupiahText(0));
    auto* error = ErrorLoad(this);
    list_->addWidget(error, 1);
    return;
  }
  total_->setText("Total :  " + rupiahText(static_cast<double>(view_.total)));
  for (size_t i = 0; i < view_.rows.size(); ++i) {
    const auto& r = view_.rows[i];
    // The tap handler keeps an index and a guarded pointer rather than a reference to r, because
    // view_ is replaced on each read and the reference would then dangle.
    QPointer<SetGaji> self(this);
    const int index = static_cast<int>(i);
    auto* row = new TapArea([self, index] {
      if (self) self->onAddData(index);
    });
    // The name carries the index because the style sheet below selects by it: "#periodRow_3:focus"
    // touches that one row and leaves the labels inside it alone.
    row->setObjectName("periodRow_" + QString::number(i));
    row->setCursor(Qt::PointingHandCursor);
    row->setFocusPolicy(Qt::StrongFocus);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet("#" + row->objectName() + " { background: white; border-radius: 12px; }" + "#" +
                       row->objectName() + ":focus { background: #eef4fb; border: 1px solid " +
                       themeColor(ctx_).name() + "; }");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(14, 10, 16, 10);
    h->setSpacing(12);
    auto* icon = new QLabel;
    icon->setObjectName("periodIcon");
    icon->setPixmap(formIcon(FormIcon::calendar, themeColor(ctx_), 28).pixmap(28, 28));
    h->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(qs(r.title), sz.font_sedang, true, "#1f2d3d", "periodTitle"));
    // A row whose kode is empty gets the paler grey for its subtitle and amount, which sets it
    // apart from a row with a record's code. An empty subtitle adds no label, so the title stands
    // alone.
    if (!r.subtitle.empty())
      texts->addWidget(label(qs(r.subtitle), sz.font_kecil, false, r.kode.empty() ? "#8a94a3" : "#5c6b7f", "periodSubtitle"));
    h->addLayout(texts, 1);
    h->addWidget(label(rupiahText(static_cast<double>(r.amount)), sz.font_sedang, true,
                       r.kode.empty() ? "#8a94a3" : themeColor(ctx_).name(), "periodAmount"),
                 0, Qt::AlignVCenter);
    list_->addWidget(row);
    rows_.push_back(row);
  }
  // Takes the spare height, so a short list stays at the top. It is added on each read because the
  // list was cleared first.
  list_->addStretch();
}

// popup() returns at once, so the caller gets a menu that is still open. The menu deletes itself
// when it closes, so the pointer must not be kept beyond that.
QMenu* SetGaji::openYearMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName("tahunMenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (int y : backoffice::tahunList(ctx_)) {
    QAction* a = menu->addAction("Tahun " + QString::number(y));
    a->setObjectName("tahun_" + QString::number(y));
    a->setCheckable(true);
    a->setChecked(y == year_);
    connect(a, &QAction::triggered, this, [this, y] { setYear(y); });
  }
  menu->popup(yearButton_->mapToGlobal(QPoint(0, yearButton_->height())));
  return menu;
}

// Choosing the year already shown is not skipped; it reads the rows again.
void SetGaji::setYear(int year) {
  year_ = year;
  setDataGaji();
}

// Answers null, with no dialog opened, when the index is out of range, no dialog host is found,
// the record cannot be read or no screen is built.
QWidget* SetGaji::onAddData(int index) {
  if (index < 0 || index >= static_cast<int>(view_.rows.size())) return nullptr;
  DialogHost* host = dialogHostOf(this);
  if (!host) return nullptr;
  // A copy, so the row stays valid even if a new read replaces view_ while this method is still
  // running.
  const backoffice::PeriodRow row = view_.rows[static_cast<size_t>(index)];
  // A failed read returns here, so an empty record further down means the read worked and found
  // none; the form then opens with empty ActionData.
  std::optional<Json> record;
  if (!guarded(ctx_, "periodRecord", [&] { record = backoffice::periodRecord(ctx_, view_, row); })) return nullptr;
  // Reached only once the record has been read, so a failed read leaves the chosen period and the
  // form slots as they were. Both are set before setAction builds the form.
  backoffice::pilihPeriode(ctx_, row, year_);
  ctx_.formSlots.setResetdata();
  QWidget* screen = nullptr;
  guarded(ctx_, "payroll form", [&] {
    screen = setAction(ctx_, qs(sales::asText(sales::field(params_, "add"))), params_,
                       record ? ActionData(*record) : ActionData(), this);
  });
  if (!screen) return nullptr;
  auto* card = new Card(12, Qt::white, true);
  card->setObjectName("entryDialog");
  card->layout()->addWidget(screen);
  // The width is capped at 600 and follows a narrower window: one of 480 by 1200 gives a card of
  // 480 by 1000.
  card->setFixedSize(std::min(600, window()->width()), static_cast<int>(window()->height() / 1.2));
  host->open(card, false, true);
  // Read again once the form's dialog is closed (the question dialogs over it leave it open).
  QPointer<QWidget> held(card);
  // The handler has to disconnect itself, but its connection exists only after connect() returns.
  // The shared pointer is captured first and filled afterwards.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(host, &DialogHost::stackChanged, this, [this, held, connection] {
    // A card that is destroyed and one that is merely hidden both count as closed. Disconnecting
    // before the read makes the handler do its work once per opened card.
    if (held && held->isVisible()) return;
    disconnect(*connection);
    setDataGaji();
  });
  screen->setFocus();
  return card;
}

void SetGaji::keyPressEvent(QKeyEvent* e) {
  // Pushed as a page (not in the page of menus' pane), Escape goes back.
  if (e->key() == Qt::Key_Escape) {
    Navigator* nav = navigatorOf(this);
    // With no page to go back to, Escape is left to the base class, so widgets further up can
    // still handle it.
    if (nav && nav->canPop()) {
      Finish(this);
      e->accept();
      return;
    }
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lumora::app
