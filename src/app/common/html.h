#pragma once
#include <QColor>
#include <QString>
#include <QTextDocument>
#include <QWidget>
#include <functional>

namespace lumora::app {

// Escapes a record's value for HTML that a screen builds, so the value is shown as text.
QString htmlEscape(const QString& value);

// Rendered HTML as a plain column of blocks. Nothing outside the program is loaded: remote and
// local pictures named by the text stay empty.
class HtmlView : public QWidget {
  Q_OBJECT
 public:
  explicit HtmlView(const QString& html, QWidget* parent = nullptr);
  QString plainText() const { return doc_.toPlainText(); }
  int resourceRequests() const { return requests_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void changeEvent(QEvent* e) override;

 private:
  class Document : public QTextDocument {
   public:
    explicit Document(HtmlView* view) : view_(view) {}

   protected:
    QVariant loadResource(int type, const QUrl& name) override;

   private:
    HtmlView* view_;
  };
  mutable Document doc_;
  int requests_ = 0;
};

// The HTML centred in a full-width card: white for the empty colour word, light red for "red",
// green accent for any other word.
QWidget* setHtml(const QString& html, const QString& colorWord);
// The same card that runs action when clicked; white for the empty word, green accent for any other.
QWidget* setHtmlKlik(const QString& html, const QString& colorWord, std::function<void()> action);

}  // namespace lumora::app
