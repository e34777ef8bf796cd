#pragma once
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "sync/sync_download.h"

namespace lumora {
class Context;
}

class QVBoxLayout;

namespace lumora::app {

class TableLine;

// One table of "Sync Data": its local and server row counts; a tap downloads it. While the table is
// pending the line checks it every 5 seconds.
class SyncDataDetail : public QWidget {
  Q_OBJECT
 public:
  SyncDataDetail(Context& ctx, const sync::SyncLine& line, QWidget* parent = nullptr);
  QString idMobileSqlite() const { return QString::fromStdString(line_.id); }
  TableLine* line() const { return view_; }
  bool watching() const { return timer_.isActive(); }
  // The table's download stopped at a page that did not arrive (or nothing will fetch it): a tap retries.
  bool failed() const;
  // Shows the table's current counts and picture.
  void refresh();
  // What the 5-second timer runs: refresh, then a reading that keeps watching while pending.
  void check();

  static constexpr int kWatchMs = 5000;

 private:
  void onTap();
  void start();    // simpandatasinkornisasiitem
  void reading();  // setDatasync

  Context& ctx_;
  sync::SyncLine line_;
  TableLine* view_;
  QTimer timer_;
};

// "Sync Data": every downloadable table; "Proses Data" downloads them all page by page.
class SyncData : public QWidget {
  Q_OBJECT
 public:
  explicit SyncData(Context& ctx, QWidget* parent = nullptr);
  void rebuild();
  QList<SyncDataDetail*> lines() const { return lines_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void onProses();

  Context& ctx_;
  QVBoxLayout* list_;
  QList<SyncDataDetail*> lines_;
  bool scrolled_ = false;
};

}  // namespace lumora::app
