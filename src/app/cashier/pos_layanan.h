#pragma once
#include <QFrame>
#include <QScrollArea>
#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::app {

class SetPOSProvider;

// The service list (setPOSServiceList), the rental-unit list (setPOSRentalList) or the worker list
// (setPOSPekerjaList): the first 72 rows of the current search; a tap opens the add dialog.
class LayananList : public QScrollArea {
  Q_OBJECT
 public:
  enum class Kind { service, rental, pekerja };

  LayananList(SetPOSProvider& screen, Kind kind, QWidget* parent = nullptr);
  ~LayananList() override;

  Kind kind() const { return kind_; }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  QWidget* row(int i) const { return rows_.at(static_cast<size_t>(i)); }

  // ShowAlert: the add dialog of the row whose id is id.
  void ShowAlert(const QString& id);

  // The fixed sales-commission choices after their prompt.
  static QStringList komisiChoices();

 private:
  void rebuild();
  void tambahkan(const QString& id);

  SetPOSProvider& screen_;
  Context& ctx_;
  Kind kind_;
  QWidget* column_;
  std::vector<QWidget*> rows_;
  nlohmann::ordered_json shown_;  // the entries the rows show
  int listener_ = 0;
};

}  // namespace lumora::app
