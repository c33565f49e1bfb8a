// Text-to-number conversions of the platform: decimal with an optional sign, or
// hexadecimal written "$1F" or "0x1F"; leading blanks are allowed, nothing may follow.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lx {

bool TryStrToInt64(std::string_view s, std::int64_t& value);
bool TryStrToInt(std::string_view s, std::int32_t& value);
// Raises EConvertError when s is not an integer in range.
std::int32_t StrToInt(std::string_view s);
std::int32_t StrToIntDef(std::string_view s, std::int32_t def);
std::string IntToStr(std::int64_t value);

// The local date and time now, as "YYYY-MM-DD HH:MM:SS".
std::string NowText();

// s without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view s);

}  // namespace lx
