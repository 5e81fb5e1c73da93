/*
 * Saves screenshots, searches folders and draws random values for other subsystems. TakeScreenshot
 * copies the front buffer, picks a file name and reports the outcome to the console; FindFiles
 * walks a folder tree by calling itself. Nothing is kept here between calls, so the next
 * screenshot number comes from the files on disk.
 */
#include "engine/Utils.h"

#include "console/Console.h"
#include "engine/Engine.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Bitmap.h"
#include "platform/system/Files.h"
#include "platform/system/Rtl.h"
#include "platform/system/StringList.h"

#include <cstdint>

namespace {

std::string ScreenshotName(int number) {
    return "screen" + std::to_string(number) + ".bmp";
}

// A deleted screenshot leaves a gap that the next one fills.
std::string FirstFreeScreenshotName() {
    // With screen0.bmp and screen2.bmp on disk the loop stops at 1.
    int number = 0;
    while (plat::FileExists(GamePath + ScreenshotName(number))) ++number;
    return ScreenshotName(number);
}

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

} // namespace

// A disk that refuses the file must not end the game: the player reads why in the console.
void TakeScreenshot() {
    plat::TDIB dib;
    dib.SetSize(ScreenWidth, ScreenHeight, 24);
    // Without a renderer the picture is still saved, at the size from the settings.
    if (PowerDraw) {
        const plat::TFramebuffer& shown = PowerDraw->FrontBuffer();
        dib.CopyFrom(shown.Pixels.data(), shown.Width, shown.Height);
    }
    const std::string name = FirstFreeScreenshotName();
    try {
        dib.SaveToFile(GamePath + name);
    } catch (const plat::EInOutError&) {
        AddConsoleLine("Screenshot could not be saved to \"" + name + "\".");
        return;
    }
    AddConsoleLine("Screenshot has been captured and saved to \"" + name + "\".");
}

void FindFiles(const std::string& folder, const std::string& mask, bool recurse, plat::TStringList& list) {
    list.BeginUpdate();
    // The recursion passes subfolders without a trailing separator, so it is added here: "Maps"
    // becomes "Maps\", while "Maps/" stays as it is.
    const std::string dir = EndsWithSeparator(folder) ? folder : folder + "\\";
    for (const plat::TSearchRec& entry : plat::ListDirectory(dir)) {
        if (entry.IsDirectory) {
            if (recurse) FindFiles(dir + entry.Name, mask, recurse, list);
        } else if (plat::MatchesMask(entry.Name, mask)) {
            list.Add(dir + entry.Name);
        }
    }
    list.EndUpdate();
}

int RandomDirection8() {
    return plat::Random(8) * 45;
}

// The product wraps at 32 bits, like every integer of the game.
int RandomMultiple(int n, int step) {
    plat::Randomize();
    const std::int32_t r = plat::Random(n);
    if (r < 0) return 0;
    // With n 5 and step 10 the draw is 0..4 and the result 10..50. Unsigned arithmetic wraps on
    // overflow, where a signed product would be undefined.
    const std::uint32_t product = (static_cast<std::uint32_t>(r) + 1u) * static_cast<std::uint32_t>(step);
    return static_cast<std::int32_t>(product);
}
