#pragma once
#include <exception>
#include <string>

// Diagnostic log (standard error). Never hand it a token, a password, or a request or answer body.
namespace lumora {

void logLine(const std::string& text);
// The text of an error that is safe to log: a JSON parse error quotes what it read (a login answer
// holds the token), so only its kind is given.
std::string errorText(const std::exception& e);
// Writes text in pieces of at most 800 characters per line; line breaks themselves are not written.
void printLongString(const std::string& text);

}  // namespace lumora
