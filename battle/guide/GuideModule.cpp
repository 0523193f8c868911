#include "battle/guide/GuideModule.h"

#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/player/CounterInfo.h"

using BaseFramework::EventCallback;
using BaseFramework::EventManager;

void GuideModule::OnInit() {
    EventManager::AddEvent(EventID::GUIDE_MOVE, EventCallback<>(this, &GuideModule::OnGuideMove));
    Singleton::OnInit();
}

void GuideModule::OnGuideMove() {
    if (nextAct) nextAct();
}

void GuideModule::Analysis() {
    // The steps will read the tutorial progress from here; loading the record is all for now.
    (void)CounterInfo::instance().guideStep;
}

void GuideModule::OnDestory() {
    EventManager::RemoveEvent(EventID::GUIDE_MOVE, EventCallback<>(this, &GuideModule::OnGuideMove));
}
