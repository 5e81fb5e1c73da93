/*
 * Checks that PlaySound passes over a sound missing from the pack and logs each missing name once
 * until ResetServices.
 */
#include "tests/engine/EngineFixture.h"

#include <algorithm>

namespace zen::test {
namespace {

using ServicesTest = EngineFixture;

TEST_F(ServicesTest, AMissingSoundPlaysNothingAndIsLoggedOncePerName) {
    AddClickWave();
    ResetServices();
    // Five calls but three names, as case is ignored: click plays, blaster and mp5 get a line
    // each, and the repeats of blaster add nothing.
    for (const char* name : {"blaster", "click", "BLASTER", "blaster", "mp5"}) PlaySound(name);
    EXPECT_EQ(CallsOf("Play", "click"), 1);
    EXPECT_EQ(plat::AudioRecord.Calls.size(), 1u) << "only the wave the pack holds played";
    const std::vector<std::string> expected = {"Sound \"blaster\" is not in the sound pack",
                                               "Sound \"mp5\" is not in the sound pack"};
    EXPECT_EQ(LogMessages(folder.Path()), expected) << "one line per name, whatever its case";
    ResetServices();
    PlaySound("blaster");
    EXPECT_EQ(LogMessages(folder.Path()).size(), 3u) << "a new run reports it again";
}

} // namespace
} // namespace zen::test
