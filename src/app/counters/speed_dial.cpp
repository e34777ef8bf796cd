/*
 * Draws a round main button that opens a column of labelled actions above it, in the bottom right
 * corner of its parent. setOpen() shows or hides the column, swaps the main icon, and calls
 * place() because the size changes. An event filter on the buttons and labels adds label clicks,
 * Enter, Escape and the arrow keys. buttons_ keeps the caller's order while the rows on screen run
 * the other way, and both focus and arrow handling rely on that.
 */
#include "app/counters/speed_dial.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/cashier/pos_icons.h"

namespace lumora::app {

SpeedDial::SpeedDial(QColor color, std::vector<Action> actions, QWidget* parent) : QWidget(parent), color_(color) {
  setObjectName("speedDial");
  setAttribute(Qt::WA_TranslucentBackground);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(10);
  column_ = new QWidget;
  column_->setObjectName("speedDialActions");
  auto* actionsCol = new QVBoxLayout(column_);
  actionsCol->setContentsMargins(0, 0, 4, 0);
  actionsCol->setSpacing(10);
  // %1 is the colour, %3 its hover shade and %2 the corner radius. The radius must be half the
  // button's fixed size to give a circle: 22 for 44, 28 for 56.
  const QString round = QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }"
                                       "QPushButton:hover { background: %3; }"
                                       "QPushButton:focus { border: 3px solid #0256b1; }");
  // Opening upwards: the first action stands nearest the main button.
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch();
    auto* label = new QLabel(it->label);
    label->setObjectName(it->objectName + "Label");
    label->setStyleSheet("QLabel { background: white; color: #333; border-radius: 6px; padding: 4px 10px; "
                         "border: 1px solid #ddd; font-weight: bold; }");
    row->addWidget(label);
    auto* b = new QPushButton;
    // The label presses its button, as the round icon does.
    label->setBuddy(b);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    b->setObjectName(it->objectName);
    b->setToolTip(it->label);
    b->setAccessibleName(it->label);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(it->icon);
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(44, 44);
    b->setStyleSheet(round.arg(color.name()).arg(22).arg(color.lighter(110).name()));
    b->installEventFilter(this);
    auto run = it->run;
    connect(b, &QPushButton::clicked, this, [this, run] {
      // Closes first, since the action may switch pages and take the dial with it.
      setOpen(false);
      if (run) run();
    });
    row->addWidget(b);
    actionsCol->addLayout(row);
    // Inserting at the front undoes the reversed loop: for actions A and B the rows are built B,
    // A, but buttons_ ends as A, B.
    buttons_.insert(buttons_.begin(), b);
  }
  col->addWidget(column_);
  auto* mainRow = new QHBoxLayout;
  mainRow->addStretch();
  main_ = new QPushButton;
  main_->setObjectName("speedDialMain");
  main_->setToolTip("Menu");
  main_->setAccessibleName("Menu");
  main_->setCursor(Qt::PointingHandCursor);
  main_->setIconSize(QSize(28, 28));
  main_->setFixedSize(56, 56);
  main_->setStyleSheet(round.arg(color.name()).arg(28).arg(color.lighter(110).name()));
  main_->installEventFilter(this);
  connect(main_, &QPushButton::clicked, this, [this] { setOpen(!open_); });
  mainRow->addWidget(main_);
  col->addLayout(mainRow);
  // Comes last because it uses both column_ and main_.
  setOpen(false);
}

// Finds an action by its object name; null when there is none.
QPushButton* SpeedDial::action(const QString& objectName) const {
  for (auto* b : buttons_)
    if (b->objectName() == objectName) return b;
  return nullptr;
}

// Opening puts the keyboard on the first action, the lowest one. Closing gives the focus to the
// main button only if the button is visible and the window's focus widget lies inside the dial.
void SpeedDial::setOpen(bool open) {
  open_ = open;
  column_->setVisible(open);
  main_->setIcon(posIcon(open ? PosIcon::clear : PosIcon::plus, Qt::white, 28));
  adjustSize();
  place();
  if (open && !buttons_.empty()) buttons_.front()->setFocus(Qt::TabFocusReason);
  else if (!open && main_->isVisible() && isAncestorOf(focusWidget())) main_->setFocus(Qt::OtherFocusReason);
}

// Anchored by its lower right corner, so the dial grows upwards when opened. In an 800 x 600
// parent, a dial of 200 x 150 with a margin of 16 stands at 584, 434. Without a parent nothing is
// done.
void SpeedDial::place(int margin) {
  if (!parentWidget()) return;
  adjustSize();
  const QSize s = sizeHint();
  resize(s);
  move(parentWidget()->width() - s.width() - margin, parentWidget()->height() - s.height() - margin);
  raise();
}

void SpeedDial::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && open_) {
    setOpen(false);
    return;
  }
  QWidget::keyPressEvent(e);
}

// Returning true stops the event, so a handled key or click goes no further. Labels act on a left
// release within their bounds; Enter works whether the dial is open or closed, Escape and the
// arrows only while it is open.
bool SpeedDial::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease)
    if (auto* label = qobject_cast<QLabel*>(o); label && label->buddy()) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton && label->rect().contains(m->position().toPoint())) {
        if (auto* b = qobject_cast<QPushButton*>(label->buddy())) b->click();
        return true;
      }
    }
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (auto* b = qobject_cast<QPushButton*>(o)) {
        b->click();
        return true;
      }
    }
  }
  if (e->type() == QEvent::KeyPress && open_) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape) {
      setOpen(false);
      return true;
    }
    // Up and down walk the open column (the first action is the lowest).
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
      std::vector<QPushButton*> order = buttons_;
      // With the main button at 0 and actions A and B at 1 and 2, up from A goes to B and down
      // from A goes to the main button. Past either end the focus stays, yet the key is still
      // consumed.
      order.insert(order.begin(), main_);
      auto it = std::find(order.begin(), order.end(), o);
      if (it != order.end()) {
        int i = static_cast<int>(it - order.begin()) + (k->key() == Qt::Key_Up ? 1 : -1);
        if (i >= 0 && i < static_cast<int>(order.size())) order[i]->setFocus(Qt::TabFocusReason);
        return true;
      }
    }
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace lumora::app
