#include "devserver/demo_pictures.h"

namespace lumora::devserver {

std::filesystem::path demoPicturesDir() { return LUMORA_DEMO_PICTURES_DIR; }

}  // namespace lumora::devserver
