/*
 * Brings the engine up step by step and carries the settings between Config.ini and the globals.
 * EngineStartup fixes the game folder first, because the config and data paths are built on it,
 * then fills in the renderer's size and mode before the renderer is initialized. Each step that
 * can fail returns false after asking the application to end, and EngineStartup returns at the
 * first such answer, so the timer starts only when everything before it has worked. WriteConfig is
 * the way back: it stores the same keys that ReadSettings reads.
 */
#include "shell/Startup.h"

#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/archive/ArchiveKeys.h"
#include "platform/archive/VTDb.h"
#include "platform/audio/DXSound.h"
#include "platform/audio/FMod.h"
#include "platform/input/PowerInput.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "platform/system/IniFile.h"
#include "platform/system/Rtl.h"

#include <algorithm>

namespace {

// A silent failure: the log shows the last step that worked.
bool Fail() {
    // This is a request and control comes back, so callers must pass the false on up to
    // EngineStartup to keep the later steps from running.
    RequestTerminate();
    return false;
}

// Logged first, so a player can see what the game went without.
bool FailWith(const std::string& logLine) {
    WriteLog(logLine, true);
    return Fail();
}

// For failures of the renderer, the video device and the sound system. The same text goes to the
// box and then to the log.
bool BoxedFailure(const std::string& text) {
    plat::ShowModalErrorBox(plat::Application.Title, text);
    WriteLog(text, true);
    return Fail();
}

// A value that is not a number reads as a missing key would.
int ConfigInteger(const std::string& section, const std::string& key) {
    // A missing key arrives as the text "0" and a word such as "yes" throws; both end as 0, and
    // each caller decides what 0 means for its setting.
    try {
        return plat::StrToInt(ReadConfigValue(section, key));
    } catch (const plat::EConvertError&) {
        return 0;
    }
}

// The cursor divides by it: zero, a negative or a bad number takes the default, and anything
// else is held to the console's range, since a tiny value throws the cursor out of all reach.
long double ConfigMouseSens() {
    long double sens = 0;
    try {
        sens = plat::StrToFloat(ReadConfigValue("Controls", "Mouse sens"));
    } catch (const plat::EConvertError&) {
        sens = 0;
    }
    // Written as a negated test so that a NaN, which compares false with everything, would take
    // the default too; "sens <= 0" would let it through to the clamp.
    if (!(sens > 0)) return kDefaultMouseSens;
    return std::clamp(sens, kMinMouseSens, kMaxMouseSens);
}

} // namespace

// Three Boolean rules: "Windowed mode" and "Alpha effects" only for exactly 1, the other
// flags for anything but 0. Returns whether to run full screen.
bool ReadSettings() {
    // A missing or unreadable key reads as 0 and therefore means full screen. The caller's default
    // is used only when there is no config file at all.
    const bool fullScreen = ConfigInteger("System", "Windowed mode") != 1;
    PowerDraw->Antialias = ConfigInteger("System", "Antialias") != 0;
    PowerDraw->VSync = ConfigInteger("System", "VSync") != 0;
    PowerDraw->BitDepth =
        ConfigInteger("System", "True color") != 0 ? plat::TBitDepth::bd32 : plat::TBitDepth::bd16;
    const int effects = ConfigInteger("System", "Effects amount");
    // An amount outside 1 to 4, and so also a missing key read as 0, leaves the value already in
    // place.
    if (effects >= 1 && effects <= 4) EffectsAmount = effects;
    AlphaEffects = ConfigInteger("System", "Alpha effects") == 1;
    // These two globals mirror the renderer's fields because WriteSettings saves the globals,
    // whereas it takes the windowed mode and antialiasing from the renderer itself.
    VSyncOn = PowerDraw->VSync;
    TrueColor = PowerDraw->BitDepth == plat::TBitDepth::bd32;
    PlayMusic = ConfigInteger("System", "Play music") != 0;
    DynamicControls = ConfigInteger("Controls", "Dynamic controls") != 0;
    DynamicCamera = ConfigInteger("Controls", "Dynamic camera") != 0;
    // The bindings are kept as text and not checked here; a missing key leaves the text "0" as the
    // binding.
    KeyForward = ReadConfigValue("Controls", "Forward");
    KeyBackward = ReadConfigValue("Controls", "Backward");
    KeyLeft = ReadConfigValue("Controls", "Left");
    KeyRight = ReadConfigValue("Controls", "Right");
    KeyReload = ReadConfigValue("Controls", "Reload");
    KeyChangeSkill = ReadConfigValue("Controls", "Change skill");
    KeyRun = ReadConfigValue("Controls", "Run");
    KeyGameMenu = ReadConfigValue("Controls", "Game Menu");
    ActionButton = ConfigInteger("Controls", "Action");
    UseSkillButton = ConfigInteger("Controls", "Use skill");
    MouseSens = ConfigMouseSens();
    return fullScreen;
}

