#pragma once
#include <QList>
#include <QString>
#include <QWidget>

namespace lumora {
class Context;
}

class QVBoxLayout;

namespace lumora::app {

class TableLine;

// One section of "Resubmit Data": a line per table with the changes of one operation that wait.
class ResubmitDataList : public QWidget {
  Q_OBJECT
 public:
  ResubmitDataList(Context& ctx, const QString& operation, QWidget* parent = nullptr);
  QString operation() const { return operation_; }
  QList<TableLine*> lines() const { return lines_; }
  // At least one line counts queued changes.
  bool hasQueued() const { return hasQueued_; }

 private:
  QString operation_;
  QList<TableLine*> lines_;
  bool hasQueued_ = false;
};

// The changes the server refused for their form, each with the server's reason. They stay queued
// (tried again by each run) until the server takes them or "Hapus Data" discards them.
class SetAsideList : public QWidget {
  Q_OBJECT
 public:
  explicit SetAsideList(Context& ctx, QWidget* parent = nullptr);
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// "Resubmit Data": the waiting changes per table, split into added, edited and deleted records,
// re-sent in batches of 50 ("Proses Data") or discarded ("Hapus Data").
class ResubmitData : public QWidget {
  Q_OBJECT
 public:
  explicit ResubmitData(Context& ctx, QWidget* parent = nullptr);
  void rebuild();
  ResubmitDataList* section(const QString& operation) const;
  // The refused changes; null when there are none.
  SetAsideList* setAside() const { return setAside_; }
  // resubmit.has_deletes: the "Hapus Data" section counts queued changes.
  bool hasDeletes() const { return hasDeletes_; }
  QString tabelKode() const { return tabelKode_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void onProses();
  void onHapus();

  Context& ctx_;
  QString tabelKode_;
  QVBoxLayout* list_;
  QList<ResubmitDataList*> sections_;
  SetAsideList* setAside_ = nullptr;
  bool hasDeletes_ = false;
  bool scrolled_ = false;
};

}  // namespace lumora::app
