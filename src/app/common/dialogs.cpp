#include "app/common/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <memory>

#include "app/common/cards.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/progress.h"
#include "app/common/sheetless_button.h"

namespace lumora::app {

namespace {

// The dimmed ground under a dialog. A click on it (outside the card) closes a dismissible dialog, and
// Tab never leaves the card for the screen beneath.
class DialogScrim : public QWidget {
 public:
  DialogScrim(DialogHost* host, bool dismissible) : QWidget(host), host_(host), dismissible_(dismissible) {
    setObjectName("dialogScrim");
  }
  void setCard(QWidget* card) { card_ = card; }
  // The card's controls that Tab reaches, in focus-chain order.
  QList<QWidget*> tabStops() const {
    QList<QWidget*> stops;
    if (!card_) return stops;
    for (QWidget* w = card_->nextInFocusChain(); w && w != card_; w = w->nextInFocusChain()) {
      if (!card_->isAncestorOf(w)) break;
      if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(card_) && !stops.contains(w))
        stops << w;
    }
    return stops;
  }
  // A dialog opens over a window that has not changed since its last frame: the scrim dims that frame
  // where it stands in the window's backing store instead of having every widget beneath painted again
  // under it, and keeps the dimmed picture for its later paints (the card's own repaints). The screen
  // beneath stays as the dialog found it until the dialog closes; once a widget beneath is shown,
  // hidden or moved outside the card, or the scrim is resized, it dims the live window again.
  void startBackdrop() {
    backdrop_ = QImage();
    live_ = false;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    hideBeneath(host_);
  }
  void dropBackdrop() {
    backdrop_ = QImage();
    if (!live_) {
      live_ = true;
      setAttribute(Qt::WA_OpaquePaintEvent, false);
      hideBeneath(host_);
    }
  }
  // Dims the live window from now on: the widgets beneath are painted again in the next frame.
  void live() {
    dropBackdrop();
    update();
  }
  // The screen beneath the host is painted only where no scrim hides it: the host, which draws
  // nothing itself, counts as opaque while its lowest open scrim does.
  static void hideBeneath(QWidget* host) {
    bool opaque = false;
    for (QObject* o : host->children()) {
      auto* scrim = dynamic_cast<DialogScrim*>(o);
      if (!scrim || scrim->isHidden()) continue;
      opaque = !scrim->live_;
      break;
    }
    host->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    // A new size leaves nothing of the last frame to dim: the window beneath paints in this one.
    if (e->oldSize().isValid()) dropBackdrop();
    QWidget::resizeEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    // The dim drawn straight, as a style sheet's background would draw it, without a sheet to parse.
    auto dim = [&] { paintEachRect(p, e->region(), [&](const QRect& r) { fillInBands(p, r, kDim); }); };
    if (live_) {
      dim();
      return;
    }
    auto* device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    QBackingStore* store = window()->backingStore();
    const bool onWindow = device && store && device == store->paintDevice();
    if (backdrop_.isNull()) {
      // The first paint: what is under the scrim is the window's last frame.
      if (onWindow && device->devType() == QInternal::Image && e->region().contains(rect())) {
        fillInBands(p, rect(), kDim);
        const auto* frame = static_cast<const QImage*>(device);
        const QRect at = p.deviceTransform().mapRect(QRectF(rect())).toAlignedRect();
        if (frame->rect().contains(at)) {
          backdrop_ = frame->copy(at);
          backdrop_.setDevicePixelRatio(frame->devicePixelRatio());
          return;
        }
      }
      // Nothing to keep: the widgets beneath are painted under the dim from the next frame on.
      live();
      dim();
      return;
    }
    // A widget beneath shown, hidden or moved outside the card (which hides what is under it): this
    // frame still shows the kept picture, and the window beneath is painted again from the next one.
    // A picture of the window (a grab) shows the kept one.
    if (onWindow && !(card_ && card_->isVisible() && QRegion(card_->geometry()).contains(e->region().boundingRect())))
      live();
    const qreal dpr = backdrop_.devicePixelRatio();
    paintEachRect(p, e->region(), [&](const QRect& r) {
      p.drawImage(r, backdrop_, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
    });
  }
  void mousePressEvent(QMouseEvent* e) override {
    // A press the card passed on (on its empty ground) is not a click outside.
    const bool outside = !card_ || !card_->geometry().contains(e->position().toPoint());
    e->accept();
    if (dismissible_ && outside) host_->popDialog();
  }
  bool focusNextPrevChild(bool next) override {
    QList<QWidget*> stops = tabStops();
    if (stops.isEmpty()) return true;
    int at = stops.indexOf(QApplication::focusWidget());
    int to = at < 0 ? (next ? 0 : stops.size() - 1) : (at + (next ? 1 : -1) + stops.size()) % stops.size();
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

 private:
  static constexpr QColor kDim{0, 0, 0, 110};
  DialogHost* host_;
  bool dismissible_;
  QWidget* card_ = nullptr;
  QImage backdrop_;  // the dimmed frame
  bool live_ = true;
};

}  // namespace

DialogHost::DialogHost(QWidget* window) : QWidget(window) {
  setObjectName("dialogHost");
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
  window->installEventFilter(this);
}

bool DialogHost::eventFilter(QObject* o, QEvent* e) {
  if (o == parentWidget() && e->type() == QEvent::Resize) layoutAll();
  return false;
}

void DialogHost::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && !stack_.empty()) {
    // The negative answer of a question; the wait dialog stays until its work is done.
    if (stack_.back().closesOnEscape) popDialog();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void DialogHost::layoutAll() {
  if (!parentWidget()) return;
  setGeometry(parentWidget()->rect());
  for (auto& entry : stack_) {
    entry.scrim->setGeometry(rect());
    if (entry.sheetHeight > 0) {
      const int w = std::min(width(), 720);
      const int h = static_cast<int>(height() * entry.sheetHeight);
      entry.card->setGeometry((width() - w) / 2, height() - h, w, h);
      continue;
    }
    entry.card->adjustSize();
    QSize sz = entry.card->sizeHint().expandedTo(entry.card->minimumSizeHint());
    sz = sz.boundedTo(size() - QSize(40, 40));
    entry.card->resize(sz);
    // A card of a fixed size keeps it whatever the hint said: centre the size it has.
    sz = entry.card->size();
    entry.card->move((width() - sz.width()) / 2, (height() - sz.height()) / 2);
  }
}

void DialogHost::open(QWidget* card, bool dismissible) { open(card, dismissible, dismissible); }

void DialogHost::open(QWidget* card, bool dismissible, bool closesOnEscape) {
  openOn(new DialogScrim(this, dismissible), card, dismissible, closesOnEscape, false);
}

bool DialogHost::openKept(QWidget* card) {
  auto* scrim = dynamic_cast<DialogScrim*>(card->parentWidget());
  if (!scrim || scrim->parentWidget() != this) return false;
  for (const Entry& e : stack_)
    if (e.card == card) return false;
  openOn(scrim, card, true, true, true);
  return true;
}

void DialogHost::openKeeping(QWidget* card) { openOn(new DialogScrim(this, true), card, true, true, true); }

void DialogHost::forget(QWidget* card) {
  closeDialog(card);
  if (auto* scrim = dynamic_cast<DialogScrim*>(card->parentWidget()); scrim && scrim->parentWidget() == this) {
    scrim->hide();
    scrim->deleteLater();
  }
}

void DialogHost::openOn(QWidget* scrimWidget, QWidget* card, bool dismissible, bool closesOnEscape, bool kept) {
  auto* scrim = static_cast<DialogScrim*>(scrimWidget);
  if (card->parentWidget() != scrim) card->setParent(scrim);
  scrim->setCard(card);
  stack_.push_back({scrim, card, dismissible, closesOnEscape, QApplication::focusWidget(), 0, kept});
  // What changed beneath since the last frame is painted first, so the frame the scrim dims is the
  // window as it stands.
  QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
  const bool shown = window && window->isVisible();
  if (shown) QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
  // Inside out: only the outermost of them to become visible is shown under the pointer, and Qt asks
  // the X server where the pointer is once for it rather than once for each.
  card->show();
  scrim->show();
  raise();
  show();
  layoutAll();
  if (shown) scrim->startBackdrop();
  // The keyboard goes with the dialog: to its first control, or to the card itself.
  QList<QWidget*> stops = scrim->tabStops();
  if (!stops.isEmpty()) {
    stops.front()->setFocus(Qt::OtherFocusReason);
  } else {
    // A card without controls yet still takes the keyboard, so Tab and Escape stay with it instead
    // of the screen beneath (and the window's title bar).
    if (card->focusPolicy() == Qt::NoFocus) card->setFocusPolicy(Qt::ClickFocus);
    card->setFocus(Qt::OtherFocusReason);
  }
  emit stackChanged();
}

void DialogHost::openSheet(QWidget* card, double heightFraction) {
  open(card, true);
  stack_.back().sheetHeight = heightFraction;
  layoutAll();
}

void DialogHost::popDialog() {
  if (!stack_.empty()) remove(stack_.size() - 1);
}

void DialogHost::closeDialog(QWidget* card) {
  for (size_t i = stack_.size(); i-- > 0;)
    if (stack_[i].card == card) return remove(i);
}

void DialogHost::remove(size_t index) {
  const bool wasTop = index + 1 == stack_.size();
  Entry e = stack_[index];
  stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(index));
  // The keyboard goes back first, so hiding moves it nowhere in between.
  if (wasTop) {
    if (e.focusBefore && e.focusBefore->isVisible()) e.focusBefore->setFocus(Qt::OtherFocusReason);
    else if (!stack_.empty()) stack_.back().card->setFocus(Qt::OtherFocusReason);
  }
  // The last one closing: the host goes before its scrim, so only it is hidden under the pointer (as
  // when opening, one question to X, not two).
  if (stack_.empty()) hide();
  e.scrim->hide();
  static_cast<DialogScrim*>(e.scrim)->dropBackdrop();
  DialogScrim::hideBeneath(this);
  // A kept dialog waits, built, for its next opening.
  if (!e.kept) e.scrim->deleteLater();
  emit stackChanged();
}

QAbstractButton* dialogCloseButton(QWidget* card) {
  QAbstractButton* close = barIconButton(true, 20, QColor(0x42, 0x4b, 0x59));
  QPointer<QWidget> held(card);
  QObject::connect(close, &QAbstractButton::clicked, card, [held] {
    if (!held) return;
    if (DialogHost* host = dialogHostOf(held)) host->closeDialog(held);
  });
  return close;
}

QHBoxLayout* titleWithClose(QWidget* title, QWidget* card) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(title, 1);
  row->addWidget(dialogCloseButton(card), 0, Qt::AlignTop);
  return row;
}

