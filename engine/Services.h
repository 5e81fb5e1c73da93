// The engine's hold on the window's components: one reference each, under the component's
// own name, set once by BindEngine. The form owns the objects; the references never change.
#pragma once

#include <string>

namespace plat {
class TForm;
class TPowerDraw;
class TPowerInput;
class TVTDb;
class TDXWaveList;
class TPowerFont;
class TPowerTimer;
} // namespace plat

class TAGFImageList;

extern plat::TForm* MainForm;
extern plat::TPowerDraw* PowerDraw;
extern plat::TPowerInput* PowerInput;
extern plat::TVTDb* VTDMain;
extern plat::TVTDb* VTDModels;
extern plat::TVTDb* VTDObjects;
extern plat::TVTDb* VTDEffects;
extern plat::TDXWaveList* DXWaveList;
extern TAGFImageList* ImageListMain;
extern TAGFImageList* ImageListModels;
extern TAGFImageList* ImageListObjects;
extern TAGFImageList* ImageListEffects;
extern plat::TPowerFont* PowerFont;     // the small font
extern plat::TPowerFont* PowerFontBold; // the big font
extern plat::TPowerTimer* PowerTimer;

void BindEngine(plat::TForm* form, plat::TPowerDraw* powerDraw, plat::TVTDb* vtdMain, plat::TVTDb* vtdModels,
                plat::TVTDb* vtdObjects, plat::TVTDb* vtdEffects, TAGFImageList* imageListMain,
                TAGFImageList* imageListModels, TAGFImageList* imageListObjects,
                TAGFImageList* imageListEffects, plat::TPowerFont* powerFont, plat::TPowerFont* powerFontBold,
                plat::TPowerTimer* powerTimer, plat::TDXWaveList* dxWaveList, plat::TPowerInput* powerInput);

// Asks the application to end; the program then leaves through the normal shutdown.
void RequestTerminate();

// Plays a named sound effect once, without waiting; a name the list lacks plays nothing and is
// written to the log, once per name.
void PlaySound(const std::string& name);
// Stops every playing instance of a named sound effect; a name the list lacks stops nothing.
void StopSound(const std::string& name);

// The folder the game runs from, with its trailing separator: the executable's folder, or
// the one a test or tool has put in its place.
std::string ProgramFolder();
extern std::string ProgramFolderOverride;

// The missing sounds forgotten, so each is reported again, as at program start.
void ResetServices();
