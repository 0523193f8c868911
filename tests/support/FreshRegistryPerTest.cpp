// Every test case starts from a registry holding only the engine's built-in types, so a case
// registers what it uses and no case leans on what an earlier one registered.
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"

namespace {

class FreshRegistry : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::ComponentRegistry::Global().Reset(); }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRegistry);
    return true;
}();

}  // namespace
