// Click binding and the shared double-tap guard, with clicks that come through the pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "ui/DialogFixture.h"

using BaseFramework::UI::DialogManager;
using dialogtest::DialogFixture;
using dialogtest::OtherDialog;
using dialogtest::SampleDialog;

namespace {

struct GuardStep {
    float time;
    bool accepted;
};

TEST(ClickGuard, NeedsATenthOfASecondSinceTheLastAcceptedClick) {
    ButtonExtension::ResetClickGuard();
    const GuardStep steps[] = {
        {0.0f, false},   // the first tenth after start is deaf: the last click counts as at 0
        {0.05f, false},
        {0.125f, true},
        {0.2f, false},   // 0.075 after the accepted one
        {0.22f, false},  // ignored clicks do not move the guard
        {0.25f, true},
        {0.25f, false},  // the same frame, another button
        {3.0f, true},
    };
    for (const GuardStep& s : steps) {
        EXPECT_EQ(ButtonExtension::AcceptClick(s.time), s.accepted) << "at " << s.time;
    }
    EXPECT_FLOAT_EQ(ButtonExtension::LastClickTime(), 3.0f);
    ButtonExtension::ResetClickGuard();
}

class Clicks : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        PutLayouts();
        a = DialogManager::Open<SampleDialog>(0);
        b = DialogManager::Open<OtherDialog>(0);
        // Apart, with backdrops that let touches through, so that each button can be hit.
        a->bgImage->SetRaycastTarget(false);
        b->bgImage->SetRaycastTarget(false);
        a->content->SetAnchoredPosition({-130, 300});
        b->content->SetAnchoredPosition({130, -300});
        btnA = ButtonOf(a);
        btnB = ButtonOf(b);
    }
    static engine::Button* ButtonOf(BaseFramework::UI::Dialog* d) {
        return d->content->Find("BtnOk")->GetSceneObject()->GetComponent<engine::Button>();
    }
    /// Clicks the button (press, then release on the next frame).
    void Click(engine::Button* button) {
        pointer.Click(ScreenPointOf(button->GetTransform()));
        Step(2);
    }
    BaseFramework::UI::Dialog* a = nullptr;
    BaseFramework::UI::Dialog* b = nullptr;
    engine::Button* btnA = nullptr;
    engine::Button* btnB = nullptr;
};

TEST_F(Clicks, GuardIsSharedByEveryBoundButton) {
    std::vector<std::string> runs;
    ButtonExtension::AddClick(btnA, [&] { runs.push_back("a"); });
    ButtonExtension::AddClick(btnB, [&](engine::Button* button) {
        EXPECT_EQ(button, btnB);
        runs.push_back("b");
    });

    Click(btnA);  // released at 2/30 s: still inside the first tenth of a second
    EXPECT_TRUE(runs.empty());
    StepSeconds(0.2f);
    Click(btnA);
    Click(btnB);  // 2 frames later: within 0.1 s of the accepted click
    EXPECT_EQ(runs, std::vector<std::string>{"a"});
    Step(2);
    Click(btnB);
    EXPECT_EQ(runs, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Clicks, BindingAgainReplacesTheAction) {
    int first = 0, second = 0, other = 0;
    btnA->onClick.AddListener([&] { ++other; });  // a listener code added before
    ButtonExtension::AddClick(btnA, [&] { ++first; });
    ButtonExtension::AddClick(btnA, [&] { ++second; });
    EXPECT_EQ(btnA->onClick.ListenerCount(), 1u);
    StepSeconds(0.5f);
    Click(btnA);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
