#pragma once
// The devserver's own demo pictures, drawn at build time (lumora-devserver-pictures): an icon for
// every picture path the fixture layouts name and a picture for every demo product, menu item,
// service and worker, each under the path the app asks the image host for.
#include <filesystem>

namespace lumora::devserver {

// The folder they are drawn into ("dokumen-file/..." below it); it may not exist before the build.
std::filesystem::path demoPicturesDir();

// The fixture layouts of the source tree (shops, menus, screens).
std::filesystem::path defaultFixturesDir();

}  // namespace lumora::devserver
