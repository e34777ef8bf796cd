#pragma once
// A round floating button that, when pressed, opens a short column of labelled actions above itself;
// pressing it again, Escape, or choosing an action closes the column.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace lumora::app {

class SpeedDial : public QWidget {
  Q_OBJECT
 public:
  struct Action {
    QIcon icon;
    QString label;
    QString objectName;
    std::function<void()> run;
  };
  SpeedDial(QColor color, std::vector<Action> actions, QWidget* parent = nullptr);
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  QPushButton* mainButton() const { return main_; }
  // The action's button, found by its object name (null when none).
  QPushButton* action(const QString& objectName) const;
  // Keeps its bottom-right corner margin away from its parent's bottom-right corner.
  void place(int margin = 18);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QColor color_;
  bool open_ = false;
  QWidget* column_ = nullptr;
  QPushButton* main_ = nullptr;
  std::vector<QPushButton*> buttons_;
};

}  // namespace lumora::app
