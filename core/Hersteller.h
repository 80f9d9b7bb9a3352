#pragma once
#include <string_view>

namespace gw {
// The maker's web site: named in version messages and opened in the browser.
inline constexpr std::string_view HerstellerAdresse = "https://www.billetmachine.example";
} // namespace gw
