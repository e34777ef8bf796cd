#pragma once
// The content pane of the page of menus and of the settings list, and the menu dispatch that finds
// the screen of an entry.
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

#include "shell/menu_dispatch.h"

namespace lumora {
class Context;
}

namespace lumora::app {

class Navigator;

// The replace-entry operation a screen in the pane is handed (as the router's data): shows another
// entry's screen in the same pane.
using ReplaceEntry = std::function<void(const nlohmann::ordered_json& entry)>;

// The screen for a dispatch answer: the generated screens, the router's screen, "Terkunci", or a
// clear message when the entry's table or screen description is not on the device.
QWidget* screenFor(Context& ctx, const shell::MenuTarget& target, const ReplaceEntry& replace, QWidget* context);

// ClickMenuData: the screen of an entry for the pane.
QWidget* ClickMenuData(Context& ctx, const QString& status, const nlohmann::ordered_json& entry, QWidget* context,
                       const ReplaceEntry& replace);

// PageContent: the pane showing one entry's screen (none: an empty text). Its own page stack, so
// screens opened from it open inside it.
class PageContent : public QWidget {
  Q_OBJECT
 public:
  PageContent(Context& ctx, const nlohmann::ordered_json& entry, ReplaceEntry replace, QWidget* parent = nullptr);
  // Shows another entry (the page's rebuild): the dispatch runs again.
  void setEntry(const nlohmann::ordered_json& entry);
  const nlohmann::ordered_json& entry() const { return entry_; }
  QWidget* screen() const;
  Navigator* pages() const { return pages_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Context& ctx_;
  nlohmann::ordered_json entry_;
  ReplaceEntry replace_;
  Navigator* pages_;
};

}  // namespace lumora::app
