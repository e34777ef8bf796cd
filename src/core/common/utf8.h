#pragma once
// Text arrives as UTF-8 bytes; a few formats count characters (QRIS lengths, printer columns).
#include <string>
#include <string_view>

namespace lumora {

// Code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);
// UTF-16 code units, as text lengths are counted where a payload states them.
std::u16string utf8ToUtf16(std::string_view text);
// An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace lumora
