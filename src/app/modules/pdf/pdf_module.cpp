// The PDF module: the report preview through QtPdf (a large library with its own renderer), loaded the
// first time a report is shown as a document.
#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>

#include "app/common/modules.h"

namespace {

// A view that owns its document and the bytes the document reads.
class Preview final : public QPdfView {
 public:
  Preview(const QByteArray& bytes, std::function<void(int)> ready, QWidget* parent)
      : QPdfView(parent), ready_(std::move(ready)) {
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::FitToWidth);
    setPageSpacing(16);
    setStyleSheet("QPdfView { background: #9e9e9e; border: none; }");
    buffer_.setData(bytes);
    buffer_.open(QIODevice::ReadOnly);
    QObject::connect(&document_, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status s) {
      if (s == QPdfDocument::Status::Ready && document() != &document_) {
        setDocument(&document_);
        ready_(document_.pageCount());
      } else if (s == QPdfDocument::Status::Error) {
        ready_(-1);
      }
    });
    document_.load(&buffer_);
  }
  // The view lets go of the document while both are whole.
  ~Preview() override {
    document_.disconnect(this);
    setDocument(nullptr);
  }

 private:
  std::function<void(int)> ready_;
  QBuffer buffer_;
  QPdfDocument document_;
};

}  // namespace

extern "C" Q_DECL_EXPORT QWidget* lumora_pdf_preview(const QByteArray& bytes, const std::function<void(int)>& ready,
                                                     QWidget* parent) {
  return new Preview(bytes, ready, parent);
}
