#include "platform/archive/ByteStream.h"

#include "platform/system/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace plat {

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const std::optional<std::string> real = ResolvePath(path);
    if (!real) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*real, ec)) return false;
    std::ifstream in(*real, std::ios::binary);
    if (!in) return false;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        // the stream library throws on a read error whatever its exception mask says
        bytes.clear();
        return false;
    }
    return !in.bad();
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::optional<std::string> real = ResolvePath(path);
    if (!real) return false;
    std::ofstream out(*real, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

} // namespace plat
