// An image archive with its records, loaded into the catalogue as the main menu loads the
// models archive: after a load that succeeded, name i is the name of record i and image i is
// the picture of record i, or every lookup by name would show another picture.
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/archive/ArchiveKeys.h"
#include "platform/archive/VTDb.h"
#include "platform/audio/DXSound.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/input/PowerInput.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"
#include "platform/system/Application.h"

#include <filesystem>
#include <memory>

namespace {

struct TEngine {
    TEngine() {
        plat::SetBackend(&backend);
        GamePath = zen::fuzz::ScratchFolder();
        draw.InitializeDevice();
        input.Initialize();
        plat::Application.CreateForm(form);
        // The three other archives hold one small picture each.
        plat::TAGFImage picture;
        picture.Assign(2, 2, 1, std::vector<plat::TColor>(4, 0xFF00FF00u));
        plat::TVTDb* const others[3] = {&main, &objects, &effects};
        for (int i = 0; i < 3; ++i) {
            plat::TVTDbWriter writer;
            writer.Add("MenuBack", plat::kRecordTypeImage, plat::EncodeImageRecord(picture));
            others[i]->FileName = GamePath + "other" + std::to_string(i) + ".pak";
            if (!writer.Save(others[i]->FileName, "") || others[i]->Open() != 0)
                zen::fuzz::Broken("the other archives open");
        }
    }

    plat::THeadlessBackend backend;
    plat::TForm form;
    plat::TPowerDraw draw;
    plat::TPowerInput input;
    plat::TPowerTimer timer;
    plat::TDXWaveList waves;
    plat::TVTDb main, objects, effects;
    plat::TPowerFont fontSmall{&draw}, fontBig{&draw};
};

// Opens under whichever of the game's passwords the archive was packed with.
bool OpenWithAnyKey(plat::TVTDb& db) {
    for (const plat::TArchiveKey& key : plat::kArchiveKeys) {
        db = plat::TVTDb();
        db.FileName = zen::fuzz::ScratchFolder() + "input.pak";
        db.Password = key.Password;
        if (db.Open() == 0) return true;
    }
    return false;
}

void CheckCatalogue(const plat::TVTDb& db, const TAGFImageList& list) {
    for (int i = 0; i < db.RecordCount(); ++i) {
        if (ImageNamesModels[static_cast<std::size_t>(i)] != db.RecordName(i))
            zen::fuzz::Broken("name i is the name of record i");
        std::vector<std::uint8_t> bytes;
        plat::TAGFImage expected;
        const plat::TAGFImage* image = list.Items(i);
        if (!db.ReadRecord(db.RecordName(i), bytes) || !plat::DecodeImageRecord(bytes, expected) || !image)
            zen::fuzz::Broken("every record of a loaded archive is an image");
        if (image->PatternWidth() != expected.PatternWidth() ||
            image->PatternCount() != expected.PatternCount() || image->Texels() != expected.Texels())
            zen::fuzz::Broken("image i is the picture of the first record named as record i");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TEngine engine;
    std::error_code ignored;
    std::filesystem::remove(GamePath + "Log.txt", ignored); // one run writes millions of lines
    zen::fuzz::WriteBytes(zen::fuzz::ScratchFolder() + "input.pak", zen::fuzz::AsText(data, size));
    plat::TVTDb models;
    if (!OpenWithAnyKey(models)) return 0;
    // Every record read on its own, as the lookups by name read them.
    for (int i = 0; i < models.RecordCount(); ++i) {
        std::vector<std::uint8_t> bytes;
        plat::TAGFImage image;
        if (models.ReadRecord(models.RecordName(i), bytes)) plat::DecodeImageRecord(bytes, image);
    }
    ResetImageCatalog();
    auto lists = std::make_unique<TAGFImageList[]>(4);
    for (int i = 0; i < 4; ++i) lists[static_cast<std::size_t>(i)].PowerDraw = &engine.draw;
    BindEngine(&engine.form, &engine.draw, &engine.main, &models, &engine.objects, &engine.effects, &lists[0],
               &lists[1], &lists[2], &lists[3], &engine.fontSmall, &engine.fontBig, &engine.timer,
               &engine.waves, &engine.input);
    LoadGraphPacks();
    if (!LoadingScreenOn) CheckCatalogue(models, lists[1]);
    BindEngine(&engine.form, &engine.draw, &engine.main, nullptr, &engine.objects, &engine.effects, nullptr,
               nullptr, nullptr, nullptr, &engine.fontSmall, &engine.fontBig, &engine.timer, &engine.waves,
               &engine.input);
    return 0;
}
