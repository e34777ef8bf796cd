/*
 * Runs a modal open dialog that starts in the user's pictures folder and returns the chosen path.
 */
#include "app/common/file_picker.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace lumora::app {

QString pickFile(QWidget* context, const QString& title, const QStringList& extensions) {
  QStringList patterns;
  // "jpg" and "png" become the filter "Gambar (*.jpg *.png)".
  for (const QString& e : extensions) patterns << "*." + e;
  QFileDialog dialog(context ? context->window() : nullptr, title,
                     QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                     QStringLiteral("Gambar (%1)").arg(patterns.join(' ')));
  dialog.setObjectName(kFilePickerName);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Cancelling gives the same empty text as an empty selection.
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace lumora::app
