#pragma once
// The date-range dialog of a transaction list: pull ("Sync") or push ("Resubmit") of the list's
// transactions between two dates, merging ("Menimpa Data") or replacing ("Hapus Data").
#include <QString>
#include <QWidget>
#include <nlohmann/json.hpp>

namespace lumora {
class Context;
}

namespace lumora::app {

class TarikDataDialog : public QWidget {
  Q_OBJECT
 public:
  TarikDataDialog(Context& ctx, const QString& mode, nlohmann::ordered_json isi, QWidget* parent = nullptr);
  QString mode() const { return mode_; }
  // The button: refuses without a choice or over more than seven days; otherwise runs the pull or
  // push, reloads the list and closes the dialog.
  void onProses();

 private:
  Context& ctx_;
  QString mode_;
  nlohmann::ordered_json isi_;
};

// Opens the dialog over context's window (onAlertWithCustomContent).
TarikDataDialog* showTarikDataDialog(Context& ctx, QWidget* context, const QString& mode,
                                     const nlohmann::ordered_json& isi);

}  // namespace lumora::app
