/*
 * Provides a scrolling cart page whose body is drawn in two sections, a head and a rest, which the
 * derived page fills through buildHead and build. redraw replaces both sections, and redrawRest
 * replaces only the lower one so that the head's controls survive. If filling either section
 * throws, the whole body becomes a progress indicator until a later redraw succeeds. Both redraws
 * carry the keyboard focus over by object name. PilihDetailPage builds on this: its head holds a
 * drop-down bound to slot 5, and its rest shows the chosen record and the save button.
 */
#include "app/cashier/cart_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/cashier/pos_screen.h"
#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/html.h"
#include "app/common/progress.h"
#include "app/common/text_view.h"
#include "app/forms/spinner.h"
#include "backoffice/gaji_controller.h"
#include "cashier/cart_pages.h"
#include "common/context.h"
#include "common/log.h"
#include "sales/cashier_support.h"
#include "sales/transaksi_tables.h"

namespace lumora::app {

// The prompt comes first, so the result is never empty: two values give three options, each with
// an empty second field.
std::vector<forms::OptionChoice> withPrompt(const char* prompt, const std::vector<std::string>& values) {
  std::vector<forms::OptionChoice> out{{prompt, ""}};
  for (const auto& v : values) out.push_back({v, ""});
  return out;
}

CartPage::CartPage(SetPOSProvider& screen, const QString& objectName, QWidget* parent)
    : QScrollArea(parent), ctx_(screen.context()), cart_(screen.cart()), owner_(&screen), switch_(screen.leftSwitch()) {
  init(objectName);
}

CartPage::CartPage(Context& ctx, sales::ProvideController& cart, QObject* owner, std::function<void(int)> pageSwitch,
                   const QString& objectName, QWidget* parent)
    : QScrollArea(parent), ctx_(ctx), cart_(cart), owner_(owner), switch_(std::move(pageSwitch)) {
  init(objectName);
}

// Prepares only the empty column. The sections cannot be drawn here, since a call from the base
// constructor would not reach the derived page's buildHead and build; redraw has to be called
// afterwards. The stretch keeps the body at the top.
void CartPage::init(const QString& objectName) {
  setObjectName(objectName);
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column_ = new QWidget;
  column_->setObjectName("cartPageColumn");
  column_->setAttribute(Qt::WA_StyledBackground);
  column_->setStyleSheet("#cartPageColumn { background: white; }");
  auto* col = new QVBoxLayout(column_);
  col->setContentsMargins(10, 0, 10, 0);
  col->setSpacing(0);
  col->addStretch();
  setWidget(column_);
}

// Answers a box in either case; a failure is told only through progress_, which is set here and
// never cleared, so callers check it after the call. Deleting the box also removes the widgets fn
// had already added.
QWidget* CartPage::section(const std::function<void(QVBoxLayout*)>& fn) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  try {
    fn(layout);
  } catch (const std::exception& e) {
    // What could be read stays out of sight: the page waits, as a page whose read has not come back.
    logLine(objectName().toStdString() + ": " + errorText(e));
    delete box;
    box = new QWidget;
    auto* waiting = new QVBoxLayout(box);
    waiting->setContentsMargins(0, 30, 0, 0);
    auto* spinner = new CircularProgress;
    spinner->setObjectName("cartPageProgress");
    waiting->addWidget(spinner, 0, Qt::AlignHCenter);
    progress_ = true;
  }
  return box;
}

