/*
 * Checks how the two singleton bases create, initialise, replace and release their instance. The
 * plain one is driven through instance() and Dispose(), the component one through a World whose
 * steps carry out pending destruction.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/singleton/MonoSingleton.h"
#include "core/singleton/Singleton.h"
#include "engine/core/Log.h"

using namespace BaseFramework;

namespace {

struct Module : Singleton<Module> {
    int inits = 0;
    Module* seenInInit = nullptr;
    void OnInit() override {
        ++inits;
        // Asking for the instance during set-up must return this same object, so it has to be
        // registered before OnInit runs.
        seenInInit = instance();
    }
};

struct Failing : Singleton<Failing> {
    // Static, so the count spans all objects of the type and shows whether set-up was ever run
    // again.
    static inline int attempts = 0;
    void OnInit() override {
        if (++attempts == 1) throw std::runtime_error("first set-up fails");
    }
};

}  // namespace

namespace Demo {
class Root : public MonoSingleton<Root> {
public:
    int inits = 0;
    void OnInit() override { ++inits; }
};
}  // namespace Demo

TEST(Singleton, CreatedOnceInitialisedOnceAndSeesItself) {
    Module* m = Module::instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Module::instance(), m);
    EXPECT_EQ(m->inits, 1);
    EXPECT_EQ(m->seenInInit, m);
    Module stranger;
    stranger.Dispose();  // not the registered one: nothing happens
    EXPECT_EQ(Module::instance(), m);
    m->Dispose();
    Module* again = Module::instance();
    EXPECT_EQ(again->inits, 1);
    EXPECT_NE(again, m);
}

TEST(Singleton, FailedSetUpReleasesTheGuardAndKeepsTheInstance) {
    EXPECT_THROW(Failing::instance(), std::runtime_error);
    Failing* f = Failing::instance();  // guard free again; the stored object stays registered
    EXPECT_NE(f, nullptr);
    // The second access returned the stored object without repeating OnInit, so the count is still
    // 1.
    EXPECT_EQ(Failing::attempts, 1);
}

TEST(MonoSingleton, AccessorCreatesNamedObjectAndDuplicatesDestroyThemselves) {
    engine::EngineLog::SetEchoToStderr(false);
    engine::World world;
    Demo::Root* root = Demo::Root::instance();
    ASSERT_NE(root, nullptr);
    // The object's name carries the namespace, joined with a dot.
    EXPECT_EQ(root->GetName(), "Demo.Root");
    EXPECT_EQ(root->inits, 1);
    EXPECT_TRUE(root->GetSceneObject()->IsPersistent());

    engine::SceneObject* dup = world.CreateObject("Dup");
    engine::Ref<engine::SceneObject> dupRef(dup);
    dup->AddComponent<Demo::Root>();
    world.Step(0.1f);
    // The Ref turns false once its object is destroyed, which the step above completes.
    EXPECT_FALSE(dupRef);
    EXPECT_EQ(Demo::Root::instance(), root);

    world.Destroy(root->GetSceneObject());
    world.Step(0.1f);
    Demo::Root* fresh = Demo::Root::instance();
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->inits, 1);
    engine::EngineLog::SetEchoToStderr(true);
}
