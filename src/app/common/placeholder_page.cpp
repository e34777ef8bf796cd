#include "app/common/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace lumora::app {

PlaceholderPage::PlaceholderPage(const QString& actionWord, const QString& title, QWidget* parent)
    : QWidget(parent), action_(actionWord) {
  setObjectName("placeholder_" + actionWord);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("background: #f4f6fa;");
  auto* col = new QVBoxLayout(this);
  col->addStretch();
  auto* t = new QLabel(title);
  t->setObjectName("placeholderTitle");
  t->setAlignment(Qt::AlignCenter);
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
