/*
 * Checks how image lists are filled from archives and how images are then found by name. The
 * ImageCatalog tests write four small archives, open them through OpenArchives and run
 * LoadGraphPacks, which goes through Main, Models, Objects and Effects in that order and stops at
 * the first pack that fails. They judge it by the frames presented, the log lines, the name tables
 * and the application's terminated flag. The remaining tests work on TAGFImageList itself, whose
 * own load is more lenient about records that are not images than LoadGraphPacks is.
 */
#include "tests/engine/EngineFixture.h"

#include "platform/archive/ArchiveKeys.h"

namespace zen::test {
namespace {

// Numbered("m", 3) gives m0, m1 and m2, so a name tells its record number; a count of 0 gives an
// empty list and thus an archive without records.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

class ImageCatalog : public EngineFixture {
protected:
    // Archives of the given names, opened as start-up opens them.
    void OpenArchives(const std::vector<std::string>& main, const std::vector<std::string>& models,
                      const std::vector<std::string>& objects, const std::vector<std::string>& effects) {
        // Both arrays follow the order of the packs and of the archive keys, so index i picks the
        // names, the database and the password that belong together.
        const std::vector<std::string>* names[4] = {&main, &models, &objects, &effects};
        plat::TVTDb* dbs[4] = {&vtdMain, &vtdModels, &vtdObjects, &vtdEffects};
        for (int i = 0; i < 4; ++i) {
            const std::string path = folder.Path() + "pack" + std::to_string(i) + ".pak";
            // The archive is written with the same password that the database gets below; name and
            // password have to be set before Open.
            WriteImageArchive(path, *names[i], plat::kArchiveKeys[static_cast<std::size_t>(i)].Password);
            dbs[i]->FileName = path;
            dbs[i]->Password = plat::kArchiveKeys[static_cast<std::size_t>(i)].Password;
            // A failed ASSERT leaves only this helper, not the test that called it, and the
            // archives after it stay unopened.
            ASSERT_EQ(dbs[i]->Open(), 0);
        }
    }

