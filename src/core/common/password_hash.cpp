/*
 * Derives keys from passwords with OpenSSL's PBKDF2 and keeps each as one text of four parts
 * joined by "$". Verifying parses that text and repeats the derivation with the salt and iteration
 * count found in it, so stored texts still verify after the default count changes. Each derivation
 * also adds its rounds to a process-wide counter.
 */
#include "common/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace lumora {
namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr size_t kKeyBytes = 32;
// Atomic, so derivations on several threads lose no counts.
std::atomic<uint64_t> gRounds{0};

std::string toHex(const std::vector<unsigned char>& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Fails on empty text, an odd length or a non-hex character; out may then hold the bytes decoded
// before the bad pair.
bool fromHex(const std::string& text, std::vector<unsigned char>& out) {
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (text.empty() || text.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

std::vector<unsigned char> derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations,
                                  size_t bytes) {
  gRounds += static_cast<uint64_t>(iterations);
  std::vector<unsigned char> key(bytes);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1)
    throw std::runtime_error("password hashing failed");
  return key;
}

struct Parsed {
  int iterations = 0;
  std::vector<unsigned char> salt, key;
};

bool parse(const std::string& stored, Parsed& p) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Pushes the text before each "$"; the remainder after the last one is added below, so three
  // separators give the four parts required.
  for (size_t at; (at = stored.find('$', start)) != std::string::npos; start = at + 1) parts.push_back(stored.substr(start, at - start));
  parts.push_back(stored.substr(start));
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  // At most nine digits keeps the count below 1,000,000,000, which fits an int, so stoi cannot
  // throw; signs and spaces are refused as well.
  if (parts[1].empty() || parts[1].size() > 9 || parts[1].find_first_not_of("0123456789") != std::string::npos) return false;
  p.iterations = std::stoi(parts[1]);
  return p.iterations > 0 && fromHex(parts[2], p.salt) && fromHex(parts[3], p.key) && p.key.size() >= 16;
}

}  // namespace

std::string hashPassword(const std::string& password, int iterations) {
  std::vector<unsigned char> salt(16);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw std::runtime_error("no random salt");
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + toHex(salt) + "$" +
         toHex(derive(password, salt, iterations, kKeyBytes));
}

bool isPasswordHash(const std::string& stored) {
  Parsed p;
  return parse(stored, p);
}

uint64_t hashRoundsRun() { return gRounds.load(); }

bool verifyPassword(const std::string& password, const std::string& stored) {
  Parsed p;
  if (!parse(stored, p)) return false;
  // Asks for as many bytes as the stored key holds, so the comparison below reads two buffers of
  // equal length.
  auto key = derive(password, p.salt, p.iterations, p.key.size());
  return CRYPTO_memcmp(key.data(), p.key.data(), key.size()) == 0;
}

}  // namespace lumora
