/*
 * Turns a screen name into a newly built settings screen by comparing exact, case-sensitive names
 * in turn. The widget comes back without a parent, so the caller takes ownership, and a further
 * screen needs its own branch here.
 */
#include "app/profile/settings_screens.h"

#include "app/profile/qris_setting.h"
#include "app/profile/setting_nota.h"
#include "app/profile/setting_password.h"
#include "app/profile/setting_reset.h"
#include "app/profile/setting_tema.h"
#include "app/profile/setting_ukuran.h"

namespace lumora::app {

QWidget* settingsScreen(Context& ctx, const std::string& screen) {
  if (screen == "SettingPassword") return new SettingPassword(ctx);
  if (screen == "SettingNota") return new SettingNota(ctx);
  if (screen == "SettingKoneksi") return new SettingKoneksi(ctx);
  if (screen == "SettingPPN") return new SettingPPN(ctx);
  if (screen == "TemaAplikasi") return new TemaAplikasi(ctx);
  if (screen == "UkuranTulisan") return new UkuranTulisan(ctx);
  if (screen == "QrisSetting") return new QrisSetting(ctx);
  if (screen == "ResetSetting") return new ResetSetting(ctx);
  // Nothing has been built at this point.
  return nullptr;
}

}  // namespace lumora::app
