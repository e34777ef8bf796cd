#pragma once
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace lumora::app {

// The keyboard-wedge scanner: a scanner types its code and Enter faster than a person does. The
// listener watches the keys of the page's window, whatever has the focus there, groups the printable
// characters the main keyboard's keys make as they are pressed that come within 200 ms of each other
// (a longer pause drops what came before it), and hands the group over at the release of the main
// Enter key. Keys count only
// while the window is the active one and no dialog, menu or modal window is open over the page
// (a page that stands in a dialog itself listens while that dialog is the top one).
// The Enter that ends a group is taken by the listener alone (the focused tile or button never
// sees it); Enter in a text field being typed into ends that typing and is no scan, unless the page
// takes a scanner's Enter (setScannerEnter).
class KeyboardWedge : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kPauseMs = 200;

  explicit KeyboardWedge(QWidget* page);
  ~KeyboardWedge() override;

  // Milliseconds of a steady clock; tests hand in their own.
  void setClock(std::function<qint64()> now) { now_ = std::move(now); }
  QString pending() const { return buffer_; }
  // A scanner's Enter: the keypad's also hands the text over, and the press of an Enter that ends a
  // code is taken by the listener, so the control that has the focus (a line, a button) is not pressed.
  void setScannerEnter(bool on) { scannerEnter_ = on; }

 signals:
  // Enter on the main keyboard: what was collected, possibly empty.
  void scanned(const QString& text);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void attach();
  bool keysCount() const;
  void collect(const QKeyEvent* ke);
  bool pageInView() const;
  static bool typingIntoField();

  QPointer<QWidget> page_;
  QPointer<QWindow> window_;
  QElapsedTimer steady_;
  std::function<qint64()> now_;
  QString buffer_;
  qint64 last_ = 0;
  bool scannerEnter_ = false;
  bool swallowing_ = false;  // the Enter being pressed ends a scan
};

}  // namespace lumora::app