namespace {

// Returns whether to run full screen. Without a file only the two globals below are set, and the
// other settings keep the values they already had.
bool Configure(bool fullScreenDefault) {
    const std::string config = GamePath + "Config.ini";
    if (plat::FileExists(config)) {
        WriteLog("Loading settings from config file (" + config + ")", true);
        const bool fullScreen = ReadSettings();
        WriteLog("Config loaded", true);
        return fullScreen;
    }
    WriteLog("Config file (" + config + ") not found, useing game defaults", true);
    VSyncOn = false;
    TrueColor = true;
    return fullScreenDefault;
}

void SetScreenMode(bool fullScreen) {
    PowerDraw->Windowed = !fullScreen;
    WriteLog(fullScreen ? "Fullscreen mode" : "Windowed mode", true);
}

// Checks only that the file is there and hands its path to the renderer, which must have it before
// InitializeRenderer runs. A missing file ends the start-up with no log line of its own.
bool FindSupportLibrary(const std::string& dllName) {
    const std::string path = GamePath + dllName;
    if (!plat::FileExists(path)) return Fail();
    PowerDraw->SetSupportLibrary(path);
    WriteLog("System DLL (" + path + ") loaded", true);
    return true;
}

// File name and password must both be set before Open. A pack with exactly kImageTableSize records
// passes; one more record is refused.
bool OpenArchive(plat::TVTDb& db, const std::string& pack, const char* password) {
    const std::string path = GamePath + pack;
    if (!plat::FileExists(path)) return FailWith("Image archive (" + path + ") not found");
    db.FileName = path;
    db.Password = password;
    // Zero means success here, as it does for the renderer, the device, the input and the fonts.
    if (db.Open() != 0) return FailWith("Image archive (" + path + ") could not be opened");
    if (db.RecordCount() > kImageTableSize)
        return FailWith("Image archive (" + path + ") has more than " + std::to_string(kImageTableSize) +
                        " records");
    return true;
}

// The archives write no log line of their own.
bool OpenArchives(const std::string& mainPack, const std::string& modelsPack, const std::string& objectsPack,
                  const std::string& effectsPack) {
    // Both arrays and kArchiveKeys share one order: main, models, objects, effects. Changing it in
    // only one of them would open a pack with another pack's password. The first failure stops the
    // loop, leaving the archives before it open.
    plat::TVTDb* const dbs[4] = {VTDMain, VTDModels, VTDObjects, VTDEffects};
    const std::string* const packs[4] = {&mainPack, &modelsPack, &objectsPack, &effectsPack};
    for (std::size_t i = 0; i < 4; ++i)
        if (!OpenArchive(*dbs[i], *packs[i], plat::kArchiveKeys[i].Password)) return false;
    return true;
}

// A damaged pack ends the start-up like a missing one, rather than being called initialized,
// and the log names it: a file that is there but refused is worth a word.
bool LoadSounds(const std::string& soundPack) {
    const std::string path = GamePath + soundPack;
    if (!plat::FileExists(path)) return Fail();
    if (!DXWaveList->Items.LoadFromFile(path)) return FailWith("Sounds pack (" + path + ") is damaged");
    WriteLog("Sounds pack (" + path + ") initialized", true);
    return true;
}

bool InitializeRenderer() {
    const int result = PowerDraw->Initialize();
    if (result != 0) return BoxedFailure(DirectXErrorText(result));
    WriteLog("DirectX initialized", true);
    return true;
}

bool InitializeVideoDevice() {
    const int result = PowerDraw->InitializeDevice();
    if (result != 0) {
        // The renderer is already initialized at this point, so it is taken down again before the
        // box appears. The error code was saved first and still gives the text.
        PowerDraw->Finalize();
        return BoxedFailure(VideoDeviceErrorText(result));
    }
    WriteLog("Set screen mode", true);
    return true;
}

// A failure is silent, so the log's last completed step is then "Set screen mode".
bool InitializeInput() {
    if (PowerInput->Initialize() != 0) return Fail();
    WriteLog("Controls initialized", true);
    return true;
}

// The font is loaded in the renderer's texture format, so this runs only after the video device is
// up. A missing and an unreadable file give different log lines.
bool LoadFont(plat::TPowerFont& font, const std::string& file) {
    const std::string path = GamePath + file;
    if (!plat::FileExists(path)) return FailWith("Font (" + path + ") not found");
    if (font.LoadFromFile(path, PowerDraw->TextureFormat()) != 0)
        return FailWith("Font (" + path + ") could not be loaded");
    WriteLog("Font (" + path + ") loaded", true);
    return true;
}

bool InitializeMusic() {
    // Mixes at 44100 Hz with 32 software channels and no flags. FMOD returns zero on failure, the
    // reverse of the other components' initializers.
    if (!plat::FSOUND_Init(44100, 32, 0)) {
        plat::FSOUND_Close();
        return BoxedFailure("Sound init error!");
    }
    return true;
}

// Must stay the last step, since the ticks it allows draw and play with everything set up before
// it. It also logs the success of InitializeMusic, which writes no line itself.
void StartTimer() {
    WriteLog("Music initialized", true);
    PowerTimer->MayProcess = true;
    WriteLog("Begin rendering", true);
}

void PrepareWindow(int width, int height) {
    ScreenWidth = width;
    ScreenHeight = height;
    // The form may be absent; the globals and the renderer get the size all the same.
    if (MainForm) {
        MainForm->Borderless = true;
        MainForm->ClientWidth = width;
        MainForm->ClientHeight = height;
    }
    PowerDraw->Width = width;
    PowerDraw->Height = height;
}

// Section and key names must match those in ReadSettings, or a saved value would not be found at
// the next start.
void WriteSettings(plat::TMemIniFile& ini) {
    ini.WriteBool("System", "Windowed mode", PowerDraw->Windowed);
    ini.WriteBool("System", "Antialias", PowerDraw->Antialias);
    ini.WriteBool("System", "Alpha effects", AlphaEffects);
    ini.WriteBool("System", "VSync", VSyncOn);
    ini.WriteBool("System", "True color", TrueColor);
    ini.WriteBool("Controls", "Dynamic controls", DynamicControls);
    ini.WriteBool("System", "Play music", PlayMusic);
    ini.WriteString("Controls", "Forward", KeyForward);
    ini.WriteString("Controls", "Backward", KeyBackward);
    ini.WriteString("Controls", "Left", KeyLeft);
    ini.WriteString("Controls", "Right", KeyRight);
    ini.WriteString("Controls", "Change skill", KeyChangeSkill);
    ini.WriteString("Controls", "Game Menu", KeyGameMenu);
    ini.WriteString("Controls", "Reload", KeyReload);
    ini.WriteInteger("Controls", "Action", ActionButton);
    ini.WriteString("Controls", "Run", KeyRun);
    ini.WriteInteger("Controls", "Use skill", UseSkillButton);
    ini.WriteInteger("System", "Effects amount", EffectsAmount);
    ini.WriteBool("Controls", "Dynamic camera", DynamicCamera);
    ini.WriteFloat("Controls", "Mouse sens", MouseSens);
}

} // namespace

