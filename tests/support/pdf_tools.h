#pragma once
// Reads PDF files back with poppler's tools: the words pdftotext finds and the lines of pdfinfo.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QWidget>

namespace lumora::testing {

inline QString runTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every page in the order it was drawn (pages split by form feeds).
inline QString pdfText(const QString& path) { return runTool("pdftotext", {"-raw", path, "-"}); }
inline QStringList pdfPages(const QString& path) { return pdfText(path).split('\f', Qt::SkipEmptyParts); }
// The words of a text, split at blanks.
inline QStringList wordsOf(const QString& text) {
  return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}
// One "Key: value" of pdfinfo.
inline QString pdfInfo(const QString& path, const QString& key) {
  for (const QString& line : runTool("pdfinfo", {path}).split('\n'))
    if (line.startsWith(key + ":")) return line.mid(key.size() + 1).trimmed();
  return {};
}

// Whether a preview shows drawn pages: some dark ink on it (the pages render after they load).
inline bool showsInk(QWidget* view) {
  if (!view || !view->isVisible()) return false;
  const QImage image = view->grab().toImage();
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      if (qGray(image.pixel(x, y)) < 80) return true;
  return false;
}

// Bytes written to a temporary file that lives as long as the holder.
struct PdfFile {
  QTemporaryFile file;
  explicit PdfFile(const QByteArray& bytes) {
    file.setFileTemplate(QDir::tempPath() + "/lumora-test-XXXXXX.pdf");
    file.open();
    file.write(bytes);
    file.flush();
  }
  QString path() const { return file.fileName(); }
};

}  // namespace lumora::testing
