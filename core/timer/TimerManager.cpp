#include "core/timer/TimerManager.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/app/Global.h"
#include "core/pool/Errors.h"

namespace BaseFramework {
namespace {

using Timer = TimerManager::Timer;
using TimerId = TimerManager::TimerId;
using Callback = TimerManager::Callback;
using TimerDic = std::map<std::string, TimerId, std::less<>>;

struct State {
    // Every record. A free slot is a recycled record: the table's free list is last in, first
    // out, so it is the cache of recycled records, and a slot's generation names its current run.
    engine::SlotMap<Timer> timers;
    TimerDic timerDic;               // keyed timers, visited in key order
    std::vector<TimerId> timerList;  // anonymous timers, in start order
    // Key texts of recycled records and map nodes of removed keys, kept so that starting a key
    // again later allocates nothing.
    std::vector<std::string> freeKeys;
    std::vector<TimerDic::node_type> freeNodes;
    // The pass works over copies of the stores (slot indices); the buffers are kept between frames.
    std::vector<uint32_t> dicCopy;
    std::vector<uint32_t> listCopy;
    int passDepth = 0;
};

State& S() {
    // Never destroyed: records and callbacks live for the whole process.
    static State* state = new State();
    return *state;
}

// Calls a callback held in a record while the call may re-initialise or recycle that very
// record, or grow the table under it: the callable is moved out first (assigning the field would
// otherwise destroy the closure that is running) and put back only if the record still serves
// the same run. True when it does.
bool InvokeHeld(TimerId id, Callback Timer::*field) {
    engine::SlotMap<Timer>& timers = S().timers;
    Timer* timer = timers.Get(id);
    Callback f = std::move(timer->*field);
    timer->*field = nullptr;
    try {
        f();
    } catch (...) {
        if (Timer* t = timers.Get(id)) t->*field = std::move(f);
        throw;
    }
    Timer* t = timers.Get(id);
    if (t) t->*field = std::move(f);
    return t != nullptr;
}

}  // namespace

Timer* Timer::Init(std::string_view newKey, Callback newAction, float newDelay, float newLoopInterval,
                   int32_t newLoopNum, Callback newOnComplete, Callback newOnStart) {
    key.assign(newKey.data(), newKey.size());
    action = std::move(newAction);
    delay = newDelay;
    loopInterval = newLoopInterval;
    loopNum = newLoopNum;
    onComplete = std::move(newOnComplete);
    onStart = std::move(newOnStart);
    isStoped = false;
    isRunning = false;
    isPause = false;
    leftTime = 0;
    return this;
}

TimerId TimerManager::GetTimer() {
    State& s = S();
    TimerId id = s.timers.Emplace();
    if (!s.freeKeys.empty()) {
        s.timers.Get(id)->key = std::move(s.freeKeys.back());
        s.freeKeys.pop_back();
    }
    return id;
}

void TimerManager::PushTimerToCache(TimerId id) {
    // Erasing ends the run (the callbacks go with the record); the key's buffer is kept for the
    // next record.
    State& s = S();
    s.freeKeys.push_back(std::move(s.timers.Get(id)->key));
    s.timers.Erase(id);
}

void TimerManager::Start(Callback action, float delay, float loopInterval, int32_t loopNum, Callback onComplete,
                         Callback onStart) {
    State& s = S();
    TimerId id = GetTimer();
    s.timers.Get(id)->Init("", std::move(action), delay, loopInterval, loopNum, std::move(onComplete),
                           std::move(onStart));
    s.timerList.push_back(id);
}

void TimerManager::Start(std::string_view key, Callback action, float delay, float loopInterval, int32_t loopNum,
                         Callback onComplete, Callback onStart) {
    StartKeyed(false, key, action, delay, loopInterval, loopNum, onComplete, onStart);
}

void TimerManager::StartMulit(std::string_view key, Callback action, float delay, float loopInterval,
                              int32_t loopNum, Callback onComplete, Callback onStart) {
    StartKeyed(true, key, action, delay, loopInterval, loopNum, onComplete, onStart);
}

void TimerManager::StartKeyed(bool completeHeld, std::string_view key, Callback& action, float delay,
                              float loopInterval, int32_t loopNum, Callback& onComplete, Callback& onStart) {
    if (key.empty()) throw ArgumentNullError("key");
    State& s = S();
    auto it = s.timerDic.find(key);
    if (it != s.timerDic.end()) {
        if (completeHeld && s.timers.Get(it->second)->onComplete) {
            InvokeHeld(it->second, &Timer::onComplete);
            it = s.timerDic.find(key);  // the callback may have changed the store
        }
    }
    if (it != s.timerDic.end()) {
        // The record's slot goes to the top of the free list and is taken straight back:
        // restarting a key re-initialises the slot the key held, in place in the store.
        PushTimerToCache(it->second);
        it->second = GetTimer();
        s.timers.Get(it->second)->Init(key, std::move(action), delay, loopInterval, loopNum, std::move(onComplete),
                                       std::move(onStart));
        return;
    }
    TimerId id = GetTimer();
    s.timers.Get(id)->Init(key, std::move(action), delay, loopInterval, loopNum, std::move(onComplete),
                           std::move(onStart));
    if (!s.freeNodes.empty()) {
        TimerDic::node_type node = std::move(s.freeNodes.back());
        s.freeNodes.pop_back();
        node.key().assign(key.data(), key.size());
        node.mapped() = id;
        s.timerDic.insert(std::move(node));
    } else {
        s.timerDic.emplace(std::string(key), id);
    }
}

void TimerManager::Stop(std::string_view key) {
    if (key.empty()) return;
    State& s = S();
    auto it = s.timerDic.find(key);
    if (it != s.timerDic.end()) s.timers.Get(it->second)->isStoped = true;
}

void TimerManager::PauseOrResume(std::string_view key, bool isPause) {
    State& s = S();
    auto it = s.timerDic.find(key);
    if (it != s.timerDic.end()) s.timers.Get(it->second)->isPause = isPause;
}

void TimerManager::StopAll() {
    State& s = S();
    for (auto& entry : s.timerDic) s.timers.Get(entry.second)->isStoped = true;
    for (TimerId id : s.timerList) s.timers.Get(id)->isStoped = true;
}

void TimerManager::OnUpdate() {
    State& s = S();
    const float dt = Global::deltaTime;
    // A pass run from inside a callback of another pass gets its own copies.
    std::vector<uint32_t> nestedCopy;
    const bool nested = s.passDepth > 0;
    std::vector<uint32_t>& copy = nested ? nestedCopy : s.dicCopy;
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{++s.passDepth};

    // The copies name records (slots), not runs: a key that an earlier callback restarted keeps
    // its slot, and the pass steps the re-initialised record as it would any record it copied.
    copy.clear();
    for (auto& entry : s.timerDic) copy.push_back(entry.second.index);
    for (uint32_t index : copy) {
        Timer* t = s.timers.AtIndex(index);
        if (!t) continue;  // recycled meanwhile by a nested pass
        const TimerId id = s.timers.IdAt(index);
        if (t->isStoped) {
            auto it = s.timerDic.find(t->key);
            const bool held = it != s.timerDic.end() && it->second == id;
            PushTimerToCache(id);
            if (held) s.freeNodes.push_back(s.timerDic.extract(it));
        } else {
            OnUpdate(dt, id);
        }
    }

    std::vector<uint32_t>& listCopy = nested ? nestedCopy : s.listCopy;
    listCopy.clear();
    for (TimerId id : s.timerList) listCopy.push_back(id.index);
    for (uint32_t index : listCopy) {
        Timer* t = s.timers.AtIndex(index);
        if (!t) continue;
        const TimerId id = s.timers.IdAt(index);
        if (t->isStoped) {
            PushTimerToCache(id);
            auto it = std::find(s.timerList.begin(), s.timerList.end(), id);
            if (it != s.timerList.end()) s.timerList.erase(it);
        } else {
            OnUpdate(dt, id);
        }
    }
}

void TimerManager::OnUpdate(float deltaTime, TimerId id) {
    engine::SlotMap<Timer>& timers = S().timers;
    Timer* t = timers.Get(id);
    if (t->isPause) return;
    if (t->delay > 0) {
        t->delay -= deltaTime;
        if (t->delay > 0) return;
    }
    if (!t->isRunning) {
        // delay is 0 or the negative overshoot of the frame in which it ran out.
        t->leftTime = t->delay + deltaTime;
        t->isRunning = true;
    }
    t->leftTime -= deltaTime;
    if (!(t->leftTime <= 0)) return;

    // After each callback the record is looked up again: the callback may have started timers
    // (the table may have moved) or recycled this run (then the new run is left alone).
    if (t->onStart) {
        if (!InvokeHeld(id, &Timer::onStart)) return;
        t = timers.Get(id);
        t->onStart = nullptr;
    }
    if (t->action) {
        if (!InvokeHeld(id, &Timer::action)) return;
        t = timers.Get(id);
    }

    if (t->loopNum == LOOP_FOREVER) {
        t->leftTime = t->loopInterval;  // endless: the overshoot is dropped
        return;
    }
    if (t->loopNum > std::numeric_limits<int32_t>::min()) --t->loopNum;
    if (t->loopNum >= 1) {
        t->leftTime += t->loopInterval;  // counted: the overshoot carries into the next interval
    } else {
        t->isStoped = true;
        if (t->onComplete) InvokeHeld(id, &Timer::onComplete);
    }
}

size_t TimerManager::KeyedCount() { return S().timerDic.size(); }
size_t TimerManager::AnonymousCount() { return S().timerList.size(); }
size_t TimerManager::CachedCount() { return S().timers.SlotCount() - S().timers.Size(); }

}  // namespace BaseFramework
