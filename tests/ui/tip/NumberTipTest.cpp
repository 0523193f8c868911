// The long form a number tip shows, and the tip opening where the pointer rests on a number.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "numbers/DigitGroups.h"
#include "ui/DialogFixture.h"
#include "ui/tip/NumberTip.h"
#include "ui/tip/TipComponents.h"
#include "ui/tip/TipDialog.h"

namespace {

struct TipCase {
    std::string digits;
    bool negative;
    std::string tip;
};

class TipTextTable : public ::testing::TestWithParam<TipCase> {};

TEST_P(TipTextTable, GroupsTheDigitsInThreesAndBreaksLongValues) {
    BigInt value(GetParam().digits);
    value.isNegative = GetParam().negative;
    EXPECT_EQ(NumberTip::TipText(value), GetParam().tip);
}

INSTANTIATE_TEST_SUITE_P(Values, TipTextTable, ::testing::Values(
    TipCase{"0", false, "0"},
    TipCase{"007", false, "7"},
    TipCase{"999", false, "999"},
    TipCase{"1000", false, "1,000"},
    TipCase{"1234567", true, "-1,234,567"},
    TipCase{"12345678901234567890", false, "12,345,678,901,234,567,890"},
    // Past eight groups a line, the digits go on on the next one after the separator.
    TipCase{"123456789012345678901234567", false, "123,456,789,012,345,678,901,234,\n567"},
    // A value of 1575 digits shows five lines of its head and how long it is.
    TipCase{"9999" + std::string(1571, '0'), false,
            "999,900,000,000,000,000,000,000,\n000,000,000,000,000,000,000,000,\n000,000,000,000,000,000,000,000,\n"
            "000,000,000,000,000,000,000,000,\n000,000,000,000,000,000,000,000,\n… 1,575 digits"}));

TEST(DigitGroupsTest, AValueWithoutTextIsZero) { EXPECT_EQ(DigitGroups::Of(BigInt()), "0"); }

class NumberTips : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterTipComponents(engine::ComponentRegistry::Global());
        // A number in the top-right corner of the screen, as the gold sits near the top.
        screen = MakeScreen(R"([{"name": "Gold", "transform": {"type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
            "pivot": [1, 1], "sizeDelta": [240, 70]}, "components": [{"type": "UIText", "raycastTarget": false}]}])");
        text = At<engine::UIText>(screen, "Gold");
        pointer.SetHovering(true);
    }
    engine::SceneObject* screen = nullptr;
    engine::UIText* text = nullptr;
};

TEST_F(NumberTips, ARestingPointerOpensTheFullValueOnScreenAndLeavingClosesIt) {
    NumberTip* tip = NumberTip::Show(text, BigInt("98765432109876"));
    EXPECT_EQ(text->GetText(), "98.7T");
    EXPECT_TRUE(text->IsRaycastTarget()) << "the pointer must find the text";
    const engine::Vec2 at = ScreenPointOf(text->GetTransform());
    pointer.MoveTo(at);
    StepSeconds(0.3f);
    EXPECT_EQ(TipDialog::Showing(), nullptr) << "a pointer passing by opens nothing";
    StepSeconds(0.4f);
    TipDialog* dialog = TipDialog::Showing();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtValue->GetText(), "98,765,432,109,876");
    engine::Rect r = dialog->panel->GetWorldRect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, 750);
    EXPECT_LE(r.y + r.height, 1334) << "flipped below and left of the pointer in the corner";
    EXPECT_LT(r.y + r.height, at.y);
    // The words fill the panel inside its padding, wherever and however big the panel is.
    auto expectTextInPanel = [&] {
        const engine::Rect p = dialog->panel->GetWorldRect(), t = dialog->txtValue->GetRect()->GetWorldRect();
        EXPECT_NEAR(t.x, p.x + TipDialog::PAD_X, 1e-2f);
        EXPECT_NEAR(t.y, p.y + TipDialog::PAD_Y, 1e-2f);
        EXPECT_NEAR(t.width, p.width - 2 * TipDialog::PAD_X, 1e-2f);
        EXPECT_NEAR(t.height, p.height - 2 * TipDialog::PAD_Y, 1e-2f);
        EXPECT_GE(t.width, dialog->txtValue->GetPreferredWidth() - 1e-2f);
    };
    expectTextInPanel();

    // The value changes while it shows: the tip follows.
    tip->SetValue(BigInt("98765432109877"));
    EXPECT_EQ(dialog->txtValue->GetText(), "98,765,432,109,877");
    tip->SetValue(BigInt("98765432109877000"));
    expectTextInPanel();

    pointer.MoveTo({100, 100});
    Step(2);
    EXPECT_EQ(TipDialog::Showing(), nullptr);

    // A small number reads the same in both forms: no tip.
    NumberTip::Show(text, BigInt(999));
    pointer.MoveTo(at);
    StepSeconds(1);
    EXPECT_EQ(TipDialog::Showing(), nullptr);
}

}  // namespace
