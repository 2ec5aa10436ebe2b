#include "MainScene.h"

#include "SettingsKeys.h"
#include "scene/Director.h"
#include "events/EventDispatcher.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <climits>

void MainScene::setCoinNumberAdd(int n)
{
    storeCoinNumber(static_cast<long long>(yb::SettingsStore::current().getInt(keys::coinNum, 0)) + n);
}

void MainScene::setCoinNumberMinus(int n)
{
    storeCoinNumber(static_cast<long long>(yb::SettingsStore::current().getInt(keys::coinNum, 0)) - n);
}

void MainScene::storeCoinNumber(long long balance)
{
    // Computed wide and held to the int range, so a balance at the limit
    // stays at the limit instead of wrapping round.
    const int stored = static_cast<int>(std::clamp<long long>(balance, INT_MIN, INT_MAX));
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setInt(keys::coinNum, stored);
    store.flush();
    yb::Director::instance().getEventDispatcher().dispatchCustomEvent(events::coinChange);
}
