#pragma once
// The cascading drop-downs: one drop-down button per level, each a light card holding a button 400
// wide; a choice asks the server for the values of the level right below it (forms/spinner_jenjang_model.h).
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "forms/spinner_jenjang_model.h"

class QComboBox;

namespace lumora {
class Context;
}

namespace lumora::app {

class Spinner_jenjang : public QWidget {
  Q_OBJECT
 public:
  // data: the node's level list; an empty list makes an empty spacer. Throws std::invalid_argument for
  // a list that is not one of level objects of texts.
  Spinner_jenjang(Context& ctx, const nlohmann::ordered_json& data, QWidget* parent = nullptr);
  size_t levelCount() const { return combos_.size(); }
  QComboBox* comboBox(size_t level) const { return combos_.at(level); }
  forms::SpinnerJenjangModel& model() { return *model_; }
  // The user's choice of text at a level (as the drop-down makes it).
  void choose(size_t level, const QString& text);
  // Shows every level's option list and slot again.
  void redraw();

 private:
  Context& ctx_;
  std::shared_ptr<forms::SpinnerJenjangModel> model_;
  std::vector<QComboBox*> combos_;
};

}  // namespace lumora::app
