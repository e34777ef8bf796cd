#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace lumora::app {

// Dialogs drawn over the window on a dimmed scrim, one above the other, as the root navigator's routes.
// The keyboard stays inside the top dialog (Tab cycles through its controls); Escape closes a
// dismissible one (a question's negative answer); the wait dialog ignores it. When a dialog closes, the
// focus goes back where it was before the dialog opened.
class DialogHost : public QWidget {
  Q_OBJECT
 public:
  explicit DialogHost(QWidget* window);
  // Opens card above everything; a dismissible dialog also closes on a click on the scrim and on Escape.
  void open(QWidget* card, bool dismissible);
  // As open, with Escape on its own: a dialog that a click beside it leaves open may still close by Escape.
  void open(QWidget* card, bool dismissible, bool closesOnEscape);
  // A dismissible dialog whose card (with its scrim) is kept when it closes, hidden, so the same card
  // can open again without being built anew; forget(card) lets it go. openKept opens a card kept so;
  // false when it is not this host's kept card or is open now.
  void openKeeping(QWidget* card);
  bool openKept(QWidget* card);
  void forget(QWidget* card);
  // A modal bottom sheet: the card along the bottom edge, heightFraction of the window high; a click
  // above it closes it.
  void openSheet(QWidget* card, double heightFraction);
  // Closes the top dialog (the system's "pop with the result dialog").
  void popDialog();
  // Closes the dialog of that card wherever it is in the stack (nothing when it is not open).
  void closeDialog(QWidget* card);
  int openCount() const { return static_cast<int>(stack_.size()); }
  QWidget* topCard() const { return stack_.empty() ? nullptr : stack_.back().card; }

 signals:
  // A dialog opened or closed.
  void stackChanged();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  struct Entry {
    QWidget* scrim;
    QWidget* card;
    bool dismissible;
    bool closesOnEscape;
    QPointer<QWidget> focusBefore;
    double sheetHeight = 0;  // above 0: a bottom sheet of that fraction of the window's height
    bool kept = false;       // closing hides the scrim and card instead of deleting them
  };
  void openOn(QWidget* scrim, QWidget* card, bool dismissible, bool closesOnEscape, bool kept);
  void remove(size_t index);
  void layoutAll();
  std::vector<Entry> stack_;
};

DialogHost* dialogHostOf(QWidget* context);

// The "INFORMASI" confirmation with "Tidak" and "Ya"; "Ya" runs onYes and nothing else. The text is
// shown as plain text, whatever it holds; a detail (an address, ...) stands below it, selectable.
void showAlertDialogProses(QWidget* context, const QString& text, std::function<void()> onYes,
                           const QString& detail = {});
// The wait dialog "Mohon Tunggu..."; it cannot be dismissed by a click outside or by Escape.
void showLoaderDialog(QWidget* context);
// A dismissible dialog titled title with one entry per choice (a list of listSize when given); a
// click or Enter on an entry runs onChoose with its index and leaves closing the dialog to it. The
// entries are named objectName + "_" + their index. Null when context is in no window with dialogs.
QWidget* showChoiceDialog(QWidget* context, const QString& title, const QString& objectName,
                          const QStringList& entries, std::function<void(int)> onChoose, QSize listSize = {});
// Closes the top dialog of context's window.
void popDialog(QWidget* context);
// A dark cross ("closeButton", "Tutup") that closes the dialog of card, for cards without a bar.
QAbstractButton* dialogCloseButton(QWidget* card);
// title at the left and card's close cross at the right, in one row.
QHBoxLayout* titleWithClose(QWidget* title, QWidget* card);

// The pieces of the small "INFORMASI" dialogs: the bold title, the plain-text message and a text button
// (black at 87 %, at least 88 by 36 with 16 of padding on each side, corners 2; a hover and a focus mark; Enter
// and Space press it).
QLabel* dialogTitle();
QLabel* dialogText(const QString& text);
QPushButton* dialogTextButton(const QString& label, const QString& objectName);
// The white card with the title and the message; its buttons go into buttons (right-aligned).
QWidget* informasiCard(const QString& objectName, const QString& text, QHBoxLayout*& buttons);

}  // namespace lumora::app
