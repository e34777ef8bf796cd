#pragma once
// Whether what a user reads and presses on a screen is whole and in view: every shown label's text
// fits its room (or is elided on purpose), every text button is as wide as its text needs, and every
// label and button outside a scrolled list lies wholly inside the pane, cut by no parent and covered
// by no sibling. A list's rows are checked for their text only: the list scrolls to the rest.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QRegion>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include "support/form_page.h"

namespace lumora::testing {

inline bool inScrolledList(const QWidget* w, const QWidget* pane) {
  for (const QWidget* p = w->parentWidget(); p && p != pane; p = p->parentWidget())
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && w->parentWidget() != area) return true;
  return false;
}

inline QString describe(const QWidget* w) {
  QString text;
  if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text().isEmpty() ? b->toolTip() : b->text();
  return w->metaObject()->className() + QString(" ") + w->objectName() + " \"" + text.left(40) + "\"";
}

// Whether a rich-text label's text, laid out as the label lays it, fits its room.
inline bool richTextFits(const QLabel* l) {
  QTextDocument doc;
  doc.setDefaultFont(l->font());
  doc.setDocumentMargin(0);
  doc.setHtml(l->text());
  const QRect room = l->contentsRect();
  if (l->wordWrap()) {
    doc.setTextWidth(room.width());
    return doc.size().height() <= room.height() + 1;
  }
  return doc.idealWidth() <= room.width() + 1;
}

// The labels and buttons under pane that are cut, each described.
inline QStringList cutOrHidden(QWidget* pane) {
  QStringList out;
  for (const QString& l : clippedLabels(pane)) {
    // A rich-text label is measured as laid out, not by its markup.
    const QString name = l.section(':', 0, 0);
    const auto* label = name.isEmpty() ? nullptr : pane->findChild<QLabel*>(name);
    if (label && label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text()) && richTextFits(label))
      continue;
    out << "text cut: " + l;
  }
  for (QWidget* w : pane->findChildren<QWidget*>()) {
    auto* label = qobject_cast<QLabel*>(w);
    auto* button = qobject_cast<QAbstractButton*>(w);
    if ((!label && !button) || !w->isVisibleTo(pane)) continue;
    if (label && label->text().isEmpty() && label->pixmap().isNull()) continue;
    if (button && !button->text().isEmpty() && button->width() < button->sizeHint().width())
      out << "text cut: " + describe(w) + QString(" %1 < %2").arg(button->width()).arg(button->sizeHint().width());
    if (inScrolledList(w, pane)) continue;
    const QRect inPane(w->mapTo(pane, QPoint()), w->size());
    if (!pane->rect().contains(inPane) || !(QRegion(w->rect()) - w->visibleRegion()).isEmpty())
      out << "not wholly in view: " + describe(w);
  }
  return out;
}

}  // namespace lumora::testing
