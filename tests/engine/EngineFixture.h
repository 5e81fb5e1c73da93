// The engine on the headless backend: a renderer with its device open, the input, a wave
// list, two fonts and four image lists bound as the form binds them, in a scratch game folder.
#pragma once

#include "engine/Draw.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Widgets.h"
#include "platform/archive/VTDb.h"
#include "platform/audio/DXSound.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundPack.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/input/PowerInput.h"
#include "platform/render/AGFImage.h"
#include "platform/render/FontFile.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zen::test {

using zentest::TScratchFolder;

// An image of `count` patterns of w×h, pattern p filled with colours[p] (opaque).
inline plat::TAGFImage MakeImage(int w, int h, const std::vector<plat::TColor>& colours) {
    std::vector<plat::TColor> texels;
    for (plat::TColor c : colours)
        texels.insert(texels.end(), static_cast<std::size_t>(w * h), c | 0xFF000000u);
    plat::TAGFImage image;
    image.Assign(w, h, static_cast<int>(colours.size()), std::move(texels));
    return image;
}

// An archive of image records of 2×2, one pattern each, named as given.
inline void WriteImageArchive(const std::string& path, const std::vector<std::string>& names,
                              const std::string& password = "") {
    plat::TVTDbWriter writer;
    for (const std::string& name : names)
        writer.Add(name, plat::kRecordTypeImage, plat::EncodeImageRecord(MakeImage(2, 2, {0x00FF00})));
    std::string error;
    if (!writer.Save(path, password, &error)) throw std::runtime_error(error);
}

// Square glyphs of `size` pixels for every byte, advancing size + 1.
inline void WriteSquareFont(const std::string& path, int size) {
    plat::TFontFile font;
    font.LineHeight = size;
    for (plat::TFontGlyph& glyph : font.Glyphs) {
        glyph.Advance = size + 1;
        glyph.Width = size;
        glyph.Height = size;
        glyph.Alpha.assign(static_cast<std::size_t>(size * size), 255);
    }
    std::string error;
    if (!plat::SaveFontFile(path, font, &error)) throw std::runtime_error(error);
}

// The message part of every Log.txt line, without its time stamp.
inline std::vector<std::string> LogMessages(const std::string& folder) {
    std::vector<std::string> messages;
    if (!plat::FileExists(folder + "Log.txt")) return messages;
    for (const std::string& line : plat::LoadTextLines(folder + "Log.txt"))
        messages.push_back(line.size() > 9 ? line.substr(9) : std::string());
    return messages;
}

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetBackend(&backend);
        GamePath = folder.Path();
        ResetSettings();
        ResetImageCatalog();
        ResetWidgets();
        Zoom = 1.0L;
        MousePos = {};
        draw.Antialias = false;
        ASSERT_EQ(draw.InitializeDevice(), 0);
        input.Initialize();
        plat::Application.CreateForm(form);
        BindEngine(&form, &draw, &vtdMain, &vtdModels, &vtdObjects, &vtdEffects, &listMain, &listModels,
                   &listObjects, &listEffects, &fontSmall, &fontBig, &timer, &waves, &input);
        plat::AudioRecord.Calls.clear();
        plat::AudioRecord.Enabled = true;
    }

    void TearDown() override {
        plat::AudioRecord.Enabled = false;
        BindEngine(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr);
        plat::SetBackend(nullptr);
    }

    void AddClickWave() {
        plat::TSoundPackEntry click;
        click.Name = "click";
        click.Samples.assign(16, 0);
        waves.Items.Add(click);
    }

    int CallsOf(const std::string& call, const std::string& name) const {
        int count = 0;
        for (const plat::TAudioCall& c : plat::AudioRecord.Calls)
            if (c.Call == call && c.Name == name) ++count;
        return count;
    }

    // Loads a font pair: the small one `small` pixels, the big one `big`.
    void LoadFonts(int small, int big) {
        WriteSquareFont(folder.Path() + "small.fnt", small);
        WriteSquareFont(folder.Path() + "big.fnt", big);
        ASSERT_EQ(fontSmall.LoadFromFile(folder.Path() + "small.fnt", draw.TextureFormat()), 0);
        ASSERT_EQ(fontBig.LoadFromFile(folder.Path() + "big.fnt", draw.TextureFormat()), 0);
    }

    plat::TColor Pixel(int x, int y) const { return draw.BackBuffer().At(x, y) & 0x00FFFFFFu; }

    // The columns of row y whose colour is `color`, from the first to the last.
    std::pair<int, int> Extent(int y, plat::TColor color) const {
        int first = -1, last = -1;
        for (int x = 0; x < 800; ++x)
            if (Pixel(x, y) == color) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }

    TScratchFolder folder;
    plat::THeadlessBackend backend;
    plat::TForm form;
    plat::TPowerDraw draw;
    plat::TPowerInput input;
    plat::TPowerTimer timer;
    plat::TDXWaveList waves;
    plat::TVTDb vtdMain, vtdModels, vtdObjects, vtdEffects;
    TAGFImageList listMain{&draw}, listModels{&draw}, listObjects{&draw}, listEffects{&draw};
    plat::TPowerFont fontSmall{&draw}, fontBig{&draw};
};

} // namespace zen::test
