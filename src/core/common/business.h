#pragma once
#include <string>

namespace lumora {

// Shop kind code ("10001".."10008") to the business-type word that names the shop's tables.
std::string setTabelKode(const std::string& kodeJenisUsaha);
// Business group the screens branch on: retail 1; elektronik, otomotif, jasa 2; resto 3; klinik 4; rental 5; else 0.
int setStatusCode(const std::string& tabelKode);

}  // namespace lumora
