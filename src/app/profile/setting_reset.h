#pragma once
// ResetSetting: "RESET TRANSAKSI": the transaction kinds the server offers the shop; a kind chosen and
// confirmed is deleted on the server and then here.
#include <QWidget>
#include <vector>

#include "profile/reset_transaksi.h"

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class ResetSetting : public QWidget {
  Q_OBJECT
 public:
  explicit ResetSetting(Context& ctx, QWidget* parent = nullptr);
  const std::vector<profile::KindEntry>& kinds() const { return kinds_; }
  bool loaded() const { return loaded_; }
  // The row of a kind ("reset_" + its id).
  QWidget* row(const QString& id) const;
  // A tap on a kind: the question, then the reset.
  void tap(const profile::KindEntry& kind);

 signals:
  void kindsLoaded();

 private:
  void getDataSetting();
  Context& ctx_;
  std::vector<profile::KindEntry> kinds_;
  bool loaded_ = false;
  QVBoxLayout* list_ = nullptr;
};

}  // namespace lumora::app
