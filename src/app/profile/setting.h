#pragma once
// Setting: the settings list the profile tab pushes. Eleven entries, each pushing its screen as a page
// of its own; five ask the account password first; "Sync Tampilan Aplikasi" downloads the layout
// again instead.
#include <QString>
#include <QWidget>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::app {

class Setting : public QWidget {
  Q_OBJECT
 public:
  struct Entry {
    const char* title;
    const char* isi;
    const char* icon;
    const char* action;
    bool password;
  };
  // The entries in their order, for every business type.
  static const std::vector<Entry>& entries();

  explicit Setting(Context& ctx, QWidget* parent = nullptr);
  // The row of an entry ("setting_" + its action).
  QWidget* row(const QString& action) const;
  // A tap on an entry.
  void tap(const QString& action);
  // Pushes the entry's screen as a page.
  void setSetting(const QString& action);
  // The password gate of a guarded entry: the entry opens once the server took the password.
  void onAlertWithCustomContentPressed(const QString& action);

 private:
  void getDataSetting();
  Context& ctx_;
};

}  // namespace lumora::app