std::string DirectXErrorText(int result) {
    return "DirectX Error:\"" + plat::TPowerDraw::ErrorText(result) +
           "\".\rYou need DirectX 9.0 or above to run this game!";
}

std::string VideoDeviceErrorText(int result) {
    return "Video device error:\"" + plat::TPowerDraw::ErrorText(result) + "\".";
}

// Each call makes its own reader, so no state is kept between calls. The default "0" is what lets
// ConfigInteger treat a missing key as 0.
std::string ReadConfigValue(const std::string& section, const std::string& key) {
    const plat::TIniFile ini(GamePath + "\\Config.ini");
    return ini.ReadString(section, key, "0");
}

// Config.ini is read once and written once, however long a player's file has grown: the
// settings change its lines in memory, and the whole file then replaces the old one in a single
// rename, so a crash halfway never leaves the player with a broken file.
void WriteConfig() {
    const std::string config = GamePath + "Config.ini";
    // A failed write is logged and goes no further, so the caller carries on.
    try {
        plat::TMemIniFile ini(config);
        WriteSettings(ini);
        ini.UpdateFile();
    } catch (const std::exception& e) {
        WriteLog("Config file (" + config + ") could not be written: " + e.what(), true);
    }
}

void EngineStartup(const std::string& dllName, const std::string& mainPack, const std::string& modelsPack,
                   const std::string& objectsPack, const std::string& effectsPack,
                   const std::string& soundPack, const std::string& smallFontFile,
                   const std::string& bigFontFile, int width, int height, bool fullScreenDefault) {
    GamePath = ProgramFolder();
    plat::SetGameRoot(GamePath);
    // The false starts the log afresh; the lines that follow pass true and are added to it.
    WriteLog("Zentharo V 1.0.0 System Log", false);
    WriteLog("Global path (" + GamePath + ")", true);
    PrepareWindow(width, height);
    // Configure also fills in the renderer's antialiasing, VSync and colour depth when the file
    // exists, so it has to come before InitializeRenderer.
    SetScreenMode(Configure(fullScreenDefault));
    if (!FindSupportLibrary(dllName)) return;
    if (!OpenArchives(mainPack, modelsPack, objectsPack, effectsPack)) return;
    if (!LoadSounds(soundPack)) return;
    if (!InitializeRenderer() || !InitializeVideoDevice() || !InitializeInput()) return;
    if (!LoadFont(*PowerFont, smallFontFile) || !LoadFont(*PowerFontBold, bigFontFile)) return;
    if (!InitializeMusic()) return;
    StartTimer();
}
