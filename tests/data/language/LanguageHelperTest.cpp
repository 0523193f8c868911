/*
 * Builds a label from a JSON layout and checks what its LanguageHelper component writes into the
 * UIText beside it. The text comes from the shared LocalizationManager, which SetUp fills first,
 * since the key is looked up while the object is being instantiated. The component types must also
 * be registered before that.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/config/ErrorLines.h"
#include "data/language/LanguageHelper.h"
#include "data/language/LocalizationManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIToolkit.h"

namespace {

class LanguageHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUIToolkit(engine::ComponentRegistry::Global());
        LanguageHelper::Register(engine::ComponentRegistry::Global());
        // The literal is split after \x02 because the A of "Attack" is a hex digit and would be
        // taken into the escape. Key 8 holds a backslash and an n, which become a line feed when
        // handed out.
        LocalizationManager::Instance().Read("7\x02" "Attack Power\r\n8\x02two\\nlines\r\n");
    }
    // The manager is shared by the whole process, so its entries are removed for later tests.
    void TearDown() override { LocalizationManager::Instance().stringDict.clear(); }

    engine::UIText* MakeText(int key, bool fitter) {
        nlohmann::json components = nlohmann::json::array();
        components.push_back({{"type", "UIText"}, {"text", "placeholder that is long"}, {"fontSize", 20}});
        // The fitter comes first, so that it has fitted the placeholder before the key's text arrives.
        if (fitter) components.push_back({{"type", "ContentSizeFitter"}, {"horizontalFit", "PreferredSize"}});
        components.push_back({{"type", "LanguageHelper"}, {"key", key}});
        nlohmann::json layout = {{"name", "Label"},
                                 {"transform", {{"type", "UIRect"}, {"sizeDelta", {500, 40}}}},
                                 {"components", components}};
        engine::SceneObject* object = engine::InstantiateFromJson(world, layout);
        return object->GetComponent<engine::UIText>();
    }

    engine::World world;
};

}  // namespace

TEST_F(LanguageHelperTest, FillsTheTextAndRefitsAtOnce) {
    engine::UIText* text = MakeText(7, true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Attack Power");
    ASSERT_NE(text->GetFont(), nullptr) << "the default font is missing (scripts/install-deps)";
    // The layout starts 500 wide around a longer placeholder, so the widths agree only if the
    // fitter ran again after the text changed.
    EXPECT_NEAR(text->GetRect()->GetSize().x, text->GetPreferredWidth(), 1e-3f);

    EXPECT_EQ(MakeText(8, false)->GetText(), "two\nlines");
}

TEST_F(LanguageHelperTest, MissingKeyShowsEmptyTextAndIsLogged) {
    ErrorLines errors;
    EXPECT_EQ(MakeText(99, false)->GetText(), "");
    EXPECT_TRUE(errors.Has("Key not exits:99"));
}
