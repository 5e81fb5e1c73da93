/*
 * Moves whole files between disk and memory in one step, in binary mode both ways so that line
 * endings and byte counts stay exactly as given; the byte-vector overload copies into a string and
 * shares the text overload's path.
 */
#include "tools/mkdata/BuildFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mkdata {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream failed through the write, so no separate check follows the
    // opening.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

} // namespace mkdata
