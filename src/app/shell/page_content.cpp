/*
 * Turns a menu entry into the widget that shows it and hosts that widget in a pane with its own
 * Navigator. PageContent::setEntry passes the entry to ClickMenuData, which asks the shell
 * dispatch for a target, and screenFor builds the widget for the target's kind. The replace
 * callback travels the same path to the router's screens. Where no screen results, a message or an
 * empty label stands in, so the pane is given a widget for every entry.
 */
#include "app/shell/page_content.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/router/set_action.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {
namespace {

QLabel* message(const QString& text, const QString& name) {
  auto* l = new QLabel(text);
  l->setObjectName(name);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(20);
  f.setBold(true);
  l->setFont(f);
  l->setStyleSheet("color: #2d3a4f;");
  return l;
}

}  // namespace

// Returns null only for kind none or when koneksiWidget does; a null from the router becomes the
// not-found message. Callers must therefore test the result, as setEntry does.
QWidget* screenFor(Context& ctx, const shell::MenuTarget& target, const ReplaceEntry& replace, QWidget* context) {
  using Kind = shell::MenuTarget::Kind;
  const QString nama = QString::fromStdString(target.nama);
  switch (target.kind) {
    case Kind::generated:
      return koneksiWidget(ctx, target.table, nama);
    case Kind::action: {
      QWidget* w = setAction(ctx, QString::fromStdString(target.action), target.isi, ActionData(replace), context);
      return w ? w : message("Data Tidak Di Temukan", "dataTidakDitemukan");
    }
    case Kind::terkunci:
      return message("Terkunci", "terkunci");
    case Kind::missing:
      return message("Data Tidak Di Temukan", "dataTidakDitemukan");
    case Kind::none:
      break;
  }
  return nullptr;
}

QWidget* ClickMenuData(Context& ctx, const QString& status, const nlohmann::ordered_json& entry, QWidget* context,
                       const ReplaceEntry& replace) {
  shell::MenuTarget target;
  // If the dispatch fails under the guard, target is not used and the not-found message is shown.
  if (!guarded(ctx, "ClickMenuData", [&] { target = shell::ClickMenuData(ctx, status.toStdString(), entry); }))
    return message("Data Tidak Di Temukan", "dataTidakDitemukan");
  return screenFor(ctx, target, replace, context);
}

PageContent::PageContent(Context& ctx, const nlohmann::ordered_json& entry, ReplaceEntry replace, QWidget* parent)
    : QWidget(parent), ctx_(ctx), replace_(std::move(replace)) {
  setObjectName("pageContent");
  setAttribute(Qt::WA_TranslucentBackground);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  pages_ = new Navigator;
  pages_->setObjectName("pageContentPages");
  col->addWidget(pages_);
  setEntry(entry);
}

// Index 0 is the entry's own screen at the bottom of the stack, not a page opened on top of it.
QWidget* PageContent::screen() const { return pages_->count() ? pages_->widget(0) : nullptr; }

// Pages opened from the old screen are popped first, so that replaceTop swaps the bottom one and
// nothing of the previous entry stays above it.
void PageContent::setEntry(const nlohmann::ordered_json& entry) {
  entry_ = entry;
  while (pages_->canPop()) pages_->pop();
  QWidget* screen = nullptr;
  if (entry.is_null() || entry.empty()) {
    screen = message("", "pageContentEmpty");
  } else {
    // The key and its type are both checked because get<std::string>() throws on a non-string;
    // otherwise the status is passed as empty text.
    const QString status = entry.contains("status") && entry["status"].is_string()
                               ? QString::fromStdString(entry["status"].get<std::string>())
                               : QString();
    screen = ClickMenuData(ctx_, status, entry, this, replace_);
  }
  if (!screen) screen = message("", "pageContentEmpty");
  pages_->replaceTop(screen);
}

void PageContent::paintEvent(QPaintEvent*) {
  // 0xfff1f7fb, rounded except the lower left corner.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(cornerPath(rect(), 20, 20, 20, 0), QColor::fromRgba(0xfff1f7fb));
}

}  // namespace lumora::app
