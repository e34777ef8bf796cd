#pragma once
// getViewMaps: the screen that opens and closes cashier shifts. It shows the stored position on our
// tile map; "Posisi Sekarang" centres the map on it again and "Proses Data" starts a shift, or takes
// the counted cash and stops the open one (with the closing summary and, when asked, the closing
// report on the printer).
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;

namespace lumora {
class Context;
}

namespace lumora::app {

class TileMap;

class GetViewMaps : public QWidget {
  Q_OBJECT
 public:
  // judul: "Stop Work" while a shift is open, else "Start Work"; after a stop it reads "Start Work".
  GetViewMaps(Context& ctx, const QString& judul, QWidget* parent = nullptr);
  QString judul() const { return judul_; }
  TileMap* map() const { return map_; }

  void posisiSekarang();
  void prosesData();
  // The start step: a plain confirmation without staff, else the shift and cashier choice.
  void startWork();
  // The cash entry, over context's window. Its "Simpan" writes nothing: it opens the stop
  // confirmation with the count.
  void setupAlertTotalTunai(QWidget* context);
  // The stop confirmation with the closing summary and the counted cash; closing it closes it and
  // the cash entry beneath with nothing written, stopping stores the count with the stop, says the
  // shift is closed and leaves this screen offering the next start.
  void stopWork(QWidget* context, int64_t totalTunai);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void startOnServer(const QString& namaKasir, const QString& keterangan, const std::string& waktuStart);
  void stopOnServer(QWidget* confirmation, int64_t totalTunai);
  void setJudul(const QString& judul);
  Context& ctx_;
  QString judul_;
  QLabel* title_ = nullptr;
  TileMap* map_ = nullptr;
};

// The tile address the shift map uses (the build's setting unless a test changes it).
QString mapTilePattern();
void setMapTilePattern(const QString& pattern);

}  // namespace lumora::app

namespace lumora::app {

// The row-count check before the cashier (and before "Proses Data"): true when the caller may go on.
// When the counts differ the open shift is stopped and "Sync Data" opens over context; closed runs
// when it closes.
bool sisaDataPasses(Context& ctx, QWidget* context, std::function<void()> closed = {});

}  // namespace lumora::app
