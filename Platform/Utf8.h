#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duo {

// Decodes UTF-8; a malformed byte becomes U+FFFD, so no input is ever lost track of.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t code);
// Whether every byte of `text` belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(std::string_view text);
// The text with each malformed byte replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}