void CartPage::redraw() {
  // The focused control is about to be deleted, so its name and its place among controls of that
  // name are remembered instead. With three controls of one name and the focus on the second,
  // focusOrdinal becomes 1.
  QWidget* focus = window()->focusWidget();
  const bool hadFocus = body_ && focus && body_->isAncestorOf(focus);
  const QString focusName = hadFocus ? focus->objectName() : QString();
  // Controls may share a name (each drop-down's field): the how-manieth of that name it was.
  int focusOrdinal = 0;
  if (hadFocus)
    for (QWidget* w : body_->findChildren<QWidget*>(focusName)) {
      if (w == focus) break;
      ++focusOrdinal;
    }
  // Deletion is deferred because the redraw may have been started by a control inside this body,
  // whose handler is still running.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget;
  body_->setObjectName("cartPageBody");
  auto* layout = new QVBoxLayout(body_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Cleared before the head is built, so that afterwards it speaks for this draw alone. If the
  // head fails, build is not called at all.
  progress_ = false;
  QWidget* head = section([this](QVBoxLayout* l) { buildHead(l); });
  rest_ = progress_ ? nullptr : section([this](QVBoxLayout* l) { build(l); });
  if (progress_) {
    // Nothing of what could be read shows beside the indicator.
    QWidget* waiting = rest_ ? rest_ : head;
    if (waiting != head) delete head;
    rest_ = nullptr;
    layout->addWidget(waiting);
  } else {
    layout->addWidget(head);
    layout->addWidget(rest_);
  }
  auto* col = static_cast<QVBoxLayout*>(column_->layout());
  col->insertWidget(0, body_);
  if (hadFocus) {
    body_->show();  // the layout would show it only later, and a hidden control takes no focus
    focusControl(focusName, focusOrdinal);
  }
}

void CartPage::redrawRest() {
  // Without a complete body there is no lower section to swap, so everything is drawn anew.
  if (!body_ || !rest_ || progress_) {
    redraw();
    return;
  }
  QWidget* focus = window()->focusWidget();
  const bool hadFocus = focus && rest_->isAncestorOf(focus);
  const QString focusName = hadFocus ? focus->objectName() : QString();
  rest_->hide();
  rest_->deleteLater();
  auto* layout = static_cast<QVBoxLayout*>(body_->layout());
  // The position is taken before the removal, so the new section returns to the same place. The
  // old one is still alive here, as deleteLater waits for the event loop.
  const int at = layout->indexOf(rest_);
  layout->removeWidget(rest_);
  rest_ = section([this](QVBoxLayout* l) { build(l); });
  // An indicator must not stand beside a finished head, so this section is dropped and the full
  // redraw reads both again.
  if (progress_) {
    delete rest_;
    rest_ = nullptr;
    redraw();
    return;
  }
  layout->insertWidget(at < 0 ? layout->count() : at, rest_);
  if (hadFocus) {
    rest_->show();
    focusControl(focusName, 0);
  }
}

void CartPage::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  QPointer<CartPage> self(this);
  // Hiding the page before may have handed the focus to any control here (a read-only one too).
  if (shownOnce_) return;
  // Only the first showing sets the focus; on later ones it stays where it is. The zero timer lets
  // the showing finish first, and the empty name asks for the first usable control.
  shownOnce_ = true;
  QTimer::singleShot(0, this, [self] {
    if (self && self->isVisible()) self->focusControl({}, 0);
  });
}

// One pass serves two aims: it stops at the control with the given name and ordinal, and meanwhile
// notes the first control fit to take focus, which is used when no match is found.
void CartPage::focusControl(const QString& name, int ordinal) {
  if (!body_) return;
  QWidget* first = nullptr;
  int seen = 0;
  for (QWidget* w : body_->findChildren<QWidget*>()) {
    // Every control of that name is counted, hidden ones too, just as redraw counted them. If the
    // wanted one is hidden, the fallback applies.
    if (!name.isEmpty() && w->objectName() == name && seen++ == ordinal && w->isVisibleTo(this)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(this)) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isReadOnly()) continue;
    if (!first) first = w;
  }
  if (first) first->setFocus(Qt::OtherFocusReason);
}

// Waits for the event loop, so a control can ask for a redraw from its own handler without being
// replaced during it.
void CartPage::redrawLater() {
  QPointer<CartPage> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->redraw();
  });
}

// Sets the head's control directly, since redrawRest does not rebuild the head. It does nothing
// when no such control exists.
void CartPage::chosenInHead(const QString& objectName, const QString& text) {
  if (auto* choice = body_ ? body_->findChild<ChoiceControl*>(objectName) : nullptr) choice->setValue(text);
}

void CartPage::redrawRestLater() {
  QPointer<CartPage> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->redrawRest();
  });
}

// The returned function holds no pointer to the page, so it may be called after the page is gone.
// The raw cart and ctx pointers are used only while owner still exists, and the cart is refreshed
// before the page changes.
std::function<void(int)> CartPage::pageSwitch() {
  auto left = switch_;
  QPointer<QObject> owner = owner_;
  sales::ProvideController* cart = &cart_;
  Context* ctx = &ctx_;
  return [left, owner, cart, ctx](int page) {
    if (owner) cart->setDataKeranjang(*ctx);
    if (left) left(page);
  };
}

void CartPage::addSalesFields(QVBoxLayout* body) {
  auto* salesBox = new SpinnerStandar(ctx_, withPrompt(cashier::kPilihSales, sales::namaSales(ctx_)),
                                      cashier::kPilihSales, "4", "Sales");
  salesBox->comboBox()->setObjectName("sales");
  body->addWidget(salesBox);
  auto* komisi = new SpinnerStandar(ctx_, withPrompt(cashier::kPilihKomisi, cashier::persenChoices()),
                                    cashier::kPilihKomisi, "6", "Persen Komisi Sales");
  komisi->comboBox()->setObjectName("persenKomisi");
  komisi->showFractionsAsPercent();
  body->addWidget(komisi);
}

