#pragma once
// Kontak: the contacts the server keeps, read every time the page is built; a tap calls, opens a chat,
// a map search or a web page.
#include <QWidget>
#include <vector>

#include "profile/kontak.h"

class QVBoxLayout;

namespace lumora {
class Context;
}

namespace lumora::app {

class Kontak : public QWidget {
  Q_OBJECT
 public:
  explicit Kontak(Context& ctx, QWidget* parent = nullptr);
  const std::vector<profile::KontakEntry>& entries() const { return entries_; }
  // Whether the list was read (answered or not).
  bool loaded() const { return loaded_; }
  // A tap on an entry: its link opened by its action.
  static void open(const profile::KontakEntry& entry);

 private:
  void getDataSetting();

  Context& ctx_;
  QVBoxLayout* list_;
  std::vector<profile::KontakEntry> entries_;
  bool loaded_ = false;
};

}  // namespace lumora::app
