#pragma once
#include <QString>
#include <QWidget>
#include <functional>

namespace lumora {
class Context;
}

namespace lumora::app {

// The logout, from anywhere in the window of context. An empty message is the user's own logout:
// confirmation, the queue check, the password dialog, the wipe and the login screen. The server's text
// is a forced logout: confirmation only, the wipe, and the window closes.
void Logout(Context& ctx, QWidget* context, const QString& message);

// The "MASUKKAN PASSWORD ANDA" dialog: a hidden field on form slot 10 (cleared first) and one button
// named buttonName; onPressed runs on the button and on Enter. Closed by its cross or a click outside.
void showPasswordDialog(Context& ctx, QWidget* context, const QString& buttonLabel, const QString& buttonName,
                        std::function<void(QWidget* button)> onPressed);

// The password dialog that asks the server (cek-password): a press while a check runs is ignored, the
// field is emptied after every check (a refusal leaves the dialog open and empty, the client having
// said why), and accepted runs with the pressed button once the server took the password. The settings
// list, the settings pane and the logout all ask this way.
void askPassword(Context& ctx, QWidget* context, const QString& buttonLabel, const QString& buttonName,
                 std::function<void(QWidget* button)> accepted);

// The password dialog of the user logout: "MASUKKAN PASSWORD ANDA", form slot 10, "LOGOUT".
void onAlertWithCustomContentPressedLogout(Context& ctx, QWidget* context, bool userLogout);

// The wipe and what follows it: the login screen after a user logout, the window closed after a forced one.
void setLogout(Context& ctx, QWidget* context, bool userLogout);

}  // namespace lumora::app
