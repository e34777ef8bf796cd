#pragma once
// The multi-select item drop-down: several items (products, raw materials, staff) picked at once
// from a searchable list with picture, name and price. The keys of the picked items are kept joined
// by "_!_" in drop-down slot "16"; the field shows only how many items are picked.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "forms/user_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

using PickAction = std::function<void(const std::vector<forms::UserModel>&)>;

class SpinnerCostumeDialog;

class SpinnerCostume : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kSlot = "16";  // every user's slot; the control always uses it

  // data: the item records ("key-!-detail-!-price-!-name-!-picture path" joined by "_!_"); value: the
  // keys picked so far. onChanged gets the picked records on "OK" in place of the control's own storing.
  SpinnerCostume(Context& ctx, const QString& data, const QString& value, const QString& no, const QString& judul,
                 PickAction onChanged = {}, QWidget* parent = nullptr);
  const std::vector<forms::UserModel>& picked() const { return picked_; }
  QString fieldText() const;
  // The records for the list, by name (getData).
  std::vector<forms::UserModel> getData(const QString& search) const;
  // Opens the list in a dialog; null when the window has none.
  SpinnerCostumeDialog* open();
  // What "OK" does with the pending picks.
  void confirm(const std::vector<forms::UserModel>& picked);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void setValue();
  void redraw();
  Context& ctx_;
  QString data_, value_;
  PickAction onChanged_;
  std::vector<forms::UserModel> picked_;
  QLabel* text_ = nullptr;
};

// The list of items with a check box each, a search box on top and "OK" at the bottom right.
class SpinnerCostumeDialog : public QWidget {
  Q_OBJECT
 public:
  SpinnerCostumeDialog(Context& ctx, SpinnerCostume* owner, std::vector<forms::UserModel> pending);
  QLineEdit* searchBox() const { return search_; }
  QPushButton* okButton() const { return ok_; }
  // The rows shown now, in list order, with their check boxes.
  std::vector<QCheckBox*> shownChecks() const;
  const std::vector<forms::UserModel>& pending() const { return pending_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void fill(const QString& search);
  void restyle();
  Context& ctx_;
  QPointer<SpinnerCostume> owner_;
  std::vector<forms::UserModel> pending_;
  QLineEdit* search_;
  QVBoxLayout* rows_;
  QPushButton* ok_;
  struct Row {
    QWidget* box;
    QCheckBox* check;
    forms::UserModel record;
  };
  std::vector<Row> shown_;
};

}  // namespace lumora::app
