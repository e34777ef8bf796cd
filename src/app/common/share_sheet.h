#pragma once
// The share sheet of the desktop: a save-as dialog for the files, then the saved file opened with
// the desktop's handler. Behind an interface so tests can record what would be shared.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace lumora::app {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Offers the files; done runs on the interface thread when the sheet is finished with them,
  // whatever became of them.
  virtual void share(QWidget* context, const QStringList& files, const QString& subject, const QString& text,
                     std::function<void()> done) = 0;
};

class DesktopShareSheet final : public ShareSheet {
 public:
  void share(QWidget* context, const QStringList& files, const QString& subject, const QString& text,
             std::function<void()> done) override;
};

// Shares nothing: records each request with the files' contents and finishes it at once.
class RecordingShareSheet final : public ShareSheet {
 public:
  struct Request {
    QStringList files;
    QString subject, text;
    QList<QByteArray> contents;  // read when shared: a file may be gone once the sheet is done
  };
  void share(QWidget*, const QStringList& files, const QString& subject, const QString& text,
             std::function<void()> done) override {
    Request r{files, subject, text, {}};
    for (const QString& f : files) {
      QFile in(f);
      r.contents.push_back(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
    }
    requests.push_back(std::move(r));
    if (done) done();
  }
  std::vector<Request> requests;
};

// The application's share sheet: the desktop's unless one was installed.
ShareSheet& shareSheet();
// Installs sheet (not owned) for the application; null puts the desktop's back.
void setShareSheet(ShareSheet* sheet);

}  // namespace lumora::app
