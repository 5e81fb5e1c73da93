// Where the content builder finds its outline fonts: Debian's fonts-dejavu-core.
#pragma once

namespace mkdata {

inline constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
inline constexpr const char* kFontPackage = "fonts-dejavu-core";

} // namespace mkdata
