#pragma once
#include <QStackedWidget>
#include <functional>
#include <vector>

namespace lumora::app {

// The page stack of a window (or of the home screen's content pane).
class Navigator : public QStackedWidget {
  Q_OBJECT
 public:
  explicit Navigator(QWidget* parent = nullptr);

  // Pushes page on top; onClosed runs when it is popped again.
  void push(QWidget* page, std::function<void()> onClosed = {});
  // Puts page in place of the top page (or as the first page).
  void replaceTop(QWidget* page);
  bool canPop() const { return count() > 1; }
  void pop();
  // Pushes page over the first page alone: every page between them is taken away, unanswered.
  void pushOverFirst(QWidget* page);
  QWidget* top() const { return currentWidget(); }

 private:
  std::vector<std::function<void()>> onClosed_;
};

// Navigate: pushes screen onto the navigator that holds context.
void Navigate(QWidget* context, QWidget* screen, std::function<void()> onClosed = {});
// Finish: closes the dialog or page that holds context; does nothing when no page can be closed.
void Finish(QWidget* context);
// The nearest navigator that holds w (the root's when none nearer).
Navigator* navigatorOf(QWidget* w);
// The window's own page stack, whose first page is the home screen.
Navigator* rootNavigatorOf(QWidget* w);
// Whether screen (or the page that holds it) stands above another page of its navigator.
bool pushedAsPage(const QWidget* screen);
// A pushed screen's way back: backButton (may be null) shows only while the screen stands above another
// page, and Escape that no control inside took closes it.
void backWhenPushed(QWidget* screen, QWidget* backButton);

}  // namespace lumora::app
