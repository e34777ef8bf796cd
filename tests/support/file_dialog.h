#pragma once
// Answers the program's next open dialog for a file, as a user would: the file typed in and accepted,
// or the dialog cancelled when no path is given.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <memory>

#include "app/common/file_picker.h"

namespace lumora::testing {

inline void answerFileDialog(const QString& path) {
  auto tryNow = std::make_shared<std::function<void()>>();
  auto tries = std::make_shared<int>(0);
  *tryNow = [path, tryNow, tries] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible() && d->objectName() == app::kFilePickerName) {
        if (path.isEmpty()) {
          d->reject();
        } else {
          d->selectFile(path);
          QMetaObject::invokeMethod(d, "accept");
        }
        *tryNow = nullptr;  // the chain ends here
        return;
      }
    if (++*tries > 2000) {  // no dialog came: give up after about 10 s
      *tryNow = nullptr;
      return;
    }
    QTimer::singleShot(5, [tryNow] {
      if (*tryNow) (*tryNow)();
    });
  };
  QTimer::singleShot(0, [tryNow] { (*tryNow)(); });
}

}  // namespace lumora::testing