    bool Terminated() const { return plat::Application.Terminated(); }
};

TEST_F(ImageCatalog, LoadsFourPacksBehindOneLoadingFramePerRecord) {
    // The records add up to 136 + 27 + 79 + 15 = 257, the number expected for both the frames and
    // LoadingProgress.
    OpenArchives(Numbered("m", 136), Numbered("c", 27), Numbered("", 79), Numbered("e", 15));
    const int presented = draw.PresentCount();
    LoadGraphPacks();
    EXPECT_EQ(draw.PresentCount() - presented, 257);
    EXPECT_EQ(LoadingProgress, 257);
    EXPECT_FALSE(GraphicsLoadPending);
    EXPECT_FALSE(LoadingScreenOn);
    EXPECT_FALSE(Terminated());
    EXPECT_EQ(listMain.Count(), 136);
    EXPECT_EQ(listObjects.Count(), 79);
    EXPECT_EQ(ImageNamesMain[135], "m135");
    EXPECT_EQ(ImageNamesObjects[78], "78");
    // Names are stored by record number from 0, so the last of 136 names is at index 135 and the
    // entry after it is still empty.
    EXPECT_EQ(ImageNamesMain[136], "");
    const std::vector<std::string> expected = {"Graph pack Main initialized", "Graph pack Models initialized",
                                               "Graph pack Objects initialized",
                                               "Graph pack Effects initialized", "Game loaded succesfully"};
    EXPECT_EQ(LogMessages(folder.Path()), expected);
}

// Frames are tied to records, so four empty packs present none. They still count as loaded: four
// pack lines and the closing line make 5 messages.
TEST_F(ImageCatalog, AnArchiveWithoutRecordsLogsAndDrawsNoFrame) {
    OpenArchives({}, {}, {}, {});
    const int presented = draw.PresentCount();
    LoadGraphPacks();
    EXPECT_EQ(draw.PresentCount(), presented);
    EXPECT_EQ(LogMessages(folder.Path()).size(), 5u);
    EXPECT_FALSE(LoadingScreenOn);
}

TEST_F(ImageCatalog, AFailedPackEndsTheLoadAndNamesThePack) {
    OpenArchives({"a", "b"}, {"c"}, {"0"}, {"smoke"});
    vtdModels.FileName = folder.Path() + "missing.pak"; // not yet opened under that name
    // A fresh database drops the archive that OpenArchives has already opened, so the load itself
    // has to open the missing file and fails there.
    vtdModels = plat::TVTDb();
    vtdModels.FileName = folder.Path() + "missing.pak";
    LoadGraphPacks();
    // The terminated flag is only a request to end, so the test runs on and can look at what the
    // failed load left behind: the pending flag is cleared, but the loading screen is still on.
    EXPECT_TRUE(Terminated());
    EXPECT_FALSE(GraphicsLoadPending);
    EXPECT_TRUE(LoadingScreenOn) << "the loading screen stays until the program ends";
    EXPECT_EQ(listMain.Count(), 2) << "the packs before keep their images";
    EXPECT_EQ(listObjects.Count(), 0) << "the packs after are not loaded";
    const std::vector<std::string> expected = {"Graph pack Main initialized",
                                               "Graph pack Models (" + folder.Path() +
                                                   "missing.pak) could not be loaded"};
    EXPECT_EQ(LogMessages(folder.Path()), expected);
}

TEST_F(ImageCatalog, AnArchiveOfMoreThan151RecordsIsRefused) {
    // One record more than the limit of 151. The check comes before the first frame, and the
    // single log line shows that neither this pack nor a later one was reported as loaded.
    OpenArchives(Numbered("m", 152), {"c"}, {"0"}, {"smoke"});
    const int presented = draw.PresentCount();
    LoadGraphPacks();
    EXPECT_TRUE(Terminated());
    EXPECT_EQ(draw.PresentCount(), presented) << "refused before any record loads";
    const std::vector<std::string> messages = LogMessages(folder.Path());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Graph pack Main (" + folder.Path() + "pack0.pak) has more than 151 records");
}

// The names are taken by record number and the images only from image records: one other
// record would shift every later name onto another picture, so the archive is refused.
TEST_F(ImageCatalog, AnArchiveWithARecordThatIsNoImageIsRefused) {
    OpenArchives({"a"}, {"c"}, {"0"}, {"smoke"});
    // The foreign record stands between two images: "Second" is record 2 but would become image 1,
    // which is the shift that the refusal prevents.
    plat::TVTDbWriter writer;
    writer.Add("First", plat::kRecordTypeImage, plat::EncodeImageRecord(MakeImage(2, 2, {0xFF})));
    writer.Add("notes", 7, {1, 2, 3});
    writer.Add("Second", plat::kRecordTypeImage, plat::EncodeImageRecord(MakeImage(3, 3, {0xFF})));
    ASSERT_TRUE(writer.Save(folder.Path() + "mixed.pak", "KRAVM"));
    // As the fixture's Models archive is already open, it is replaced by a new database that
    // points to the mixed file.
    vtdModels = plat::TVTDb();
    vtdModels.FileName = folder.Path() + "mixed.pak";
    vtdModels.Password = "KRAVM";
    LoadGraphPacks();
    EXPECT_TRUE(Terminated());
    // "First" comes before the bad record and is a valid image, yet it is not loaded either: the
    // record types are checked for the whole archive before loading starts.
    EXPECT_EQ(listModels.Count(), 0) << "refused before any image of it loads";
    EXPECT_EQ(ImageNamesModels[1], "");
    const std::vector<std::string> expected = {"Graph pack Main initialized",
                                               "Graph pack Models (" + folder.Path() +
                                                   "mixed.pak) has a record that is not an image: notes"};
    EXPECT_EQ(LogMessages(folder.Path()), expected);
}

TEST_F(ImageCatalog, ImageIndexSearchesTheGamesCountsWithoutCase) {
    std::vector<std::string> main = Numbered("m", 140);
    // Records 3 and 7 differ only in case, so they are the same name to the search, and the lower
    // index wins.
    main[3] = "MenuBack";
    main[7] = "menuBACK";
    main[136] = "Beyond";
    // Only two effects exist, so the name entries from index 2 on are empty but still within the
    // searched range. Looking up an empty name therefore finds index 2 and does not count as
    // missing.
    std::vector<std::string> effects = {"smoke", "Explo"};
    OpenArchives(main, {"Player"}, {"0", "1"}, effects);
    LoadGraphPacks();
    ASSERT_FALSE(Terminated());
    struct Case {
        const char* Name;
        int Table;
        const char* Key;
        int Expected;
    };
    const Case cases[] = {
        {"lower case", 1, "menuback", 3},
        {"upper case", 1, "MENUBACK", 3},
        {"models", 2, "player", 0},
        {"objects", 3, "1", 1},
        {"effects", 4, "EXPLO", 1},
        {"empty name inside the searched range of a short archive", 4, "", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageIndex(c.Table, c.Key), c.Expected) << c.Name;
        EXPECT_FALSE(Terminated()) << c.Name;
    }
    EXPECT_EQ(FindImage(1, "MenuBack"), listMain.Items(3));
}

TEST_F(ImageCatalog, AMissingNameStopsTheTimerAndEndsTheProgram) {
    std::vector<std::string> main = Numbered("m", 140);
    // Main has 140 records, but the search covers the first 136, indexes 0 to 135. "Beyond" at
    // index 136 is loaded and still cannot be found by name.
    main[136] = "Beyond";
    OpenArchives(main, {"Player"}, {"0"}, {"smoke"});
    LoadGraphPacks();
    struct Case {
        const char* Name;
        int Table;
        const char* Key;
    };
    // Tables are numbered 1 to 4, so 0 and 5 fail even though "m0" exists in table 1. The empty
    // name fails in table 1 because all 136 searched entries are filled there.
    const Case cases[] = {
        {"the 137th main record", 1, "Beyond"},
        {"table 0", 0, "m0"},
        {"table 5", 5, "m0"},
        {"not there", 4, "fire"},
        {"empty name, full range", 1, ""},
    };
    for (const Case& c : cases) {
        plat::Application.CreateForm(form);
        // The timer is switched on again for each case; otherwise the first failure would make the
        // later checks pass.
        timer.MayProcess = true;
        // A failed lookup returns 0, which is also the index of a first image, so the result alone
        // does not tell a caller that the name is missing.
        EXPECT_EQ(ImageIndex(c.Table, c.Key), 0) << c.Name;
        EXPECT_TRUE(Terminated()) << c.Name;
        EXPECT_FALSE(timer.MayProcess) << c.Name;
    }
    const std::vector<std::string> messages = LogMessages(folder.Path());
    ASSERT_FALSE(messages.empty());
    // The last line still names the first case, so the four failures after it wrote nothing to the
    // log.
    EXPECT_EQ(messages.back(), "Image (Beyond) not found in image table 1") << "one line, for the first";
}

TEST(TAGFImageList, ItemsOutOfRangeAreNull) {
    plat::TPowerDraw draw;
    TAGFImageList list(&draw);
    EXPECT_EQ(list.Items(0), nullptr);
    auto* image = new plat::TAGFImage(&draw);
    EXPECT_EQ(list.Add(image), 0);
    EXPECT_EQ(list.Items(0), image);
    // With one image the only valid index is 0; -1 and 1 are the nearest ones outside on either
    // side, and both give null instead of reading past the list.
    EXPECT_EQ(list.Items(-1), nullptr);
    EXPECT_EQ(list.Items(1), nullptr);
}

// Add looks for the same pointer first: the third call returns the existing index 0 and the count
// stays 2, so one image never takes two places.
TEST(TAGFImageList, AddingAnImageAgainKeepsItsIndex) {
    TAGFImageList list;
    auto* first = new plat::TAGFImage;
    auto* second = new plat::TAGFImage;
    EXPECT_EQ(list.Add(first), 0);
    EXPECT_EQ(list.Add(second), 1);
    EXPECT_EQ(list.Add(first), 0);
    EXPECT_EQ(list.Count(), 2);
}

// Both ways of loading report -1 when the list was built without a renderer.
TEST(TAGFImageList, WithoutARendererNothingLoads) {
    TAGFImageList list;
    plat::TVTDb db;
    EXPECT_EQ(list.AddFromArchive(db, "x", plat::kTexFormatA8R8G8B8), -1);
    EXPECT_EQ(list.LoadFromVTDb(db), -1);
}

class ImageListLoad : public EngineFixture {};

// Unlike LoadGraphPacks, the list's own load passes over a foreign record and carries on. It still
// presents a frame for it, which gives 3 frames for 3 records.
TEST_F(ImageListLoad, SkipsOtherRecordsButDrawsAFrameForEach) {
    plat::TVTDbWriter writer;
    writer.Add("First", plat::kRecordTypeImage, plat::EncodeImageRecord(MakeImage(2, 2, {0xFF})));
    writer.Add("notes", 7, {1, 2, 3});
    writer.Add("Second", plat::kRecordTypeImage, plat::EncodeImageRecord(MakeImage(3, 3, {0xFF})));
    ASSERT_TRUE(writer.Save(folder.Path() + "mixed.pak", ""));
    plat::TVTDb db;
    db.FileName = folder.Path() + "mixed.pak";
    std::vector<std::string> seen;
    // The index handed to OnLoad is the place the image would take in the list, not its record
    // number. "First" is refused through accept, so place 0 is still free and "Second" is offered
    // 0 too, not 2. Keys arrive in lower case, so the comparison has to use "first".
    listMain.OnLoad = [&](TAGFImageList&, const std::string& key, int index, bool& accept, std::uint32_t&) {
        seen.push_back(key + "@" + std::to_string(index));
        accept = key != "first";
    };
    const int presented = draw.PresentCount();
    EXPECT_EQ(listMain.LoadFromVTDb(db), 0);
    EXPECT_EQ(draw.PresentCount() - presented, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"first@0", "second@0"}));
    ASSERT_EQ(listMain.Count(), 1);
    // The two images differ in size, so a pattern width of 3 proves that the accepted one was
    // kept.
    EXPECT_EQ(listMain.Items(0)->PatternWidth(), 3);
}

