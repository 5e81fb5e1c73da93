/*
 * Holds the global pointers through which engine code reaches the window's components, with sound,
 * shutdown and folder helpers beside them. The pointers are null until BindEngine sets them all;
 * before that the sound calls do nothing and RequestTerminate turns to the application itself.
 */
#include "engine/Services.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "platform/audio/DXSound.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"

#include <set>

plat::TForm* MainForm = nullptr;
plat::TPowerDraw* PowerDraw = nullptr;
plat::TPowerInput* PowerInput = nullptr;
plat::TVTDb* VTDMain = nullptr;
plat::TVTDb* VTDModels = nullptr;
plat::TVTDb* VTDObjects = nullptr;
plat::TVTDb* VTDEffects = nullptr;
plat::TDXWaveList* DXWaveList = nullptr;
TAGFImageList* ImageListMain = nullptr;
TAGFImageList* ImageListModels = nullptr;
TAGFImageList* ImageListObjects = nullptr;
TAGFImageList* ImageListEffects = nullptr;
plat::TPowerFont* PowerFont = nullptr;
plat::TPowerFont* PowerFontBold = nullptr;
plat::TPowerTimer* PowerTimer = nullptr;

std::string ProgramFolderOverride;

namespace {

// The sounds already reported missing, lower-cased as the wave list compares them: a sound
// played every tick writes its line once, not every tick.
std::set<std::string> MissingSoundsReported;

} // namespace

// Copies the pointers and takes no ownership. Several neighbouring parameters share a type, so two
// swapped archives or lists would still compile and pair a table number with the wrong pack.
void BindEngine(plat::TForm* form, plat::TPowerDraw* powerDraw, plat::TVTDb* vtdMain, plat::TVTDb* vtdModels,
                plat::TVTDb* vtdObjects, plat::TVTDb* vtdEffects, TAGFImageList* imageListMain,
                TAGFImageList* imageListModels, TAGFImageList* imageListObjects,
                TAGFImageList* imageListEffects, plat::TPowerFont* powerFont, plat::TPowerFont* powerFontBold,
                plat::TPowerTimer* powerTimer, plat::TDXWaveList* dxWaveList, plat::TPowerInput* powerInput) {
    MainForm = form;
    PowerDraw = powerDraw;
    VTDMain = vtdMain;
    VTDModels = vtdModels;
    VTDObjects = vtdObjects;
    VTDEffects = vtdEffects;
    ImageListMain = imageListMain;
    ImageListModels = imageListModels;
    ImageListObjects = imageListObjects;
    ImageListEffects = imageListEffects;
    PowerFont = powerFont;
    PowerFontBold = powerFontBold;
    PowerTimer = powerTimer;
    DXWaveList = dxWaveList;
    PowerInput = powerInput;
}

// Callers must be ready to run on after this returns, as StopForMissingImage does.
void RequestTerminate() {
    if (MainForm) {
        MainForm->Close();
    } else {
        plat::Application.Terminate();
    }
}

void PlaySound(const std::string& name) {
    // Without a wave list the name is not recorded as missing, so it can still be reported later.
    if (!DXWaveList) return;
    if (plat::TWaveCollectionItem* wave = DXWaveList->Items.Find(name)) {
        wave->Play();
        return;
    }
    // The second member is true only when the name was not yet in the set; "Click" and "click"
    // count as one.
    if (MissingSoundsReported.insert(LowerAscii(name)).second)
        WriteLog("Sound \"" + name + "\" is not in the sound pack", true);
}

void StopSound(const std::string& name) {
    if (!DXWaveList) return;
    if (plat::TWaveCollectionItem* wave = DXWaveList->Items.Find(name)) wave->Stop();
}

std::string ProgramFolder() {
    // The override is returned as it stands, so it must bring its own trailing separator.
    return ProgramFolderOverride.empty() ? plat::ExecutableDir() : ProgramFolderOverride;
}

void ResetServices() {
    // The component pointers and the folder override keep their values.
    MissingSoundsReported.clear();
}
