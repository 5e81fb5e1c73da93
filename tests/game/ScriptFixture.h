// The running program on the fixture's small game folder, on the main menu, with a loaded map
// name "Test\map" whose scripts and dialogs the tests write, and the interpreter's state as at
// the start of a level.
#pragma once

#include "console/Console.h"
#include "game/Dialogs.h"
#include "game/MapFile.h"
#include "game/MapLoader.h"
#include "game/Script.h"
#include "game/Triggers.h"
#include "tests/character/ItemFixture.h"
#include "tests/shell/ShellFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zen::test {

class ScriptRun : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        // The game's own tick draws the HUD and the crosshair, and every map load restocks the
        // trader, whose items look up their pictures.
        std::vector<std::string> mainNames = {
            "MenuBack",     "MainMenu",   "Cursor",     "Gamecur",     "Bg0",         "DialogWindow",
            "MessageBlend", "barneyFace", "raiderFace", "soldierFace", "playerFace",  "quest_0",
            "quest_7",      "GunFire",    "status",     "status2",     "skillselect", "Bullet",
            "Plasma",       "gamemenu",   "trading"};
        for (const std::string& name : ItemPictureNames()) mainNames.push_back(name);
        WriteImageArchive(Root() + "Data/GraphMain.pak", Filler("main", 136, mainNames), "KRAV");
        Start();
        Tick();
        CurrentMap = "Test\\map";
        Console->Lines.Clear();
    }

    void WriteLines(const std::string& relative, const std::vector<std::string>& lines) const {
        const std::filesystem::path path = Root() + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }
    void WriteScript(const std::string& name, const std::vector<std::string>& lines) const {
        WriteLines("Maps/Test/map/Scripts/" + name + ".txt", lines);
    }
    // Lines 1..11 shown, 13 and 14 the quest, 16 what OK does, 18 the face.
    void WriteDialog(const std::string& name, const std::string& first, const std::string& next = "",
                     const std::string& face = "barney", const std::string& title = "",
                     const std::string& text = "") const {
        std::vector<std::string> lines(18);
        lines[0] = first;
        lines[12] = title;
        lines[13] = text;
        lines[15] = next;
        lines[17] = face;
        WriteLines("Maps/Test/map/Dialogs/" + name + ".txt", lines);
    }
    void WriteMap(const std::string& name, const TMapFile& map) const {
        const std::vector<std::uint8_t> bytes = WriteMapFile(map);
        const std::filesystem::path path = Root() + "Maps/" + name + ".map";
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A trigger over the screen centre with these lines.
    static TTriggerRec CentreTrigger(const std::vector<std::string>& lines) {
        TTriggerRec trigger;
        trigger.Active = 1;
        trigger.X = 300;
        trigger.Y = 200;
        trigger.Width = 200;
        trigger.Height = 200;
        for (std::size_t i = 0; i < lines.size(); ++i) trigger.Script[i + 1] = lines[i];
        return trigger;
    }

    std::vector<std::string> ConsoleLines() const { return Console->Lines.Lines(); }
    bool ConsoleHas(const std::string& line) const {
        const std::vector<std::string> lines = ConsoleLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace zen::test
