#pragma once
#include <string>

// Diagnostic log (standard error). Never hand it a token, a password, or a request or answer body.
namespace lumora {

void logLine(const std::string& text);
// Writes text in pieces of at most 800 characters per line; line breaks themselves are not written.
void printLongString(const std::string& text);

}  // namespace lumora
