#include "app/common/dialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/progress.h"

namespace lumora::app {

namespace {

// A click on the scrim (outside the card) closes a dismissible dialog.
class ScrimClickFilter : public QObject {
 public:
  ScrimClickFilter(DialogHost* host, QWidget* scrim) : QObject(scrim), host_(host), scrim_(scrim) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == scrim_ && e->type() == QEvent::MouseButtonPress) {
      host_->popDialog();
      return true;
    }
    return false;
  }

 private:
  DialogHost* host_;
  QWidget* scrim_;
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

void DialogHost::layoutAll() {
  if (!parentWidget()) return;
  setGeometry(parentWidget()->rect());
  for (auto& entry : stack_) {
    entry.scrim->setGeometry(rect());
    entry.card->adjustSize();
    QSize sz = entry.card->sizeHint().expandedTo(entry.card->minimumSizeHint());
    sz = sz.boundedTo(size() - QSize(40, 40));
    entry.card->resize(sz);
    // A card of a fixed size keeps it whatever the hint said: centre the size it has.
    sz = entry.card->size();
    entry.card->move((width() - sz.width()) / 2, (height() - sz.height()) / 2);
  }
}

void DialogHost::open(QWidget* card, bool dismissible) {
  auto* scrim = new QWidget(this);
  scrim->setObjectName("dialogScrim");
  scrim->setStyleSheet("#dialogScrim { background: rgba(0,0,0,110); }");
  scrim->setAttribute(Qt::WA_StyledBackground);
  card->setParent(scrim);
  if (dismissible) scrim->installEventFilter(new ScrimClickFilter(this, scrim));
  stack_.push_back({scrim, card});
  show();
  raise();
  scrim->show();
  card->show();
  layoutAll();
  card->setFocus();
}

void DialogHost::popDialog() {
  if (stack_.empty()) return;
  Entry top = stack_.back();
  stack_.pop_back();
  top.scrim->hide();
  top.scrim->deleteLater();
  if (stack_.empty()) hide();
}

DialogHost* dialogHostOf(QWidget* context) {
  if (!context) return nullptr;
  return context->window()->findChild<DialogHost*>("dialogHost", Qt::FindDirectChildrenOnly);
}

namespace {

QWidget* makeCard(const QString& objectName) {
  auto* card = new QFrame;
  card->setObjectName(objectName);
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(objectName));
  return card;
}

void openOnHost(QWidget* context, QWidget* card, bool dismissible) {
  DialogHost* host = dialogHostOf(context);
  if (!host) {
    delete card;
    return;
  }
  host->open(card, dismissible);
}

}  // namespace

void showAlertDialogProses(QWidget* context, const QString& text, std::function<void()> onYes) {
  QWidget* card = makeCard("alertDialog");
  card->setMinimumWidth(320);
  card->setMaximumWidth(520);
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(24, 20, 24, 8);
  col->setSpacing(16);
  auto* title = new QLabel("INFORMASI");
  title->setObjectName("alertTitle");
  QFont tf = title->font();
  tf.setPixelSize(20);
  tf.setBold(true);
  title->setFont(tf);
  auto* body = new QLabel(text);
  body->setObjectName("alertText");
  body->setWordWrap(true);
  col->addWidget(title);
  col->addWidget(body);
  auto* row = new QHBoxLayout;
  row->addStretch();
  const QString buttonStyle =
      "QPushButton { color: rgba(0,0,0,222); background: transparent; border: none; border-radius: 2px;"
      " min-width: 88px; min-height: 36px; padding: 0 16px; font-weight: 500; }"
      "QPushButton:hover { background: rgba(0,0,0,20); }";
  auto* no = new QPushButton("Tidak");
  no->setObjectName("alertNo");
  auto* yes = new QPushButton("Ya");
  yes->setObjectName("alertYes");
  for (auto* b : {no, yes}) {
    b->setStyleSheet(buttonStyle);
    b->setCursor(Qt::PointingHandCursor);
    row->addWidget(b);
  }
  col->addLayout(row);
  QWidget* ctx = context;
  QObject::connect(no, &QPushButton::clicked, card, [ctx] { popDialog(ctx); });
  QObject::connect(yes, &QPushButton::clicked, card, [onYes] {
    if (onYes) onYes();
  });
  openOnHost(context, card, true);
}

void showLoaderDialog(QWidget* context) {
  QWidget* card = makeCard("loaderDialog");
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(24, 20, 32, 20);
  auto* spinner = new CircularProgress;
  spinner->setFixedSize(36, 36);
  spinner->setTrackColor(QColor(0xb3, 0xe5, 0xfc));  // light-blue track
  row->addWidget(spinner);
  auto* text = new QLabel("Mohon Tunggu...");
  text->setObjectName("loaderText");
  text->setContentsMargins(7, 0, 0, 0);
  row->addWidget(text);
  openOnHost(context, card, false);
}

void popDialog(QWidget* context) {
  if (auto* host = dialogHostOf(context)) host->popDialog();
}

}  // namespace lumora::app
