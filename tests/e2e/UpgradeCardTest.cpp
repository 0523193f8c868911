// The upgrade cards as a player feels them: a purchase has its moment, holding a card (or its
// key) keeps buying, an affordable card says so by a sign, and the catapult card says what the
// next catapult adds.
#include <gtest/gtest.h>

#include <string>

#include "PlaySession.h"
#include "battle/guide/GuideModule.h"
#include "data/player/CounterInfo.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "res/GameSound.h"
#include "res/SoundManager.h"
#include "ui/main/AtkBtn.h"

namespace {

// Drives a play session with injected touches and keys, then checks what the upgrade cards do to
// levels, scale, sound and text. The fixture puts the tutorial past its last step and fills the
// purse before each test, so gold does not limit a purchase until a test sets it to zero. Presses
// land at positions taken from the card's layout, while speed levels are read back from the
// CounterInfo singleton.
class Cards : public e2e::PlaySession {
protected:
    void SetUp() override {
        PlaySession::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would still run.
        if (HasFatalFailure()) return;
        // The tutorial's mask would take the presses beside its focus.
        CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
        GiveGold("1000000000000000000000000");
    }
    static engine::Vec2 Middle(engine::Transform* t) {
        engine::Vec3 c[4];
        static_cast<engine::UIRect*>(t)->GetWorldCorners(c);
        // Corners 0 and 2 are diagonal opposites, so their average is the centre: (100, 40) and
        // (180, 80) give (140, 60).
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    static int SpeedLevel() { return CounterInfo::instance().atkSpeedLevel(); }
};

TEST_F(Cards, HoldingACardOrItsKeyKeepsBuyingWhileATapBuysOnce) {
    engine::Transform* card = main->atkSpeed->btn->GetTransform();
    int before = SpeedLevel();
    TapOn(card);
    EXPECT_EQ(SpeedLevel(), before + 1) << "a tap buys one level";

    before = SpeedLevel();
    input.InjectTouchDown(0, Middle(card));
    Seconds(1.5);
    input.InjectTouchUp(0, Middle(card));
    Seconds(0.3);
    const int held = SpeedLevel() - before;
    // Over the 1.5 s hold, 4 to 15 levels means one purchase per 0.1 to 0.375 s on average.
    EXPECT_GE(held, 4) << "a held card buys a level at each tick";
    EXPECT_LE(held, 15) << "at a short repeat, not every frame";
    Seconds(1);
    EXPECT_EQ(SpeedLevel() - before, held) << "buying stops with the release (and the release buys nothing more)";

    before = SpeedLevel();
    input.InjectKey(engine::KeyCode::Alpha2, true);
    Seconds(1.5);
    input.InjectKey(engine::KeyCode::Alpha2, false);
    Seconds(0.3);
    const int keyHeld = SpeedLevel() - before;
    EXPECT_GE(keyHeld, 4) << "a held key buys as a held finger does";
    Seconds(1);
    EXPECT_EQ(SpeedLevel() - before, keyHeld) << "buying stops with the key's release";
}

TEST_F(Cards, APurchasePunchesTheCardPopsTheLevelAndSounds) {
    AtkBtn* speed = main->atkSpeed.Get();
    const std::string clip = std::string("Audio/") + GameSound::LEVEL_UP;
    // The record is static, so an entry left by an earlier purchase could satisfy the count below.
    BaseFramework::SoundManager::playRecord.erase(clip);
    input.InjectTouchDown(0, Middle(speed->btn->GetTransform()));
    session->Step(DT);
    input.InjectTouchUp(0, Middle(speed->btn->GetTransform()));
    // Single steps catch the punch while it is still under way; half a second later the scale is
    // back to 1.
    session->Step(DT);
    session->Step(DT);
    EXPECT_GT(speed->GetTransform()->GetLocalScale().x, 1.01f) << "the card punches";
    EXPECT_GT(speed->txtLevel->GetTransform()->GetLocalScale().x, 1.05f) << "the level pops";
    EXPECT_EQ(BaseFramework::SoundManager::playRecord.count(clip), 1u) << "the purchase sounds";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(speed->GetTransform()->GetLocalScale().x, 1.0f) << "and comes back to its size";
    EXPECT_FLOAT_EQ(speed->txtLevel->GetTransform()->GetLocalScale().x, 1.0f);
}

TEST_F(Cards, AnAffordableCardShowsItsSignAndTheCatapultCardSaysWhatTheNextAdds) {
    for (AtkBtn* card : {main->atkPower.Get(), main->atkSpeed.Get(), main->atkNum.Get()}) {
        ASSERT_TRUE(card->ready) << "every card has its sign";
        EXPECT_TRUE(card->ready->GetSceneObject()->IsActiveInHierarchy()) << "shown while the gold pays";
    }
    GiveGold("0");
    for (AtkBtn* card : {main->atkPower.Get(), main->atkSpeed.Get(), main->atkNum.Get()})
        EXPECT_FALSE(card->ready->GetSceneObject()->IsActiveInHierarchy()) << "hidden while it does not";

    // The shipped ladder: one catapult, then two, then three.
    ASSERT_TRUE(main->atkNum->txtNext);
    // The gain is relative to the present count: one to two adds 1/1, or 100 %, and two to three
    // adds 1/2, or 50 %.
    EXPECT_EQ(main->atkNum->txtNext->GetText(), "+100 % damage");
    // The purse was emptied above, so the tap needs gold again to buy.
    GiveGold("1000000000000000000000000");
    TapOn(main->atkNum->btn->GetTransform());
    EXPECT_EQ(main->atkNum->txtNext->GetText(), "+50 % damage");
}

}  // namespace