TEST_F(ImageListLoad, ADamagedImageRecordStopsTheLoad) {
    plat::TVTDbWriter writer;
    writer.Add("Good", plat::kRecordTypeImage, plat::EncodeImageRecord(MakeImage(2, 2, {0xFF})));
    // Two bytes are too short for an image record. The load ends there with a negative result:
    // "Good" stays in the list and "Later" is never reached, or the count would be 2.
    writer.Add("Bad", plat::kRecordTypeImage, {9, 9});
    writer.Add("Later", plat::kRecordTypeImage, plat::EncodeImageRecord(MakeImage(2, 2, {0xFF})));
    ASSERT_TRUE(writer.Save(folder.Path() + "bad.pak", ""));
    plat::TVTDb db;
    db.FileName = folder.Path() + "bad.pak";
    const int presented = draw.PresentCount();
    EXPECT_LT(listMain.LoadFromVTDb(db), 0);
    EXPECT_EQ(listMain.Count(), 1);
    EXPECT_EQ(draw.PresentCount() - presented, 1) << "no frame for the failing record";
}

// The load opens the database itself and hands on the code of a failed open, so a caller can tell
// an unreadable file from other failures.
TEST_F(ImageListLoad, AnArchiveThatDoesNotOpenGivesItsCode) {
    plat::TVTDb db;
    db.FileName = folder.Path() + "none.pak";
    EXPECT_EQ(listMain.LoadFromVTDb(db), plat::kVTDbCannotRead);
}

} // namespace
} // namespace zen::test
