// The files every builder reads from content/ and writes into the game folder; each failure
// throws std::runtime_error naming the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mkdata {

std::string ReadText(const std::filesystem::path& path);
// Makes the file's folder first, and replaces a file that is there.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace mkdata
