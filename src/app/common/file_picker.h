#pragma once
// The open dialog for one file, waited for while the window keeps painting.
#include <QString>
#include <QStringList>

class QWidget;

namespace lumora::app {

inline constexpr const char* kFilePickerName = "filePicker";

// One existing file of the given extensions ("jpg", "png", ...), or the empty text when nothing was
// picked. The dialog is named kFilePickerName.
QString pickFile(QWidget* context, const QString& title, const QStringList& extensions);

}  // namespace lumora::app
