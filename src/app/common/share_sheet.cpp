/*
 * Shares a file by letting the user save a copy and then opening that copy through the URL
 * launcher. The dialog does not block: share() returns while it is open, and the save and the done
 * callback follow from its signals. Callers reach the current sheet through shareSheet(), and
 * setShareSheet() installs another.
 */
#include "app/common/share_sheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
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
  // With nothing to share the caller is still answered, so whatever waits on done goes on.
  if (files.isEmpty()) {
    if (done) done();
    return;
  }
  // One file at a time is all the application shares; the first is offered.
  const QString source = files.front();
  const QString filter = source.endsWith(".pdf", Qt::CaseInsensitive) ? "PDF (*.pdf)" : "PNG (*.png)";
  // Offered in the documents folder: the file given may be a temporary one, removed once shared.
  const QString offered =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QFileInfo(source).fileName());
  auto* dialog = new QFileDialog(context ? context->window() : nullptr, subject, offered, filter);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // The dialog deletes itself once closed, and both connections below end with it.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->selectFile(offered);
  auto finished = std::make_shared<std::function<void()>>(std::move(done));
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [source](const QString& target) {
    // If the user picks the source itself, removing the target would destroy the only copy, so the
    // file is just opened where it is.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(source).absoluteFilePath()) {
      // QFile::copy does not overwrite, so an existing target has to go first.
      QFile::remove(target);
      if (!QFile::copy(source, target)) return;
    }
    urlLauncher().launch(QUrl::fromLocalFile(target));
  });
  // finished is emitted for a cancelled dialog too, so done does not tell whether a file was
  // saved.
  QObject::connect(dialog, &QDialog::finished, dialog, [finished] {
    if (*finished) (*finished)();
  });
  dialog->open();
}

ShareSheet& shareSheet() { return holder().get(); }

void setShareSheet(ShareSheet* sheet) { holder().installed = sheet; }

}  // namespace lumora::app
