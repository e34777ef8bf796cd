/*
 * Builds the box for a list without rows from a look. emptyNotice fills a vertical layout from top
 * to bottom, so the order of its add calls is the order on screen, and fades the picture through
 * fadeWidget. The box comes back without a parent, so the caller has to place it.
 */
#include "app/common/empty_notice.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

#include "app/common/theme.h"
#include "common/context.h"

namespace lumora::app {

void fadeWidget(QWidget* w, double opacity) {
  auto* effect = new QGraphicsOpacityEffect(w);
  effect->setOpacity(opacity);
  // The widget owns its effect and deletes the one it had, so a second call replaces the fade.
  w->setGraphicsEffect(effect);
}

EmptyNoticeLook listEmptyLook(const Context& ctx, const QString& name) {
  return {.name = name,
          .margins = std::nullopt,
          .gap = 0,
          .centred = true,
          .textStyle = "color: #5c6b7f;",
          .font = sizedFont(ctx.setting_size.font_sedang, true),
          .fade = 0.5};
}

EmptyNotice emptyNotice(const QString& text, QWidget* picture, const EmptyNoticeLook& look) {
  auto* box = new QWidget;
  box->setObjectName(look.name);
  auto* v = new QVBoxLayout(box);
  if (look.margins) v->setContentsMargins(*look.margins);
  if (look.spacing >= 0) v->setSpacing(look.spacing);
  if (look.centred) v->addStretch();
  auto* label = new QLabel(text);
  label->setObjectName(look.textName.isEmpty() ? look.name + "Text" : look.textName);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(look.wrap);
  if (look.font) label->setFont(*look.font);
  label->setStyleSheet(look.textStyle);
  v->addWidget(label);
  // This comes on top of the layout's own spacing.
  if (look.gap > 0) v->addSpacing(look.gap);
  fadeWidget(picture, look.fade);
  v->addWidget(picture, 0, Qt::AlignHCenter);
  if (look.centred) v->addStretch();
  return {box, label};
}

}  // namespace lumora::app