// The question is closed before fn runs, so that a dialog opened by fn is not the one popped. If
// the page is gone by then, fn does not run.
void CartPage::confirmThen(const QString& text, std::function<void()> fn) {
  QPointer<CartPage> self(this);
  showAlertDialogProses(this, text, [self, fn] {
    if (!self) return;
    popDialog(self);
    guarded(self->ctx_, "confirmed", fn);
  });
}

QWidget* CartPage::button(const QString& status, const QString& label, const QString& objectName,
                          std::function<void()> fn) {
  QWidget* box = Button(ctx_, this, status, label, std::move(fn));
  if (auto* b = box->findChild<QPushButton*>("button")) b->setObjectName(objectName);
  return box;
}

PilihDetailPage::PilihDetailPage(SetPOSProvider& screen, const QString& objectName, Config config)
    : CartPage(screen, objectName), config_(std::move(config)) {
  // The member and shipping pages share drop-down 5: each starts empty and takes the cart's own line.
  ctx_.formSlots.setSpinnertxt(5, "");
}

void PilihDetailPage::buildHead(QVBoxLayout* body) {
  // opened_ is set last: if reading the cart throws, the next redraw tries again to take over its
  // choice.
  if (!opened_) {
    const Lines lines = config_.linesInCart(ctx_);
    // Only the opening draw takes the cart's choice: a later choice of the cashier stands.
    const std::string fromCart = config_.choiceOfLines(ctx_, lines);
    if (!fromCart.empty()) ctx_.formSlots.setSpinnertxt(5, fromCart);
    opened_ = true;
  }
  std::vector<forms::OptionChoice> options;
  for (const auto& c : config_.choices(ctx_)) options.push_back({c, ""});
  body->addWidget(Margin(20));
  QPointer<PilihDetailPage> self(this);
  // The slot is written first because the rest reads it when it is redrawn. That redraw waits
  // until this callback has returned.
  ChoiceAction onChoose = [self](const forms::OptionChoice& c) {
    if (!self) return;
    self->ctx_.formSlots.setSpinnertxt(5, c.text);
    self->chosenInHead("pilihDetail", QString::fromStdString(c.text));
    self->redrawRestLater();
  };
  const QString value = QString::fromStdString(ctx_.formSlots.getSpinnertxt(5));
  Spinner* spinner = config_.dialog ? new SpinnerDialog(ctx_, options, value, "5", config_.title, onChoose)
                                    : new Spinner(ctx_, options, value, "5", config_.title, onChoose);
  spinner->setObjectName("pilihDetail");
  body->addWidget(spinner);
}

void PilihDetailPage::build(QVBoxLayout* body) {
  const Lines lines = config_.linesInCart(ctx_);
  QPointer<PilihDetailPage> self(this);
  const std::string chosen = ctx_.formSlots.getSpinnertxt(5);
  const auto record = chosen.empty() ? nlohmann::ordered_json::object() : config_.recordOf(ctx_, chosen);
  // A chosen name without a record is shown like no choice at all; recordOf is not called for an
  // empty name.
  if (chosen.empty() || record.empty()) {
    QWidget* grey = TextViewgrey(ctx_, config_.belumDipilih, 13);
    grey->setObjectName("belumDipilih");
    body->addWidget(Margin(10));
    body->addWidget(grey);
  } else {
    const std::string table = sales::shopTable(ctx_, config_.table);
    QWidget* details = setHtml("<br><h4>" + config_.judulDetail + "</h4><table>" +
                                   QString::fromStdString(backoffice::setDataDetail(ctx_, table, record)) + "</table>",
                               "");
    details->setObjectName("detailCard");
    body->addWidget(details);
  }
  body->addWidget(Margin(20));
  // The button is drawn in both cases, so config_.simpan can be called with nothing chosen. It
  // gets the lines as they were when this section was drawn, and a page switch that does not
  // depend on this page.
  body->addWidget(button("", "Simpan", "simpan", [self, lines] {
    if (!self) return;
    guarded(self->ctx_, "Simpan", [&] { self->config_.simpan(self->ctx_, lines, self->pageSwitch()); });
  }));
  body->addWidget(Margin(20));
}

}  // namespace lumora::app
