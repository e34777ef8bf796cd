/*
 * Builds the program's push buttons, coloured by status and label and set in a padded box, and the
 * one-button message dialog. Both Button forms style the button first and box it last; between the
 * two they decide whether it is enabled and what a press runs. The dialog is built as a loose
 * card, which showAlertButton hands to the window's dialog host, and its OK button closes it
 * through the same host.
 */
#include "app/common/buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/router/set_action.h"
#include "common/context.h"

namespace lumora::app {
namespace {

QPushButton* styledButton(const Context& ctx, const QString& status, const QString& label) {
  auto* b = new QPushButton(label);
  b->setObjectName("button");
  b->setCursor(Qt::PointingHandCursor);
  b->setFont(sizedFont(ctx.setting_size.font_sedang));
  // Hover and pressed shades derive from this one colour by brightness: for the blue, whose
  // brightest channel is 177, hover comes to about 191 (x 1.08) and pressed to about 154 (/ 1.15).
  QColor c = buttonColor(status, label);
  b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid transparent;"
                                  " border-radius: 18px; padding: 8px 22px; min-height: 16px; }"
                                  "QPushButton:focus { border-color: #0b1f33; }"
                                  "QPushButton:hover { background: %2; }"
                                  "QPushButton:pressed { background: %3; }"
                                  "QPushButton:disabled { background: rgba(0,0,0,31); color: rgba(0,0,0,97); }")
                       .arg(c.name(), c.lighter(108).name(), c.darker(115).name()));
  return b;
}

QWidget* boxed(QPushButton* b) {
  auto* box = new QWidget;
  box->setObjectName("buttonBox");
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(40, 20, 40, 0);
  l->addWidget(b);
  return box;
}

}  // namespace

QColor buttonColor(const QString& status, const QString& label) {
  // A cancelling label wins over the status, so "Batalkan Pesanan" with the status "wa" is red,
  // not green.
  if (label == "Batalkan Layanan" || label == "Batalkan Pesanan" || status == "hapus")
    return QColor::fromRgba(0xFFF44336);
  if (status == "wa" || status == "edit") return QColor::fromRgba(0xFF4CAF50);
  return QColor::fromRgba(0xff0256b1);
}

QWidget* Button(Context& ctx, QWidget* context, const QString& status, const QString& label, const QString& action,
                const nlohmann::ordered_json& data) {
  QPushButton* b = styledButton(ctx, status, label);
  if (action == "actiondata") {
    // A description cannot carry a press handler, so this button has nothing to run.
    b->setEnabled(false);
    return boxed(b);
  }
  if (status == "proses") {
    // The context widget may be gone by the time of the press, so it is held weakly and the button
    // itself stands in. ctx is captured by reference and must outlive the button.
    QPointer<QWidget> where(context ? context : b);
    QObject::connect(b, &QPushButton::clicked, b, [&ctx, where, b, action, data] {
      SetActionButtonProses(ctx, action, data, where ? where.data() : b);
    });
  }
  return boxed(b);
}

QWidget* Button(Context& ctx, QWidget*, const QString& status, const QString& label, std::function<void()> onPressed) {
  QPushButton* b = styledButton(ctx, status, label);
  // An empty function would throw when called, so without a handler the button is disabled and
  // left unconnected.
  b->setEnabled(static_cast<bool>(onPressed));
  if (onPressed) QObject::connect(b, &QPushButton::clicked, b, [onPressed] { onPressed(); });
  return boxed(b);
}

QWidget* AlertButton(QWidget* context, const QVariant& message) {
  QHBoxLayout* row = nullptr;
  QWidget* card = informasiCard("alertButtonDialog", displayText(message), row);
  auto* ok = dialogTextButton("OK", "alertOk");
  row->addWidget(ok);
  QPointer<QWidget> where(context);
  // popDialog closes the topmost dialog of the window, which is this card only while nothing is
  // open above it.
  QObject::connect(ok, &QPushButton::clicked, card, [where, card] { popDialog(where ? where.data() : card); });
  return card;
}

void showAlertButton(QWidget* context, const QVariant& message) {
  DialogHost* host = dialogHostOf(context);
  QWidget* card = AlertButton(context, message);
  if (!host) {
    // The card has no parent until the host opens it, so without a host it must be deleted here.
    delete card;
    return;
  }
  host->open(card, true);
}

}  // namespace lumora::app
