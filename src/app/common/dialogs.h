#pragma once
#include <QString>
#include <QWidget>
#include <functional>

namespace lumora::app {

// Dialogs drawn over the window on a dimmed scrim, one above the other, as the root navigator's routes.
class DialogHost : public QWidget {
  Q_OBJECT
 public:
  explicit DialogHost(QWidget* window);
  // Opens card above everything; a dismissible dialog also closes on a click on the scrim.
  void open(QWidget* card, bool dismissible);
  // A modal bottom sheet: the card along the bottom edge, heightFraction of the window high; a click
  // above it closes it.
  void openSheet(QWidget* card, double heightFraction);
  // Closes the top dialog (the system's "pop with the result dialog").
  void popDialog();
  // Closes the dialog of that card wherever it is in the stack (nothing when it is not open).
  void closeDialog(QWidget* card);
  int openCount() const { return static_cast<int>(stack_.size()); }
  QWidget* topCard() const { return stack_.empty() ? nullptr : stack_.back().card; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct Entry {
    QWidget* scrim;
    QWidget* card;
    double sheetHeight = 0;  // above 0: a bottom sheet of that fraction of the window's height
  };
  void remove(size_t index);
  void layoutAll();
  std::vector<Entry> stack_;
};

DialogHost* dialogHostOf(QWidget* context);

// The "INFORMASI" confirmation with "Tidak" and "Ya"; "Ya" runs onYes and nothing else.
void showAlertDialogProses(QWidget* context, const QString& text, std::function<void()> onYes);
// The wait dialog "Mohon Tunggu..."; it cannot be dismissed by a click outside.
void showLoaderDialog(QWidget* context);
// Closes the top dialog of context's window.
void popDialog(QWidget* context);

}  // namespace lumora::app
