/*
 * Shows a title and a fixed notice in the middle of an otherwise empty page. Both constructors end
 * in build(), one with a title bar and one without. Being shown brings the keyboard focus to the
 * page, which lets its key handler see Escape and close it through Finish().
 */
#include "app/common/placeholder_page.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/common/header.h"
#include "app/common/navigator.h"

namespace lumora::app {

// Has no bar, and screen() stays empty.
PlaceholderPage::PlaceholderPage(const QString& actionWord, const QString& title, QWidget* parent)
    : QWidget(parent), action_(actionWord), title_(title) {
  build(nullptr);
}

PlaceholderPage::PlaceholderPage(const Context& ctx, const QString& actionWord, const QString& screen,
                                 const QString& title, QWidget* parent)
    : QWidget(parent), action_(actionWord), screen_(screen), title_(title) {
  build(ColorBarr(ctx, title));
}

void PlaceholderPage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The keyboard comes along, so Escape closes the page.
  if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
}

// Only a plain Escape closes the page; with a modifier held it goes to QWidget like other keys.
// Finish() does nothing where no page can be popped.
void PlaceholderPage::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    Finish(this);
    return;
  }
  QWidget::keyPressEvent(e);
}

void PlaceholderPage::build(QWidget* bar) {
  setFocusPolicy(Qt::StrongFocus);
  setObjectName("placeholder_" + action_);
  // Without this attribute a QWidget subclass does not paint the background its style sheet sets.
  setAttribute(Qt::WA_StyledBackground);
  // The selector uses the object name set above, which keeps the background to this page and off
  // the labels inside it.
  setStyleSheet("#placeholder_" + action_ + " { background: #f4f6fa; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  if (bar) col->addWidget(bar);
  // This stretch and the equal one at the end hold the two labels in the vertical middle.
  col->addStretch();
  auto* t = new QLabel(title_);
  t->setObjectName("placeholderTitle");
  t->setAlignment(Qt::AlignCenter);
  // A title that contains markup is shown as written.
  t->setTextFormat(Qt::PlainText);
  QFont f = t->font();
  f.setPixelSize(26);
  f.setBold(true);
  t->setFont(f);
  t->setStyleSheet("color: #2d3a4f;");
  auto* sub = new QLabel("Halaman ini belum tersedia di versi ini");
  sub->setObjectName("placeholderText");
  sub->setAlignment(Qt::AlignCenter);
  sub->setStyleSheet("color: #6b778c;");
  col->addWidget(t);
  col->addWidget(sub);
  col->addStretch();
}

}  // namespace lumora::app
