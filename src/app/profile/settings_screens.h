#pragma once
#include <string>

class QWidget;

namespace lumora {
class Context;
}

namespace lumora::app {

// The settings screens the router opens, by screen name ("SettingPassword", "SettingNota",
// "SettingKoneksi", "SettingPPN", "TemaAplikasi", "UkuranTulisan", "QrisSetting", "ResetSetting");
// null for any other name.
QWidget* settingsScreen(Context& ctx, const std::string& screen);

}  // namespace lumora::app
