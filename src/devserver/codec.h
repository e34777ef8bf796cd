#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text codecs of the devserver's API: Base64 in answers and path segments, percent-decoding of the raw target.
namespace lumora::devserver {

std::string base64Encode(std::string_view bytes);
// Throws std::invalid_argument on text that is not Base64.
std::string base64Decode(std::string_view text);

// "%2F" -> "/"; a "%" not followed by two hex digits stays as it is. "+" is not a space in a path.
std::string percentDecode(std::string_view text);

// The path segments of a raw request target ("/api/x/aGk%3D?page=2" -> "api", "x", "aGk="), each
// percent-decoded after splitting so an encoded "/" stays inside its segment; "a//b" keeps its empty segment.
std::vector<std::string> targetSegments(std::string_view target);

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace lumora::devserver
