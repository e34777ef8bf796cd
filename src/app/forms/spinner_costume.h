#pragma once
// The multi-select item drop-down: several items (products, raw materials, staff) picked at once
// from a searchable list with picture, name and price. The keys of the picked items are kept joined
// by "_!_" in drop-down slot "16"; the field shows only how many items are picked.
//
// The records are read once; the list draws only the rows in view (a catalogue of tens of thousands
// of items opens at once), each with its check box, picture, name and price line.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "forms/user_model.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace lumora {
class Context;
}

namespace lumora::app {

using PickAction = std::function<void(const std::vector<forms::UserModel>&)>;

class SpinnerCostumeDialog;
class ItemListModel;

class SpinnerCostume : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kSlot = "16";  // every user's slot; the control always uses it

  // data: the item records ("key-!-detail-!-price-!-name-!-picture path" joined by "_!_"); value: the
  // keys picked so far. onChanged gets the picked records on "OK" in place of the control's own storing.
  SpinnerCostume(Context& ctx, const QString& data, const QString& value, const QString& no, const QString& judul,
                 PickAction onChanged = {}, QWidget* parent = nullptr);
  // The same over items read some other way (a large catalogue read column by column).
  SpinnerCostume(Context& ctx, std::shared_ptr<const forms::ItemSource> items, const QString& value,
                 PickAction onChanged = {}, QWidget* parent = nullptr);
  const std::vector<forms::UserModel>& picked() const { return picked_; }
  QString fieldText() const;
  // Every item, in list order.
  std::shared_ptr<const forms::ItemSource> items() const { return items_; }
  // The positions of the items whose name holds search (upper and lower case alike), in list order.
  std::vector<size_t> getData(const QString& search) const;
  // Opens the list in a dialog; null when the window has none.
  SpinnerCostumeDialog* open();
  // What "OK" does with the pending picks.
  void confirm(const std::vector<forms::UserModel>& picked);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void build();
  void redraw();
  Context& ctx_;
  std::shared_ptr<const forms::ItemSource> items_;
  QString value_;
  PickAction onChanged_;
  std::vector<forms::UserModel> picked_;
  QLabel* text_ = nullptr;
};

// The list of items with a check box each, a search box on top and "OK" at the bottom right. A click
// on a row or Space on the current row ticks or unticks it.
class SpinnerCostumeDialog : public QWidget {
  Q_OBJECT
 public:
  SpinnerCostumeDialog(Context& ctx, SpinnerCostume* owner, std::vector<forms::UserModel> pending);
  QLineEdit* searchBox() const { return search_; }
  QPushButton* okButton() const { return ok_; }
  QListView* listView() const { return list_; }
  // The rows shown now, and whether the one at row is ticked; toggle ticks or unticks it.
  int shownCount() const;
  bool isShownChecked(int row) const;
  forms::UserModel shownRecord(int row) const;
  void toggleShown(int row);
  const std::vector<forms::UserModel>& pending() const { return pending_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void fill(const QString& search);
  Context& ctx_;
  QPointer<SpinnerCostume> owner_;
  std::vector<forms::UserModel> pending_;
  QLineEdit* search_;
  QListView* list_;
  ItemListModel* model_;
  QPushButton* ok_;
};

}  // namespace lumora::app