DialogHost* dialogHostOf(QWidget* context) {
  if (!context) return nullptr;
  return context->window()->findChild<DialogHost*>("dialogHost", Qt::FindDirectChildrenOnly);
}

QLabel* dialogTitle() {
  auto* title = new QLabel("INFORMASI");
  title->setObjectName("alertTitle");
  QFont tf = title->font();
  tf.setPixelSize(20);
  tf.setBold(true);
  title->setFont(tf);
  return title;
}

QLabel* dialogText(const QString& text) {
  auto* body = new QLabel(text);
  body->setObjectName("alertText");
  body->setTextFormat(Qt::PlainText);  // a record's value is never read as markup
  body->setWordWrap(true);
  return body;
}

QPushButton* dialogTextButton(const QString& label, const QString& objectName) {
  const SheetlessButton::Look look{.ground = Qt::transparent,
                                   .hover = QColor(0, 0, 0, 20),
                                   .pressed = QColor(0, 0, 0, 40),
                                   .text = QColor(0, 0, 0, 222),
                                   .border = Qt::transparent,
                                   .focusBorder = QColor(33, 150, 243, 200),
                                   .borderWidth = 2,
                                   .radius = 2};
  auto* b = new SheetlessButton(label, look);
  b->setObjectName(objectName);
  b->setCursor(Qt::PointingHandCursor);
  b->setAutoDefault(true);  // Enter presses the focused button, as Space does
  b->setStyleSheet(
      "QPushButton { color: rgba(0,0,0,222); background: transparent; border: 2px solid transparent; outline: none;"
      " border-radius: 2px; min-width: 56px; min-height: 32px; padding: 0 14px; font-weight: 500; }"
      "QPushButton:hover { background: rgba(0,0,0,20); }"
      "QPushButton:pressed { background: rgba(0,0,0,40); }"
      "QPushButton:focus { border-color: rgba(33,150,243,200); }");
  return b;
}

