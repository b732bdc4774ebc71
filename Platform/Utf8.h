#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duo {

// Decodes UTF-8; a malformed byte becomes U+FFFD, so no input is ever lost track of.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t code);

}
