/*
 * Sends one text to the session bus's notification service. The bus, the registered service and
 * its interface are checked in turn, and the first that fails ends the call silently. Each message
 * is a new notification (replaced id 0) that asks to expire after 5500 ms.
 */
#include "app/common/notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QVariantMap>

namespace lumora::app {

void raiseNotification(const QString& text) {
  auto bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return;
  const QString service = QStringLiteral("org.freedesktop.Notifications");
  if (!bus.interface()->isServiceRegistered(service).value()) return;
  QDBusInterface notify(service, QStringLiteral("/org/freedesktop/Notifications"), service, bus);
  if (!notify.isValid()) return;
  // Not awaited: a slow daemon must never hold up the screen.
  notify.asyncCall(QStringLiteral("Notify"), QString::fromUtf8(kNotificationName), 0u, QString(), QString(), text,
                   QStringList(), QVariantMap(), 5500);
}

}  // namespace lumora::app
