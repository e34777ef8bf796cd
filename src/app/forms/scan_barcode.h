#pragma once
// The barcode field (a text slot filled from the camera scanner or by typing) and the position field
// (a read-only text slot holding "latitude,longitude"; "0.0,0.0" is no position).
#include <QString>
#include <QWidget>
#include <memory>

class QToolButton;

namespace lumora {
class Context;
namespace forms {
class TextSlot;
}
}  // namespace lumora

namespace lumora::app {

class SetEditTex;

class ScanBarcode : public QWidget {
  Q_OBJECT
 public:
  // An empty text slot no receives value.
  ScanBarcode(Context& ctx, const QString& no, const QString& judul, const QString& value, QWidget* parent = nullptr);
  SetEditTex* field() const { return field_; }
  QString text() const;
  // "Scan Produk": the scanner's code fills the slot; a scan that yields none leaves it.
  void scan();
  // "Reset Data": the slot is emptied.
  void reset();

 private:
  Context& ctx_;
  std::shared_ptr<forms::TextSlot> slot_;
  SetEditTex* field_;
};

class GetLatLng : public QWidget {
  Q_OBJECT
 public:
  GetLatLng(Context& ctx, const QString& no, const QString& judul, const QString& value, QWidget* parent = nullptr);
  SetEditTex* field() const { return field_; }
  QString text() const;
  void reset();           // "Reset Data": "0.0,0.0"
  void currentPosition();  // "Posisi Sekarang": the last position fix (setting.latlng); none leaves the field
  void pickPosition();     // "Pilih Posisi": draws the field again

 private:
  Context& ctx_;
  std::shared_ptr<forms::TextSlot> slot_;
  SetEditTex* field_;
};

// The position field of a "LatLng" node.
GetLatLng* getLatLng(Context& ctx, const QString& no, const QString& judul, const QString& value);

}  // namespace lumora::app
