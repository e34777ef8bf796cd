#pragma once
// The person reports: the rental shop's customers (LaporanPelanggan) and the clinic's patients
// (LaporanRekamMedis) in one frame: a titled bar with the search field over the paged list; a tap
// shows the person's history (LaporanPelangganDetail, LaporanRekamMedisDetail) in the content pane
// through the page of menus, or as a page of its own when the list was opened elsewhere. A tap on a
// history row opens the whole record in a bottom sheet 80 % of the window high.
#include <QWidget>
#include <nlohmann/json.hpp>

#include "app/router/set_action.h"

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class ReportRowList;

enum class PersonKind { pelanggan, pasien };

class PersonList : public QWidget {
  Q_OBJECT
 public:
  PersonList(Context& ctx, PersonKind kind, const ActionData& data, QWidget* parent = nullptr);
  ReportRowList* list() const { return list_; }
  // The tap on a person: the history in the pane, else as a page.
  void openPerson(const nlohmann::ordered_json& row);

 private:
  Context& ctx_;
  PersonKind kind_;
  ActionData data_;
  ReportRowList* list_ = nullptr;
};

class PersonHistory : public QWidget {
  Q_OBJECT
 public:
  PersonHistory(Context& ctx, PersonKind kind, nlohmann::ordered_json person, QWidget* parent = nullptr);
  // The history rows drawn (after the read on the next turn of the event loop).
  QList<QWidget*> rows() const;
  // The tap on a history row: the record's sheet (nothing opens when a read fails).
  void openRecord(const nlohmann::ordered_json& line);

 private:
  void getDetail();
  QWidget* historyRow(const nlohmann::ordered_json& line, size_t i, const QString& picture);
  QWidget* pelangganSheet(const nlohmann::ordered_json& line);
  QWidget* pasienSheet(const nlohmann::ordered_json& line);
  Context& ctx_;
  PersonKind kind_;
  nlohmann::ordered_json person_;
  QVBoxLayout* column_ = nullptr;
  QWidget* body_ = nullptr;
};

class LaporanPelanggan : public PersonList {
 public:
  LaporanPelanggan(Context& ctx, const ActionData& data) : PersonList(ctx, PersonKind::pelanggan, data) {}
};
class LaporanRekamMedis : public PersonList {
 public:
  LaporanRekamMedis(Context& ctx, const ActionData& data) : PersonList(ctx, PersonKind::pasien, data) {}
};
class LaporanPelangganDetail : public PersonHistory {
 public:
  LaporanPelangganDetail(Context& ctx, const nlohmann::ordered_json& row) : PersonHistory(ctx, PersonKind::pelanggan, row) {}
};
class LaporanRekamMedisDetail : public PersonHistory {
 public:
  LaporanRekamMedisDetail(Context& ctx, const nlohmann::ordered_json& row) : PersonHistory(ctx, PersonKind::pasien, row) {}
};

}  // namespace lumora::app
