/*
 * Draws the row of top-menu entries and carries a tap from its checks to the entry's screen.
 * menuAtasRow just reports the tapped entry; its owner passes it to tapMenuAtas, which may refuse
 * it, and otherwise calls the given open function once the menu lock agrees. onAddDataMenuHeader
 * has the shape such a function needs and shows the screen as a dialog card. The closing callback
 * travels along the whole way, so the owner can redraw its row at the end.
 */
#include "app/shell/menu_atas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "app/router/set_action.h"
#include "app/shell/bio_metric.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "common/location.h"
#include "shell/menu_dispatch.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

// Reads entries and the download sum afresh on each call. If reading the entries fails, the row
// comes back empty rather than null.
QWidget* menuAtasRow(Context& ctx, int picture, double fontSize, bool* running,
                     std::function<void(const Json&)> onTap) {
  auto* row = new QWidget;
  row->setObjectName("menuAtas");
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(4, 4, 4, 4);
  h->setSpacing(2);
  std::vector<Json> entries;
  int64_t sum = 0;
  guarded(ctx, "menuAtas", [&] {
    entries = shell::entriesOf(ctx, "Menu Atas");
    sum = shell::downloadSum(ctx);
  });
  // Written even after a failed read, where the sum is still 0 and the answer is false; a sum of 3
  // gives true.
  if (running) *running = sum > 0;
  for (const auto& entry : entries) {
    const auto look = shell::topMenuLook(ctx, entry, sum);
    // The entry is copied into the handler, as the vector ends with this function.
    auto* item = new TapArea([onTap, entry] { onTap(entry); });
    item->setObjectName("menuAtas_" + entryText(entry, "nama"));
    auto* col = new QVBoxLayout(item);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    QWidget* pic = nullptr;
    switch (look.picture) {
      case shell::TopMenuLook::Picture::sidikJari:
        pic = shellIcon("fingerprint", picture, Qt::white);
        break;
      case shell::TopMenuLook::Picture::loading: {
        auto* l = new QLabel;
        l->setObjectName("menuAtasLoading");
        // The label owns the animation, so both go when the row is rebuilt.
        auto* movie = new QMovie(assetPath("assets/images/loading.gif"), {}, l);
        movie->setScaledSize(QSize(picture, picture));
        l->setMovie(movie);
        l->setFixedSize(picture, picture);
        movie->start();
        pic = l;
        break;
      }
      case shell::TopMenuLook::Picture::icon:
        pic = hostPicture(ctx, entryText(entry, "icon"), picture, picture);
        break;
    }
    col->addWidget(pic, 0, Qt::AlignHCenter);
    auto* label = new QLabel(QString::fromStdString(look.label));
    label->setObjectName("menuAtasLabel");
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(sizedFont(fontSize, true));
    label->setStyleSheet("color: white; background: transparent;");
    col->addWidget(label);
    h->addWidget(item, 1);
  }
  return row;
}

void tapMenuAtas(Context& ctx, QWidget* context, const Json& entry,
                 std::function<void(const Json&, std::function<void()>)> open, std::function<void()> rebuild) {
  std::string refusal;
  // An error during the check ends the tap, just as a refusal does.
  if (!guarded(ctx, "tapMenuAtas", [&] { refusal = shell::startWorkRefusal(ctx, entry); })) return;
  if (!refusal.empty()) {
    ctx.ui().toast(refusal);
    return;
  }
  showLoaderDialog(context);
  bool mocked = false;
  // Guarded by itself so that an error cannot skip the popDialog that takes the wait dialog away.
  guarded(ctx, "getMocked", [&] { mocked = getMocked(ctx); });
  if (mocked) {
    popDialog(context);
    ctx.ui().toast(shell::kMockLocation);
    if (rebuild) rebuild();
    return;
  }
  // Cleared before the lock and the screen, so neither starts with another form's values.
  ctx.formSlots.setResetdata();
  popDialog(context);
  QPointer<QWidget> where(context);
  // The answer may come after the row's owner has gone, so the entry is held by value and the
  // owner is tested first.
  setActionMenu(ctx, context, entryText(entry, "nama"), [where, entry, open, rebuild](bool ok) {
    if (!where) return;
    if (!ok) {
      if (rebuild) rebuild();
      return;
    }
    // open is given an empty function when there is no rebuild, so it can call closed without a
    // test.
    open(entry, rebuild ? rebuild : std::function<void()>([] {}));
  });
}

void onAddDataMenuHeader(Context& ctx, QWidget* context, const Json& entry, std::function<void()> closed) {
  ctx.formSlots.setResetdata();
  DialogHost* host = dialogHostOf(context);
  QWidget* screen = setAction(ctx, entryText(entry, "class"), entry, {}, context);
  // Without a host or a screen nothing can be shown: the unplaced screen is freed here, and closed
  // still runs so the caller is not left waiting.
  if (!host || !screen) {
    delete screen;
    if (closed) closed();
    return;
  }
  auto* card = new QWidget;
  card->setObjectName("menuAtasDialog");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet("#menuAtasDialog { background: white; border-radius: 10px; }");
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(0, 8, 0, 8);
  col->addWidget(screen);
  // A window 900 high gives a card of 750; without a window the height is 600.
  const int height = context && context->window() ? qRound(context->window()->height() / 1.2) : 600;
  card->setFixedSize(600, height);
  // Tied to the card's destruction, so closed runs whichever way the dialog ends.
  if (closed) QObject::connect(card, &QObject::destroyed, [closed] { closed(); });
  // A click beside it leaves it open; Escape closes it as its own close icon does.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), card);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QPointer<QWidget> cardRef(card);
  QPointer<DialogHost> hostRef(host);
  QObject::connect(escape, &QShortcut::activated, card, [hostRef, cardRef] {
    // Acts just while this card is on top, so Escape does not close it beneath another dialog.
    if (cardRef && hostRef && hostRef->topCard() == cardRef) hostRef->closeDialog(cardRef);
  });
  host->open(card, false);
}

}  // namespace lumora::app
