#include "app/common/share_sheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include "app/common/installed.h"
#include "app/router/url_launcher.h"

namespace lumora::app {
namespace {

using SheetHolder = Installed<ShareSheet, DesktopShareSheet>;
SheetHolder& holder() { return SheetHolder::of("shareSheet"); }

}  // namespace

void DesktopShareSheet::share(QWidget* context, const QStringList& files, const QString& subject, const QString&,
                              std::function<void()> done) {
  if (files.isEmpty()) {
    if (done) done();
    return;
  }
  // One file at a time is all the application shares; the first is offered.
  const QString source = files.front();
  const QString filter = source.endsWith(".pdf", Qt::CaseInsensitive) ? "PDF (*.pdf)" : "PNG (*.png)";
  auto* dialog = new QFileDialog(context ? context->window() : nullptr, subject, source, filter);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->selectFile(source);
  auto finished = std::make_shared<std::function<void()>>(std::move(done));
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [source](const QString& target) {
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(source).absoluteFilePath()) {
      QFile::remove(target);
      if (!QFile::copy(source, target)) return;
    }
    urlLauncher().launch(QUrl::fromLocalFile(target));
  });
  QObject::connect(dialog, &QDialog::finished, dialog, [finished] {
    if (*finished) (*finished)();
  });
  dialog->open();
}

ShareSheet& shareSheet() { return holder().get(); }

void setShareSheet(ShareSheet* sheet) { holder().installed = sheet; }

}  // namespace lumora::app