namespace {

void openOnHost(QWidget* context, QWidget* card, bool dismissible) {
  DialogHost* host = dialogHostOf(context);
  if (!host) {
    delete card;
    return;
  }
  host->open(card, dismissible);
}

}  // namespace

QWidget* informasiCard(const QString& objectName, const QString& text, QHBoxLayout*& buttons) {
  auto* card = new Card(8, Qt::white, false);
  card->setObjectName(objectName);
  card->setMinimumWidth(320);
  card->setMaximumWidth(520);
  card->setPadding({24, 20, 24, 8});
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  col->setSpacing(16);
  col->addWidget(dialogTitle());
  col->addWidget(dialogText(text));
  buttons = new QHBoxLayout;
  buttons->addStretch();
  col->addLayout(buttons);
  return card;
}

void showAlertDialogProses(QWidget* context, const QString& text, std::function<void()> onYes,
                           const QString& detail) {
  QHBoxLayout* row = nullptr;
  QWidget* card = informasiCard("alertDialog", text, row);
  if (!detail.isEmpty()) {
    auto* shown = new QLabel(detail);
    shown->setObjectName("alertDetail");
    shown->setTextFormat(Qt::PlainText);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setWordWrap(true);
    shown->setStyleSheet("color: #1565c0;");
    static_cast<QVBoxLayout*>(card->layout())->insertWidget(2, shown);
  }
  auto* no = dialogTextButton("Tidak", "alertNo");
  auto* yes = dialogTextButton("Ya", "alertYes");
  row->addWidget(no);
  row->addWidget(yes);
  QWidget* ctx = context;
  QObject::connect(no, &QPushButton::clicked, card, [ctx] { popDialog(ctx); });
  QObject::connect(yes, &QPushButton::clicked, card, [onYes] {
    if (onYes) onYes();
  });
  openOnHost(context, card, true);
}

