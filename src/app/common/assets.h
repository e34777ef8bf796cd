#pragma once

namespace lumora::app {
// Registers the pictures shipped with the program (the resources live in a static library).
void initAssets();
}  // namespace lumora::app
