/*
 * Tests the object pools against a live engine world. Plain C++ items go through PoolHelper's
 * simple functions, and scene components go through a named registry that clones prototypes put
 * into the world's resources. Small item types with counters record how often a pool shows or
 * recycles them, and the tests compare those counts, the cache sizes and the captured log lines
 * with what each pop, push and time step should cause. The simple pools are reached through a
 * shared instance and outlive a single test, so those tests hand back what they pop; the component
 * tests build a fresh world each time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pool/EffectMonoRecycleItem.h"
#include "core/pool/Errors.h"
#include "core/pool/PoolHelper.h"
#include "core/pool/SimpleRecycleItem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "tests/core/pool/LogCapture.h"

using namespace BaseFramework;

// Pooled types lie in the global namespace, as the game's do: their pool names are bare class names.
class PooledToken : public SimpleRecycleItem<PooledToken> {
public:
    int shows = 0;
    int recycles = 0;
    // Borrowed and optional. The item stays in its pool after a test ends, so a test that points
    // this at a local vector must set it back to null before returning.
    std::vector<std::string>* trace = nullptr;
    void OnShow() override { ++shows; }
    using SimpleRecycleItem<>::OnRecycle;
    // Overriding one overload hides the others, so the using line above keeps the callback-taking
    // OnRecycle callable on this type. The trace entry is written before the base call so that the
    // test can tell the item's own clean-up from what follows it.
    void OnRecycle() override {
        ++recycles;
        if (trace) trace->push_back("own clean-up");
        SimpleRecycleItem<>::OnRecycle();
    }
};

class PreparedToken : public SimpleRecycleItem<PreparedToken> {
public:
    // Counts constructions over the whole process and is never reset. The prepare test compares it
    // with an absolute 3, so another test making this type would upset that check.
    static inline int made = 0;
    int shows = 0;
    int recycles = 0;
    PreparedToken() { ++made; }
    void OnShow() override { ++shows; }
    void OnRecycle() override {
        ++recycles;
        SimpleRecycleItem<>::OnRecycle();
    }
};

// Has no default constructor, so a pool can make one just through a creator function. madeBy then
// tells which creator was used.
class CreatedToken : public SimpleRecycleItem<CreatedToken> {
public:
    explicit CreatedToken(int by) : madeBy(by) {}
    int madeBy;
};

class PooledBomb : public MonoRecycleItem<PooledBomb> {
public:
    int power = 0;
    int shows = 0;
    int disables = 0;
    void OnShow() override { ++shows; }
    void OnDisable() override { ++disables; }
    // Registers power as a field under the component's name; the test that clones a component in
    // hand sets power to 9 and expects the clone to carry it.
    static void Register() {
        engine::ComponentRegistry::Global().Add<PooledBomb>("PooledBomb").Field("power", &PooledBomb::power);
    }
};

class PooledLabel : public MonoRecycleItem2D<PooledLabel> {};

class PooledFlash : public EffectMonoRecycleItem<PooledFlash> {
public:
    // Adds the fields inherited from the effect base through its shared helper, so the showTime
    // set on a prototype can be expected on its clones.
    static void Register() {
        auto builder = engine::ComponentRegistry::Global().Add<PooledFlash>("PooledFlash");
        RegisterFields(builder);
    }
};

namespace {

// A pool makes room in its cache as it makes items; room made while the queue has wrapped round
// its buffer must keep the entries first in, first out.
TEST(RingQueue, RoomMadeAcrossTheWrapKeepsTheOrder) {
    BaseFramework::detail::RingQueue<int> queue;
    int next = 0, expected = 0;
    for (int i = 0; i < 6; ++i) queue.push(next++);
    for (int i = 0; i < 4; ++i, ++expected) {
        ASSERT_EQ(queue.front(), expected);
        queue.pop();
    }
    // After six pushes and four pops the queue holds 4 and 5. These five pushes add 6 to 10, so
    // seven entries now lie across the wrap.
    for (int i = 0; i < 5; ++i) queue.push(next++);  // past the end of the first 8 places
    queue.Reserve(3);                                 // less than it holds: nothing changes
    // The growth has to unwrap the entries. After 30 more pushes next is 41 and expected is 4, so
    // 37 entries must come out, as 4 to 40 without a gap.
    queue.Reserve(40);
    for (int i = 0; i < 30; ++i) queue.push(next++);
    ASSERT_EQ(queue.size(), static_cast<std::size_t>(next - expected));
    for (; !queue.empty(); ++expected) {
        ASSERT_EQ(queue.front(), expected);
        queue.pop();
    }
    EXPECT_EQ(expected, next);
}

TEST(SimplePool, ReusesOldestFirstListsOutItemsAndRefusesASecondPush) {
    PooledToken* a = PoolHelper::PopSimple<PooledToken>();
    PooledToken* b = PoolHelper::PopSimple<PooledToken>();
    ASSERT_NE(a, b);
    auto showing = PoolHelper::GetShowingItemsSimple<PooledToken>();
    // Looks for the two items themselves instead of checking the list's size, because the pool is
    // shared and may hold other items that are out.
    EXPECT_EQ(std::count(showing.begin(), showing.end(), a) + std::count(showing.begin(), showing.end(), b), 2);

    // A popped item may have been used before, so its counters need not start at zero. Later
    // checks compare against these starting values.
    const int shows = a->shows;
    const int recycles = a->recycles;
    EXPECT_TRUE(a->ReturnToPool());
    EXPECT_TRUE(a->isRecycled());
    EXPECT_FALSE(a->ReturnToPool());  // a second push changes nothing
    EXPECT_EQ(a->recycles, recycles + 1);
    EXPECT_TRUE(b->ReturnToPool());
    showing = PoolHelper::GetShowingItemsSimple<PooledToken>();
    EXPECT_EQ(std::count(showing.begin(), showing.end(), a), 0);

    // Drain the cache: a comes back before b, shown once more.
    std::vector<PooledToken*> popped;
    while (SimplePool<PooledToken>::instance()->CachedCount() > 0) popped.push_back(PoolHelper::PopSimple<PooledToken>());
    // The cache may have held older items, so the check is on relative order: a was pushed before
    // b and must be popped before it, wherever the two fall in the list.
    auto ia = std::find(popped.begin(), popped.end(), a);
    auto ib = std::find(popped.begin(), popped.end(), b);
    ASSERT_TRUE(ia != popped.end() && ib != popped.end());
    EXPECT_LT(ia, ib);
    EXPECT_FALSE(a->isRecycled());
    EXPECT_EQ(a->shows, shows + 1);
    // Everything drained goes back, b included, so the shared pool is left with no item of this
    // test out.
    for (PooledToken* t : popped) t->ReturnToPool();
}

TEST(SimplePool, RecycleCallbacksRunOnceAfterTheItemsOwnCleanUp) {
    std::vector<std::string> trace;
    PooledToken* t = PoolHelper::PopSimple<PooledToken>();
    t->trace = &trace;
    t->OnRecycle([&] { trace.push_back("callback"); });
    t->ReturnToPool();
    EXPECT_EQ(trace, (std::vector<std::string>{"own clean-up", "callback"}));

    // Out again and back again: the callback is gone.
    std::vector<PooledToken*> others;
    // The pool serves the oldest entry first and t was just pushed, so other cached items may come
    // before it. They are held in others until t appears; returning them at once would put them
    // back in the queue.
    for (PooledToken* p = PoolHelper::PopSimple<PooledToken>(); p != t; p = PoolHelper::PopSimple<PooledToken>())
        others.push_back(p);
    trace.clear();
    t->ReturnToPool();
    EXPECT_EQ(trace, std::vector<std::string>{"own clean-up"});
    // The trace vector is a local of this test while t lives on in the pool, so the pointer is
    // cleared before the vector goes away.
    t->trace = nullptr;
    for (PooledToken* p : others) p->ReturnToPool();
}

TEST(SimplePool, PrepareMakesItemsAheadAndRunsEachThroughShowAndRecycle) {
    SimplePool<PreparedToken>* pool = PoolHelper::PrepareSimple<PreparedToken>(3);
    EXPECT_EQ(PreparedToken::made, 3);
    EXPECT_EQ(pool->CachedCount(), 3u);
    EXPECT_EQ(pool->ShowingCount(), 0u);
    PreparedToken* t = PoolHelper::PopSimple<PreparedToken>();
    EXPECT_EQ(PreparedToken::made, 3);
    // Preparing showed and recycled each item once, and this pop adds the second show. The recycle
    // count stays at 1 until the item is returned.
    EXPECT_EQ(t->shows, 2);
    EXPECT_EQ(t->recycles, 1);
    t->ReturnToPool();
}

TEST(SimplePool, TheFirstCreatorStays) {
    CreatedToken* a = PoolHelper::PopSimple<CreatedToken>([] { return new CreatedToken(1); });
    // The first item is still out, so the pool has to construct a second one. It does so with the
    // creator from the first call, and b carries 1 instead of 2.
    CreatedToken* b = PoolHelper::PopSimple<CreatedToken>([] { return new CreatedToken(2); });
    EXPECT_EQ(a->madeBy, 1);
    EXPECT_EQ(b->madeBy, 1);
    a->ReturnToPool();
    b->ReturnToPool();
}

class MonoPools : public ::testing::Test {
protected:
    // Each test gets its own world, so the prototypes are added anew every time. The effect's
    // short showTime of 0.2 s is set on the prototype so that its clones start with it.
    void SetUp() override {
        PooledBomb::Register();
        PooledFlash::Register();
        AddPrototype<PooledBomb>("PoolPrototype/Bomb", "PooledBomb");
        AddPrototype<PooledFlash>("PoolPrototype/Effect", "PooledFlash")->showTime = 0.2f;
    }
    // The resource key is the group and the name joined by a slash, for example
    // "PoolPrototype/Bomb/PooledBomb", which is how InitPool's path and name are combined. The
    // prototype moves into the resources; the returned component pointer stays usable because the
    // scene object itself does not move.
    template <typename T>
    T* AddPrototype(const std::string& group, const std::string& name) {
        auto prototype = std::make_unique<engine::Prototype>();
        prototype->root = world.CreateAssetObject(name);
        // Three different coordinates let tests recognise the prototype's placement from a single
        // axis, such as y being 2 or z being 3.
        prototype->root->GetTransform()->SetLocalPosition({1, 2, 3});
        T* component = prototype->root->AddComponent<T>();
        world.GetResources().Put(group + "/" + name, std::move(prototype));
        return component;
    }
    // Can be called repeatedly in a test, since initialising a name that is already registered
    // leaves the existing pool as it is.
    PooledBomb* PopBomb() { return PoolHelper::InitPool<PooledBomb>("PooledBomb", "PoolPrototype/Bomb")->Pop("PooledBomb"); }
    engine::Transform* PoolRoot() { return MonoPoolRoot::instance()->GetTransform(); }

    // Declared before the world, so it is destroyed after it and still captures what the engine
    // logs while the world is torn down.
    testsupport::LogCapture log;
    engine::World world;
};

TEST_F(MonoPools, AFreshCloneIsNamedAsThePoolAndPlacedAsThePrototypeSays) {
    PooledBomb* bomb = PopBomb();
    EXPECT_EQ(bomb->GetName(), "PooledBomb");
    EXPECT_TRUE(bomb->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_EQ(bomb->GetTransform()->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(bomb->GetTransform()->GetLocalPosition().y, 2.0f);
    EXPECT_EQ(bomb->shows, 1);
}

TEST_F(MonoPools, APrototypeComponentInHandRegistersUnderItsObjectsName) {
    PooledBomb* spark = world.CreateObject("Spark")->AddComponent<PooledBomb>();
    spark->power = 9;
    auto* registry = PoolHelper::InitPool<PooledBomb>(spark);
    EXPECT_TRUE(registry->IsInited("Spark"));
    PooledBomb* clone = registry->Pop("Spark");
    EXPECT_NE(clone, spark);
    EXPECT_EQ(clone->GetName(), "Spark");
    EXPECT_EQ(clone->power, 9);
    EXPECT_TRUE(clone->ReturnToPool());
}

TEST_F(MonoPools, AUIItemFindsItsRectangleAgainAfterItsTransformIsReplaced) {
    engine::SceneObject* object = world.CreateObject("Label");
    auto* label = object->AddComponent<PooledLabel>();
    EXPECT_EQ(label->rectTransform(), nullptr);  // a plain transform is no UI rectangle
    // The first lookup found nothing. This one must see the new rectangle, so an earlier null
    // result must not be kept as the answer.
    auto* rect = object->AddComponent<engine::UIRect>();
    EXPECT_EQ(label->rectTransform(), rect);
}

TEST_F(MonoPools, APushedObjectIsFrozenForFiftyMillisecondsThenReusedInactiveUnderTheRoot) {
    PooledBomb* first = PopBomb();
    first->GetTransform()->SetLocalPosition({5, 0, 0});
    EXPECT_TRUE(first->ReturnToPool());
    EXPECT_EQ(first->disables, 1);  // deactivation hooks run inside the push
    EXPECT_FALSE(first->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(first->GetTransform()->GetParent(), PoolRoot());
    EXPECT_FLOAT_EQ(first->GetTransform()->GetLocalPosition().x, 5.0f);  // local placement kept

    // 0.04 s is short of the 0.05 s freeze. The further step of 0.02 s below brings the total to
    // 0.06 s, and the same object can then be handed out again.
    world.Step(0.04f);
    PooledBomb* second = PopBomb();
    EXPECT_NE(second, first);  // still frozen: a new clone although the cache holds one
    EXPECT_EQ(MonoPool<PooledBomb>::instance()->pools.at("PooledBomb")->CachedCount(), 1u);

    world.Step(0.02f);
    PooledBomb* again = PopBomb();
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->GetSceneObject()->IsActiveSelf());  // the caller activates it
    EXPECT_EQ(again->GetTransform()->GetParent(), PoolRoot());
    EXPECT_FALSE(again->isRecycled());
    EXPECT_EQ(again->shows, 2);
}

TEST_F(MonoPools, PrepareMakesClonesAheadAllStampedWithTheSameTime) {
    // The two steps bring the clock to 0.5 s, a non-zero time that each prepared clone must carry
    // as its recycle time.
    world.Step(0.25f);
    world.Step(0.25f);
    PoolHelper::InitPool<PooledBomb>("PooledBomb", "PoolPrototype/Bomb")->Prepare("PooledBomb", 3);
    auto& pool = *MonoPool<PooledBomb>::instance()->pools.at("PooledBomb");
    EXPECT_EQ(pool.CachedCount(), 3u);
    EXPECT_EQ(pool.ShowingCount(), 0u);
    std::vector<engine::Transform*> parked = PoolRoot()->GetChildren();
    ASSERT_EQ(parked.size(), 3u);
    for (engine::Transform* t : parked) {
        auto* bomb = t->GetSceneObject()->GetComponent<PooledBomb>();
        EXPECT_EQ(bomb->shows, 1);
        EXPECT_TRUE(bomb->isRecycled());
        EXPECT_FLOAT_EQ(bomb->recycleTime(), 0.5f);
    }
}

TEST_F(MonoPools, PoppedItemsAreListedUntilPushed) {
    PooledBomb* a = PopBomb();
    PooledBomb* b = PopBomb();
    EXPECT_NE(a, b);
    EXPECT_EQ(PoolHelper::GetShowingItems<PooledBomb>("PooledBomb").size(), 2u);
    a->ReturnToPool();
    // The list must equal exactly b, so the push has to take a off it at once, without waiting for
    // a frame.
    EXPECT_EQ(PoolHelper::GetShowingItems<PooledBomb>("PooledBomb"), std::vector<PooledBomb*>{b});
}

TEST_F(MonoPools, ASecondInitWithTheSameNameChangesNothing) {
    PopBomb();
    // Another path (that does not even exist) under the same name: the first prototype stays.
    PooledBomb* other = PoolHelper::InitPool<PooledBomb>("PooledBomb", "PoolPrototype/Elsewhere")->Pop("PooledBomb");
    // The first bomb is still out, so this is a new clone, and z being 3 shows that it came from
    // the fixture's prototype.
    EXPECT_FLOAT_EQ(other->GetTransform()->GetLocalPosition().z, 3.0f);
}

TEST_F(MonoPools, AMissingPrototypeIsAnArgumentNullErrorAndRegistersNothing) {
    // The second attempt shows that the failure left no half-made entry behind: it must raise the
    // same error instead of finding the name already registered.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            PoolHelper::InitPool<PooledBomb>("PooledBomb", "PoolPrototype/Missing");
            FAIL() << "no error";
        } catch (const ArgumentNullError& e) {
            EXPECT_EQ(e.paramName(), "[PooledBomb] PoolPrototype/Missing/PooledBomb prefab is null");
        }
        EXPECT_FALSE(MonoPool<PooledBomb>::instance()->IsInited("PooledBomb"));
    }
}

TEST_F(MonoPools, AnUnregisteredNameLogsItsLineAndPopAndPushFail) {
    auto* registry = MonoPool<PooledBomb>::instance();
    // Prepare and GetShowingItems on an unknown name log an error and carry on, whereas Pop and
    // Push log and also throw. The four lines expected at the end follow the order of these calls.
    registry->Prepare("Ghost", 2);
    EXPECT_TRUE(registry->GetShowingItems("Ghost").empty());
    try {
        registry->Pop("Ghost");
        FAIL() << "no error";
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "[MonoPool] [Pop], PooledBomb, Ghost, this pool UnInit");
    }
    // An object renamed while it was out cannot find its pool.
    PooledBomb* bomb = PopBomb();
    // A push finds the pool through the object's current name, so renaming an object cuts it off
    // from the pool that made it.
    bomb->GetSceneObject()->SetName("Renamed");
    EXPECT_THROW(bomb->ReturnToPool(), NullReferenceError);
    EXPECT_EQ(log.Texts(engine::LogSeverity::Error), (std::vector<std::string>{
                                                         "[MonoPool] [Prepare], PooledBomb, Ghost, this pool UnInit",
                                                         "[MonoPool] [GetShowingItems], PooledBomb, Ghost, this pool UnInit",
                                                         "[MonoPool] [Pop], PooledBomb, Ghost, this pool UnInit",
                                                         "[MonoPool] [Push], PooledBomb, Renamed, this pool UnInit"}));
}

TEST_F(MonoPools, DestroyedItemsArePassedOverAndDestoryAllObjectStartsAfresh) {
    PooledBomb* out = PopBomb();
    PooledBomb* cached = PopBomb();
    cached->ReturnToPool();
    world.Destroy(cached->GetSceneObject());
    // Lets the destruction take effect and also carries the cached entry past its freeze, so the
    // next pop reaches the dead entry.
    world.Step(0.1f);
    EXPECT_FALSE(MonoPool<PooledBomb>::instance()->Push(nullptr));

    engine::Ref<PooledBomb> fresh = PopBomb();  // the dead entry is dropped with a warning
    EXPECT_EQ(log.Texts(engine::LogSeverity::Warning),
              std::vector<std::string>{"[Pool<PooledBomb>] PooledBomb pool have unusefulness data!"});
    fresh->ReturnToPool();
    world.Step(0.1f);

    // A raw pointer cannot tell that its object has died, so a Ref is taken before everything is
    // destroyed and is expected to turn false.
    engine::Ref<PooledBomb> outRef = out;
    MonoPool<PooledBomb>::instance()->DestoryAllObject();
    world.Step(0.1f);
    EXPECT_FALSE(outRef);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(PoolRoot()->GetChildCount(), 0);
    PooledBomb* again = PopBomb();  // the same prototype clones afresh
    EXPECT_EQ(again->GetName(), "PooledBomb");
    // Still the one warning from before: the clean-out emptied the cache too, so this pop met no
    // dead entry.
    EXPECT_EQ(log.Texts(engine::LogSeverity::Warning).size(), 1u);
}

TEST_F(MonoPools, ObjectsOutDieWithTheSceneWhileCachedOnesSurvive) {
    engine::Ref<PooledBomb> out = PopBomb();
    engine::Ref<PooledBomb> cached = PopBomb();
    cached->ReturnToPool();
    world.UnloadScene();
    world.Step(0.1f);
    EXPECT_FALSE(out);
    EXPECT_TRUE(cached);
    EXPECT_TRUE(PoolHelper::GetShowingItems<PooledBomb>("PooledBomb").empty());
    EXPECT_FALSE(MonoPool<PooledBomb>::instance()->Push(nullptr));
    // The step of 0.1 s has outlasted the freeze, so the cached object that survived the unload is
    // handed out instead of a new clone.
    EXPECT_EQ(PopBomb(), cached.Get());
}

TEST_F(MonoPools, AnEffectSendsItselfBackShowTimeAfterEachAppearance) {
    auto pop = [] { return PoolHelper::InitPool<PooledFlash>("PooledFlash", "PoolPrototype/Effect")->Pop("PooledFlash"); };
    PooledFlash* flash = pop();
    EXPECT_FLOAT_EQ(flash->showTime, 0.2f);
    world.Step(0.1f);
    EXPECT_FALSE(flash->isRecycled());
    world.Step(0.1f);
    EXPECT_TRUE(flash->isRecycled());
    EXPECT_FALSE(flash->GetSceneObject()->IsActiveSelf());

    // The flash has just been pushed and is frozen, so the clock moves on before the pop that must
    // return the same object.
    world.Step(0.1f);
    ASSERT_EQ(pop(), flash);
    // A reused object comes back inactive under the pool root. The caller detaches and activates
    // it, and the effect must then last its full 0.2 s again: still out after one step of 0.1 s,
    // recycled after two.
    flash->GetTransform()->SetParent(nullptr);
    flash->GetSceneObject()->SetActive(true);
    world.Step(0.1f);
    EXPECT_FALSE(flash->isRecycled());
    world.Step(0.1f);
    EXPECT_TRUE(flash->isRecycled());
}

}  // namespace