void showLoaderDialog(QWidget* context) {
  auto* card = new Card(8, Qt::white, false);
  card->setObjectName("loaderDialog");
  card->setPadding({24, 20, 32, 20});
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new CircularProgress;
  spinner->setFixedSize(36, 36);
  spinner->setTrackColor(QColor(0xb3, 0xe5, 0xfc));  // light-blue track
  row->addWidget(spinner);
  auto* text = new QLabel("Mohon Tunggu...");
  text->setObjectName("loaderText");
  text->setContentsMargins(7, 0, 0, 0);
  row->addWidget(text);
  static_cast<QVBoxLayout*>(card->layout())->addLayout(row);
  openOnHost(context, card, false);
}

QWidget* showChoiceDialog(QWidget* context, const QString& title, const QString& objectName,
                          const QStringList& entries, std::function<void(int)> onChoose, QSize listSize) {
  auto* card = new Card(8, Qt::white, false);
  card->setObjectName(objectName);
  card->setPadding({24, 20, 24, 16});
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  col->setSpacing(12);
  QLabel* head = dialogTitle();
  head->setText(title);
  col->addWidget(head);
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  if (listSize.isValid()) list->setFixedSize(listSize);
  else list->setMinimumWidth(260);
  auto choose = std::make_shared<std::function<void(int)>>(std::move(onChoose));
  for (int i = 0; i < entries.size(); ++i) {
    auto* entry = new QPushButton(entries[i]);
    entry->setObjectName(objectName + "_" + QString::number(i));
    entry->setCursor(Qt::PointingHandCursor);
    entry->setAutoDefault(true);
    entry->setStyleSheet(
        "QPushButton { text-align: left; color: rgba(0,0,0,222); background: transparent; border: 2px solid transparent;"
        " border-radius: 4px; padding: 10px 12px; outline: none; }"
        "QPushButton:hover { background: rgba(0,0,0,20); }"
        "QPushButton:focus { border-color: rgba(33,150,243,200); }");
    QObject::connect(entry, &QPushButton::clicked, card, [choose, i] {
      if (*choose) (*choose)(i);
    });
    rows->addWidget(entry);
  }
  rows->addStretch();
  col->addWidget(list);
  DialogHost* host = dialogHostOf(context);
  if (!host) {
    delete card;
    return nullptr;
  }
  host->open(card, true);
  return card;
}

void popDialog(QWidget* context) {
  if (auto* host = dialogHostOf(context)) host->popDialog();
}

}  // namespace lumora::app
