#pragma once
#include <QWidget>

namespace lumora::app {

// A clearly labelled page for a screen that is not part of this build yet.
class PlaceholderPage : public QWidget {
  Q_OBJECT
 public:
  PlaceholderPage(const QString& actionWord, const QString& title, QWidget* parent = nullptr);
  QString actionWord() const { return action_; }

 private:
  QString action_;
};

}  // namespace lumora::app
