#pragma once
#include <string>

namespace lumora {

// What the camera scanning page is shown with.
struct ScanRequest {
  std::string title = "Silahkan Scan Barcode";
  std::string cancelText = "Cancel";
  std::string lineColor = "#ff6666";
  bool flashButton = false;
  bool barcodeMode = true;  // barcodes, not QR codes
};

// The camera barcode scanning page: answers the code read, or "-1" when none was (cancelled,
// closed, no camera). A platform error may throw; callers count it as "-1".
class BarcodeScanner {
 public:
  virtual ~BarcodeScanner() = default;
  virtual std::string scan(const ScanRequest& request) = 0;
};

class NoBarcodeScanner final : public BarcodeScanner {
 public:
  std::string scan(const ScanRequest&) override { return "-1"; }
};

}  // namespace lumora
