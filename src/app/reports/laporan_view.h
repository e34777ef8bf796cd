#pragma once
// The report choosers: the finance, product, menu-item and service report entries list their
// sub-reports; a tap opens the sub-report's filter screen in a dialog above the chooser.
#include <QWidget>
#include <nlohmann/json.hpp>

#include "db/database.h"

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class LaporanView : public QWidget {
  Q_OBJECT
 public:
  enum class Member { keuangan, produk, menu, jasa };
  LaporanView(Context& ctx, Member member, const QString& action, const nlohmann::ordered_json& description,
              QWidget* parent = nullptr);
  Member member() const { return member_; }
  QString action() const { return action_; }
  // The tiles, in "isi" order.
  QList<QWidget*> tiles() const;
  // LaporanKeuanganList: builds the list of tiles again.
  void LaporanKeuanganList();
  // onAddData: clears the form slots and opens the filter screen of entry in a dialog.
  void onAddData(const db::SqlValues& kinds, const nlohmann::ordered_json& entry);
  // The filter screen a member opens for an entry.
  QWidget* filterScreen(const db::SqlValues& kinds, const nlohmann::ordered_json& entry);

 private:
  Context& ctx_;
  Member member_;
  QString action_;
  nlohmann::ordered_json description_;
  QVBoxLayout* list_ = nullptr;
};

// The four members by the router's screen names.
class LaporanKeuanganView : public LaporanView {
 public:
  LaporanKeuanganView(Context& ctx, const QString& action, const nlohmann::ordered_json& d)
      : LaporanView(ctx, Member::keuangan, action, d) {}
};
class LaporanProdukView : public LaporanView {
 public:
  LaporanProdukView(Context& ctx, const QString& action, const nlohmann::ordered_json& d)
      : LaporanView(ctx, Member::produk, action, d) {}
};
class LaporanMenuView : public LaporanView {
 public:
  LaporanMenuView(Context& ctx, const QString& action, const nlohmann::ordered_json& d)
      : LaporanView(ctx, Member::menu, action, d) {}
};
class LaporanJasaView : public LaporanView {
 public:
  LaporanJasaView(Context& ctx, const QString& action, const nlohmann::ordered_json& d)
      : LaporanView(ctx, Member::jasa, action, d) {}
};

}  // namespace lumora::app
