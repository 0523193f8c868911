#include "core/timer/TimerManager.h"

#include <algorithm>
#include <map>
#include <stack>
#include <vector>

#include "core/app/Global.h"
#include "core/pool/Errors.h"

namespace BaseFramework {
namespace {

using Timer = TimerManager::Timer;
using Callback = TimerManager::Callback;
using TimerDic = std::map<std::string, Timer*, std::less<>>;

struct State {
    TimerDic timerDic;                              // keyed timers, visited in key order
    std::vector<Timer*> timerList;                  // anonymous timers, in start order
    std::stack<Timer*, std::vector<Timer*>> cache;  // recycled records, last in first out
    // Map nodes of removed keys, kept so that starting a key again later allocates nothing.
    std::vector<TimerDic::node_type> freeNodes;
    // The pass works over copies of the stores; the buffers are kept between frames.
    std::vector<Timer*> dicCopy;
    std::vector<Timer*> listCopy;
    int passDepth = 0;
};

State& S() {
    // Never destroyed: records and callbacks live for the whole process.
    static State* state = new State();
    return *state;
}

// Calls a callback held in a record while the call may re-initialise or recycle that very
// record: the callable is moved out first (assigning the field would otherwise destroy the
// closure that is running) and put back only if the record still serves the same run.
void InvokeHeld(Timer* timer, Callback Timer::*field, uint32_t run, const uint32_t& currentRun) {
    Callback f = std::move(timer->*field);
    timer->*field = nullptr;
    try {
        f();
    } catch (...) {
        if (currentRun == run) timer->*field = std::move(f);
        throw;
    }
    if (currentRun == run) timer->*field = std::move(f);
}

}  // namespace

Timer* Timer::Init(std::string_view newKey, Callback newAction, float newDelay, float newLoopInterval,
                   int32_t newLoopNum, Callback newOnComplete, Callback newOnStart) {
    ++_run;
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

Timer* TimerManager::GetTimer() {
    State& s = S();
    if (!s.cache.empty()) {
        Timer* t = s.cache.top();
        s.cache.pop();
        return t;
    }
    return new Timer();
}

void TimerManager::PushTimerToCache(Timer* timer) {
    ++timer->_run;
    timer->action = nullptr;
    timer->onComplete = nullptr;
    timer->onStart = nullptr;
    timer->isStoped = true;
    S().cache.push(timer);
}

void TimerManager::Start(Callback action, float delay, float loopInterval, int32_t loopNum, Callback onComplete,
                         Callback onStart) {
    Timer* t = GetTimer()->Init("", std::move(action), delay, loopInterval, loopNum, std::move(onComplete),
                                std::move(onStart));
    S().timerList.push_back(t);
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
        if (completeHeld && it->second->onComplete) {
            Timer* held = it->second;
            InvokeHeld(held, &Timer::onComplete, held->_run, held->_run);
            it = s.timerDic.find(key);  // the callback may have changed the store
        }
    }
    if (it != s.timerDic.end()) {
        // The record goes to the top of the cache and is taken straight back: restarting a key
        // re-initialises the record the key held, in place in the store.
        PushTimerToCache(it->second);
        it->second = GetTimer()->Init(key, std::move(action), delay, loopInterval, loopNum, std::move(onComplete),
                                      std::move(onStart));
        return;
    }
    Timer* t = GetTimer()->Init(key, std::move(action), delay, loopInterval, loopNum, std::move(onComplete),
                                std::move(onStart));
    if (!s.freeNodes.empty()) {
        TimerDic::node_type node = std::move(s.freeNodes.back());
        s.freeNodes.pop_back();
        node.key().assign(key.data(), key.size());
        node.mapped() = t;
        s.timerDic.insert(std::move(node));
    } else {
        s.timerDic.emplace(std::string(key), t);
    }
}

void TimerManager::Stop(std::string_view key) {
    if (key.empty()) return;
    State& s = S();
    auto it = s.timerDic.find(key);
    if (it != s.timerDic.end()) it->second->isStoped = true;
}

void TimerManager::PauseOrResume(std::string_view key, bool isPause) {
    State& s = S();
    auto it = s.timerDic.find(key);
    if (it != s.timerDic.end()) it->second->isPause = isPause;
}

void TimerManager::StopAll() {
    State& s = S();
    for (auto& entry : s.timerDic) entry.second->isStoped = true;
    for (Timer* t : s.timerList) t->isStoped = true;
}

void TimerManager::OnUpdate() {
    State& s = S();
    const float dt = Global::deltaTime;
    // A pass run from inside a callback of another pass gets its own copies.
    std::vector<Timer*> nestedCopy;
    const bool nested = s.passDepth > 0;
    std::vector<Timer*>& copy = nested ? nestedCopy : s.dicCopy;
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{++s.passDepth};

    copy.clear();
    for (auto& entry : s.timerDic) copy.push_back(entry.second);
    for (Timer* t : copy) {
        if (t->isStoped) {
            PushTimerToCache(t);
            auto it = s.timerDic.find(t->key);
            if (it != s.timerDic.end() && it->second == t) s.freeNodes.push_back(s.timerDic.extract(it));
        } else {
            OnUpdate(dt, t);
        }
    }

    std::vector<Timer*>& listCopy = nested ? nestedCopy : s.listCopy;
    listCopy.assign(s.timerList.begin(), s.timerList.end());
    for (Timer* t : listCopy) {
        if (t->isStoped) {
            PushTimerToCache(t);
            auto it = std::find(s.timerList.begin(), s.timerList.end(), t);
            if (it != s.timerList.end()) s.timerList.erase(it);
        } else {
            OnUpdate(dt, t);
        }
    }
}

void TimerManager::OnUpdate(float deltaTime, Timer* t) {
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

    const uint32_t run = t->_run;
    if (t->onStart) {
        InvokeHeld(t, &Timer::onStart, run, t->_run);
        if (t->_run != run) return;  // restarted by its own callback: the new run is left alone
        t->onStart = nullptr;
    }
    if (t->action) {
        InvokeHeld(t, &Timer::action, run, t->_run);
        if (t->_run != run) return;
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
        if (t->onComplete) InvokeHeld(t, &Timer::onComplete, run, t->_run);
    }
}

size_t TimerManager::KeyedCount() { return S().timerDic.size(); }
size_t TimerManager::AnonymousCount() { return S().timerList.size(); }
size_t TimerManager::CachedCount() { return S().cache.size(); }

}  // namespace BaseFramework
