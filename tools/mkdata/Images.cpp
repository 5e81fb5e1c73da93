// The four image archives of the game folder.
#include "tools/mkdata/ImageArchives.h"
#include "tools/mkdata/ImageCatalog.h"
#include "tools/mkdata/MkData.h"

#include "platform/archive/VTDb.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace mkdata {
namespace {

// Draws one archive's images, checks them and saves them under the setting's password. A wrong
// count or an empty image throws before Save is reached.
void WriteArchive(const TArchiveSetting& setting, const std::filesystem::path& dataDir) {
    const art::TArtList images = setting.Draw();
    // Catches a picture added or forgotten in the drawing code at build time, with both numbers in
    // the message.
    if (int(images.size()) != setting.RecordCount)
        throw std::runtime_error(std::string(setting.File) + ": drew " + std::to_string(images.size()) +
                                 " images, the game expects " + std::to_string(setting.RecordCount));
    plat::TVTDbWriter writer;
    for (const art::TArtImage& image : images) {
        if (image.Image.Empty())
            throw std::runtime_error(std::string(setting.File) + ": image " + image.Name + " is empty");
        writer.Add(image.Name, plat::kRecordTypeImage, plat::EncodeImageRecord(image.Image));
    }
    const std::filesystem::path path = dataDir / setting.File;
    std::string error;
    if (!writer.Save(path.string(), setting.Password, &error))
        throw std::runtime_error("cannot write " + path.string() + ": " + error);
}

} // namespace

// Creates the Data folder, parents included, if it isn't there yet. The first failing archive ends
// the loop by its exception; those saved before it stay on disk.
void BuildImageArchives(const TBuildContext& context) {
    const std::filesystem::path dataDir = context.GameDir / "Data";
    std::filesystem::create_directories(dataDir);
    for (const TArchiveSetting& setting : kArchiveSettings) WriteArchive(setting, dataDir);
}

} // namespace mkdata
