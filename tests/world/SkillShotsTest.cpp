// What the skills that act at once put into the world: the Fire Bullets bullet, its casing and
// its muzzle flash, and Armageddon's blasts and shield.
#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "platform/system/Rtl.h"
#include "tests/support/HandRandom.h"
#include "tests/world/CombatFixture.h"
#include "world/Player.h"
#include "world/Shots.h"

#include <cstdint>
#include <functional>

namespace zen::test {
namespace {

class SkillShots : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        for (const char* name : {"mp5", "explo"}) AddWave(name);
        // An MP37 in untrained hands: spread 18 − 0 / 10 = 18 degrees either way, shots at
        // 17 + Round(0.5) = 17 pixels per tick.
        WeaponType = 3;
        Accuracy = 0;
        SkillLevels[kSkillWeaponMastery] = 0;
        Player.Active = true;
        Player.Angle = 30;
    }
    static void Prepare(int skill, int level, int energy) {
        ActiveSkill = skill;
        SkillLevels[static_cast<std::size_t>(skill)] = level;
        Energy = energy;
    }
};

// The first seed from which the hand-run generator's first draws satisfy `draws`.
std::uint32_t SeedWhere(const std::function<bool(std::uint32_t)>& draws) {
    std::uint32_t seed = 1;
    while (!draws(seed)) ++seed;
    return seed;
}

// Heading 30: the bullet leaves 68 pixels out at 52 degrees, 256ths 36 − 64 = −28, (400 +
// Trunc(52.56), 300 + Trunc(−43.14)); the casing 30 pixels out at 55 degrees, 256ths 39 − 64,
// (400 + Trunc(24.53), 300 + Trunc(−17.27)), thrown at the heading's 21 + 60 256ths. The spread
// draws its side first (1 right, 0 left), then its size, then the casing its flight.
TEST_F(SkillShots, FireBulletsShootsAFireBulletFromTheMuzzleAndThrowsItsCasing) {
    struct Case {
        const char* Name;
        int Side;
    };
    const Case cases[] = {{"spread to the right", 1}, {"spread to the left", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        Player.Active = true;
        Prepare(kSkillFireBullets, 2, 100);
        const std::uint32_t seed = SeedWhere([&](std::uint32_t s) {
            return zentest::HandRandom(s, 3) == c.Side && zentest::HandRandom(s, 18) > 0;
        });
        std::uint32_t hand = seed;
        zentest::HandRandom(hand, 3);
        const int size = zentest::HandRandom(hand, 18);
        const int flight = zentest::HandRandom(hand, 10) + 5;
        plat::RandSeed = seed;
        CastActiveSkill();
        EXPECT_EQ(Energy, 100 - 30);
        const TSprite& bullet = Bullets[1];
        ASSERT_TRUE(bullet.Active);
        EXPECT_EQ(bullet.X, 452);
        EXPECT_EQ(bullet.Y, 257);
        EXPECT_EQ(bullet.Angle, c.Side == 1 ? 30 + size : 30 - size);
        EXPECT_EQ(bullet.Speed, 17);
        EXPECT_EQ(BulletOwner[1], "player");
        EXPECT_EQ(bullet.Damage, 5 * 2 + 30);
        EXPECT_EQ(bullet.Level, 1) << "a fire bullet";
        EXPECT_FALSE(Bullets[2].Active);
        const TSprite& casing = Casings[1];
        ASSERT_TRUE(casing.Active);
        EXPECT_EQ(casing.X, 424);
        EXPECT_EQ(casing.Y, 283);
        EXPECT_EQ(casing.Angle, 81);
        EXPECT_EQ(casing.Extra, flight);
        EXPECT_EQ(plat::RandSeed, hand) << "no draw besides these";
        EXPECT_TRUE(GunFire.Active);
        EXPECT_EQ(static_cast<plat::TColor>(GunFire.Life), 0x0FFFFFFFu) << "a white flash";
        EXPECT_EQ(static_cast<plat::TColor>(GunFire.Extra), 0x0072CDFEu);
    }
}

// A hundred blasts fill the empty family, each drawing its row before its column; the shield
// then takes the ring's slot 1 at (368, 268), over the player.
TEST_F(SkillShots, ArmageddonScattersItsBlastsRowFirstAndShowsTheShieldOverThePlayer) {
    Prepare(kSkillArmageddon, 1, 200);
    plat::RandSeed = 4242;
    CastActiveSkill();
    EXPECT_EQ(Energy, 0);
    std::uint32_t hand = 4242;
    for (int blast = 1; blast <= 100; ++blast) {
        const int y = zentest::HandRandom(hand, 600);
        const int x = zentest::HandRandom(hand, 800);
        if (blast == 1) continue; // its slot went to the shield
        SCOPED_TRACE(blast);
        EXPECT_EQ(EffectKind[blast], "explo");
        EXPECT_EQ(Effects[blast].X, x);
        EXPECT_EQ(Effects[blast].Y, y);
    }
    EXPECT_EQ(plat::RandSeed, hand);
    EXPECT_EQ(EffectKind[1], "shield");
    EXPECT_EQ(Effects[1].X, 368);
    EXPECT_EQ(Effects[1].Y, 268);
    EXPECT_EQ(EffectRing, 2);
}

} // namespace
} // namespace zen::test
