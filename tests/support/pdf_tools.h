#pragma once
// Reads PDF files back with poppler's tools: the words pdftotext finds and the lines of pdfinfo.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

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
