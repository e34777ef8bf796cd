#pragma once
#include <cstdint>
#include <string>

// Secrets kept as PBKDF2-HMAC-SHA256 (account passwords on the devserver, menu-lock PINs), never in the clear.
namespace lumora {

// "pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>" with a fresh random salt.
std::string hashPassword(const std::string& password, int iterations = 120000);
// Whether stored has the form hashPassword makes.
bool isPasswordHash(const std::string& stored);
// Derives the key again and compares in constant time; false for a stored text of any other form.
bool verifyPassword(const std::string& password, const std::string& stored);
// Key-derivation rounds run in this process so far: the work a check costs, counted rather than timed.
uint64_t hashRoundsRun();

}  // namespace lumora
