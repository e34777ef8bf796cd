#pragma once
#include <QString>

namespace lumora::app {

// Raises a desktop notification when a freedesktop notification daemon answers; otherwise nothing.
void raiseNotification(const QString& text);
// The sender name desktops show for the notifications.
inline constexpr const char* kNotificationName = "Notifikasi Lumora";

}  // namespace lumora::app
