/*
 * Hands out two configured folder paths without checking that either one exists.
 */
#include "devserver/demo_pictures.h"

namespace lumora::devserver {

std::filesystem::path demoPicturesDir() { return LUMORA_DEMO_PICTURES_DIR; }

std::filesystem::path defaultFixturesDir() { return LUMORA_FIXTURES_DIR; }

}  // namespace lumora::devserver
