#pragma once
// A platform layer the application reaches through an interface: the desktop's own, unless one was
// installed (tests install recording ones). Held as a named child of the application object.
#include <QCoreApplication>
#include <QObject>

namespace lumora::app {

template <typename Interface, typename Desktop>
class Installed : public QObject {
 public:
  // The holder named name, made on first use.
  static Installed& of(const char* name) {
    QObject* app = QCoreApplication::instance();
    auto* found = static_cast<Installed*>(app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    return found ? *found : *new Installed(app, name);
  }
  Interface& get() { return installed ? *installed : desktop; }

  Desktop desktop;
  Interface* installed = nullptr;

 private:
  Installed(QObject* parent, const char* name) : QObject(parent) { setObjectName(name); }
};

}  // namespace lumora::app
