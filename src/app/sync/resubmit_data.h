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

// "Resubmit Data": the waiting changes per table, split into added, edited and deleted records,
// re-sent in batches of 50 ("Proses Data") or discarded ("Hapus Data").
class ResubmitData : public QWidget {
  Q_OBJECT
 public:
  explicit ResubmitData(Context& ctx, QWidget* parent = nullptr);
  void rebuild();
  ResubmitDataList* section(const QString& operation) const;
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
  bool hasDeletes_ = false;
  bool scrolled_ = false;
};

}  // namespace lumora::app
