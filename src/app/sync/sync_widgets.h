#pragma once
// The pieces the "Resubmit Data" and "Sync Data" screens share: a title bar with white action icons
// and the line that shows one table with its picture, name and counts.
#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

#include "app/common/header.h"

class QMovie;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

// A white icon button of a title bar.
class BarActionButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Icon { hapus, reload, proses };
  BarActionButton(Icon icon, const QString& tooltip, int size, QWidget* parent = nullptr);
  Icon icon() const { return icon_; }

 protected:
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void paintEvent(QPaintEvent*) override;

 private:
  Icon icon_;
  int iconSize_;
};

// The theme-coloured bar with rounded bottom corners (30), a back arrow, the title at
// setting_size.font_besar and the given action buttons at its right end.
TitleBar* ColorBarrAction(const Context& ctx, const QString& title, const QList<QAbstractButton*>& actions);

// One table as the two screens show it: a white box (corners 20, padding 10) with the picture box,
// the name, the count and, below it, a struck-through status word.
class TableLine : public QWidget {
  Q_OBJECT
 public:
  TableLine(const Context& ctx, QWidget* parent = nullptr);
  // How the status word under the count is drawn: struck through in grey (a finished state), or in
  // red (a failure that waits for the user).
  enum class StatusLook { done, failed };
  // busy: the animated loading picture instead of the table's icon (server path, "" for none).
  void setLine(const QString& name, const QString& iconPath, bool busy, const QString& count, const QString& status,
               StatusLook look = StatusLook::done);
  StatusLook statusLook() const { return look_; }
  bool busy() const { return busy_; }
  QString name() const;
  QString count() const;
  // The status word under the count; empty when none is shown.
  QString status() const;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  const Context& ctx_;
  QWidget* pictureBox_;
  QWidget* picture_ = nullptr;
  QString iconPath_;
  bool busy_ = false;
  bool built_ = false;
  StatusLook look_ = StatusLook::done;
  QLabel* name_;
  QLabel* count_;
  QLabel* status_;
};

// The animated "assets/images/loading.gif" at side by side.
QWidget* LoadingPicture(int side);

// The screens' always-scrollable list (padding 1); its column is handed back in list.
QScrollArea* ScreenList(QVBoxLayout** list);
// Puts the list 5 down from its top once it can scroll.
void initialScroll(QScrollArea* area);

// The section heading: the text view at the window's height / 60, left-aligned.
QWidget* SectionHeading(const QString& text, QWidget* window);

}  // namespace lumora::app
