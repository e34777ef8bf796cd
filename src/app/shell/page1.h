#pragma once
// Page1: the home screen's sidebar: the shop, the top-menu entries, the four workspace cards and the
// application's version. The cards and entries are the gates of the shell.
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/shell/page_switch.h"

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class WorkSpaceSelectionCard;

// _Page1.getPOSset: chooses the counter ("PILIH METODE POS" for restaurants and clinics) and opens it
// through open(1, page key).
void getPOSset(Context& ctx, QWidget* context, const PageSwitch& open);

class Page1 : public QWidget {
  Q_OBJECT
 public:
  Page1(Context& ctx, PageSwitch onTabTapped, QWidget* parent = nullptr);
  // Builds the column again from the current state (shift, downloads, selected card).
  void rebuild();
  QList<WorkSpaceSelectionCard*> cards() const { return cards_; }
  bool refreshPending() const { return refresh_.isActive(); }

  void tapMenuUtama();
  void tapMenuPOS();
  void tapOrderanOnline();
  void tapPengaturan();
  // _Page1.setKeluarData: leaves the current page for (index, pageKey); the cashier page asks first.
  void setKeluarData(int index, const QString& pageKey);

  static constexpr int kWidth = 180;
  static constexpr int kRefreshMs = 10000;

 signals:
  // A top-menu sheet closed or the last table download ended: figures on screen may be stale.
  void storeChanged();

 private:
  void switchTo(int index, const QString& pageKey);
  Context& ctx_;
  PageSwitch onTabTapped_;
  QVBoxLayout* column_;
  QTimer refresh_;
  bool downloading_ = false;
  QList<WorkSpaceSelectionCard*> cards_;
};

}  // namespace lumora::app
