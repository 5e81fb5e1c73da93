// Config.ini and the INI reader. The input's first part is Config.ini, read key by key as
// start-up reads it and rewritten as shutdown writes it; after the rewrite every setting reads
// back what was written, whatever the file held. Three further parts, when present, are a
// section, a key and a value written into the same file through the INI writer.
#include "engine/Engine.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/IniFile.h"
#include "platform/system/Rtl.h"
#include "shell/Startup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

struct TKey {
    const char* Section;
    const char* Name;
};

// Every key start-up reads.
constexpr TKey kKeys[] = {
    {"System", "Windowed mode"}, {"System", "Antialias"},          {"System", "VSync"},
    {"System", "True color"},    {"System", "Effects amount"},     {"System", "Alpha effects"},
    {"System", "Play music"},    {"Controls", "Dynamic controls"}, {"Controls", "Dynamic camera"},
    {"Controls", "Forward"},     {"Controls", "Backward"},         {"Controls", "Left"},
    {"Controls", "Right"},       {"Controls", "Reload"},           {"Controls", "Change skill"},
    {"Controls", "Run"},         {"Controls", "Game Menu"},        {"Controls", "Action"},
    {"Controls", "Use skill"},   {"Controls", "Mouse sens"},
};

void ReadLikeStartup() {
    for (const TKey& key : kKeys) {
        const std::string value = ReadConfigValue(key.Section, key.Name);
        try {
            plat::StrToInt(value);
        } catch (const plat::EConvertError&) {
        }
        try {
            plat::StrToFloat(value);
        } catch (const plat::EConvertError&) {
        }
    }
}

// A file that begins with a byte-order mark and a section keeps that section.
void CheckFirstSection(const std::string& path, std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF[";
    if (!text.starts_with(kMark)) return;
    const std::string_view line = text.substr(kMark.size(), text.find_first_of("\r\n") - kMark.size());
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return;
    std::string_view name = line.substr(0, close);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (!plat::TIniFile(path).SectionExists(name))
        zen::fuzz::Broken("a first section after a byte-order mark is found");
}

void CheckWrittenSettings(const plat::TPowerDraw& draw) {
    const auto same = [](const char* section, const char* key, const std::string& value) {
        if (ReadConfigValue(section, key) != value)
            zen::fuzz::Broken("a written setting reads back as written");
    };
    same("System", "Windowed mode", draw.Windowed ? "1" : "0");
    same("System", "Effects amount", plat::IntToStr(EffectsAmount));
    same("Controls", "Forward", KeyForward);
    same("Controls", "Game Menu", KeyGameMenu);
    same("Controls", "Use skill", plat::IntToStr(UseSkillButton));
    same("Controls", "Mouse sens", plat::FloatToStr(MouseSens));
}

bool Plain(std::string_view s) {
    return !s.empty() && s.size() < 40 && std::isalnum(static_cast<unsigned char>(s.front())) &&
           std::isalnum(static_cast<unsigned char>(s.back())) && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == ' ';
           });
}

// Any section and key: the writer's value is what the reader then finds.
void WriteAnyKey(const std::string& path, const std::vector<std::string_view>& parts) {
    if (parts.size() < 4) return;
    const std::string section(parts[1]), key(parts[2]), value(parts[3]);
    plat::TIniFile ini(path);
    ini.ReadString(section, key, "");
    ini.SectionExists(section);
    ini.ValueExists(section, key);
    ini.WriteString(section, key, value);
    if (Plain(section) && Plain(key) && Plain(value) && ini.ReadString(section, key, "") != value)
        zen::fuzz::Broken("a plain key reads back what was written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::TPowerDraw draw;
    static const bool bound = [] {
        GamePath = zen::fuzz::ScratchFolder();
        BindEngine(nullptr, &draw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr);
        return true;
    }();
    (void)bound;
    const std::string path = GamePath + "Config.ini";
    std::error_code ignored;
    std::filesystem::remove(GamePath + "Log.txt", ignored);
    const std::vector<std::string_view> parts = zen::fuzz::SplitParts(zen::fuzz::AsText(data, size));
    zen::fuzz::WriteBytes(path, parts[0]);
    CheckFirstSection(path, parts[0]);
    ReadLikeStartup();
    WriteConfig();
    CheckWrittenSettings(draw);
    WriteAnyKey(path, parts);
    return 0;
}
