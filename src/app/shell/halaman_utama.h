#pragma once
// The tabbed main menu (HalamanUtama) and its pages: the main-menu page with the balances, the
// "Menu Atas" row and the "Menu Utama" grid; the reports tab; "Orderan Online"; the profile tab.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

class QStackedWidget;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

// ClickMenu: after the menu lock, pushes the screen of an "Otomatis" or "Manual" entry over context
// and calls closed when it is closed again; other statuses open nothing.
void ClickMenu(Context& ctx, const QString& status, const nlohmann::ordered_json& entry, QWidget* context,
               std::function<void()> closed);

// getMenuUtama: the framed "Menu Utama" grid, four tiles a row.
QWidget* getMenuUtama(Context& ctx, QWidget* context);

// OrderanOnline: the placeholder page of online orders.
class OrderanOnline : public QWidget {
  Q_OBJECT
 public:
  explicit OrderanOnline(Context& ctx, QWidget* parent = nullptr);
};

// Menuutama: the main-menu tab.
class Menuutama : public QWidget {
  Q_OBJECT
 public:
  explicit Menuutama(Context& ctx, QWidget* parent = nullptr);
  void rebuild();
  bool refreshPending() const { return refresh_.isActive(); }
  static constexpr int kRefreshMs = 5000;

 private:
  Context& ctx_;
  QVBoxLayout* body_;
  QTimer refresh_;
};

// HalamanUtama: the four tabs and the bottom bar with its round centre button.
class HalamanUtama : public QWidget {
  Q_OBJECT
 public:
  explicit HalamanUtama(Context& ctx, QWidget* parent = nullptr);
  int currentIndex() const;
  // _HalamanUtama.onTabTapped: web and cart need an open shift.
  void onTabTapped(int index);
  // The centre button: the counter choice, then the cashier screen.
  void onPos();
  // Back to the home screen beneath (the bar's back arrow and Escape).
  void goHome();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  Context& ctx_;
  QStackedWidget* tabs_;
  QWidget* bar_;
  void paintBar();
};

}  // namespace lumora::app
