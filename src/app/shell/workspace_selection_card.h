#pragma once
#include <QString>
#include <QWidget>
#include <functional>

#include "app/shell/shell_support.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// WorkSpaceSelectionCard: one of the sidebar's four cards, a white box with the icon and title in the
// theme colour; the selected card carries a small tab with an arrow at its side.
class WorkSpaceSelectionCard : public TapArea {
  Q_OBJECT
 public:
  WorkSpaceSelectionCard(const Context& ctx, bool selected, std::function<void()> onTap, const QString& icon,
                         const QString& title, QWidget* parent = nullptr);
  bool selected() const { return selected_; }
  QString title() const { return title_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool selected_;
  QString title_;
  QColor theme_;
};

}  // namespace lumora::app
