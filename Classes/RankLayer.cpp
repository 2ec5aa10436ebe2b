#include "RankLayer.h"

#include "LoadingLayer.h"
#include "MainScene.h"
#include "MenuWidgets.h"
#include "RankListAnswer.h"
#include "RankRowBuilder.h"
#include "SDKManager.h"
#include "ServerAddresses.h"
#include "SettingsKeys.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scheduler/Scheduler.h"
#include "settings/SettingsStore.h"
#include "text/BitmapLabel.h"
#include "text/SystemLabel.h"
#include "ui/Button.h"
#include "ui/FocusTarget.h"
#include "ui/HitTest.h"
#include "ui/ScrollView.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace actions = yb::actions;
using yb::Vec2;

namespace {

constexpr int coverOpacity = 128;
constexpr int busyZ = 100;
constexpr const char* countdownTimer = "updateAppInviteLabel";
constexpr int inviteRewardEvent = 15;
/// The gold of the invitation countdown and of the hint to try a list again.
constexpr yb::Color3B hintGold { 255, 212, 24 };
constexpr const char* listFailureText = "The list could not be loaded.";
constexpr const char* retryText = "Tap to try again";

/// The answer's screen still stands: the dialog behind `alive` lives and is
/// on stage. `dialog` is only touched once `alive` says it lives.
bool stands(const std::weak_ptr<int>& alive, const RankLayer* dialog)
{
    return !alive.expired() && dialog->isRunning();
}

/// The system clock in whole seconds since the epoch.
std::int64_t nowSeconds()
{
    return static_cast<std::int64_t>(std::floor(yb::Director::instance().now()));
}

std::int64_t lastInviteReward()
{
    // Reads 0 when no reward was ever paid, which puts the end of the cooldown far in the past, so
    // a first invite is ready at once.
    return yb::SettingsStore::current().getInt(keys::timeAppInvite, 0);
}

/// Share picture `number` on the content server; empty when no server is set.
std::string sharePicture(int number)
{
    return ServerAddresses::contentPicture("/vantu/YarrowbitFB/img/share" + std::to_string(number) + ".png");
}

/// Two digits at least: 5 reads "05".
std::string twoDigits(std::int64_t value)
{
    // Only 0 to 9 get the extra zero; longer values keep all their digits, so 123 stays "123".
    return (value >= 0 && value <= 9 ? "0" : "") + std::to_string(value);
}

/// A list has been built in `panel`.
bool showsList(const yb::Sprite& panel)
{
    const std::vector<yb::Node*>& children = panel.getChildren();
    return std::any_of(children.begin(), children.end(),
        [](const yb::Node* child) { return dynamic_cast<const yb::ScrollView*>(child) != nullptr; });
}

/// A button of atlas frames, pressed and disabled sharing one look.
yb::Button* frameButton(const char* normal, const char* pressed)
{
    return yb::Button::create(normal, pressed, pressed, yb::ImageSource::SpriteFrame);
}

void loadLooks(yb::Button& button, const char* normal, const char* pressed)
{
    button.loadTextures(normal, pressed, pressed, yb::ImageSource::SpriteFrame);
}

} // namespace

RankLayer* RankLayer::create()
{
    return createWith<RankLayer>();
}

bool RankLayer::inviteCooledDown(std::int64_t now)
{
    // The last second counts as over: with a cooldown of 100 seconds, a reward paid at 1000 can be
    // paid again at 1100. A clock set back to before the payment gives a negative difference and
    // so no reward.
    return now - lastInviteReward() >= inviteCooldownSeconds;
}

bool RankLayer::init()
{
    if (!Dialog::init()) {
        return false;
    }
    setBlackLayerOpacity(coverOpacity);
    m_size = yb::Director::instance().getVisibleSize();

    yb::Sprite* background = menus::frameSprite("rankbg.png");
    background->setPosition(m_size.width / 2, m_size.height / 2);
    addChild(background);
    const float w = background->getContentSize().width;
    const float h = background->getContentSize().height;

    m_title = menus::frameSprite("m_rankinglist.png");
    m_title->setPosition(w / 2, h - 100);
    background->addChild(m_title);

    m_closeButton = addButton(*background, "m_close.png", "m_close.png", Vec2(w - 50, h - 50), [this] { close(); });
    const auto tabAction = [this](int tab) {
        return [this, tab] {
            if (SDKManager::isFBLogin) {
                switchTab(tab);
            }
        };
    };
    m_friendsTab = addButton(*background, "m_btn_friends_selected.png", "m_btn_friends_selected.png",
        Vec2(w / 2 - 258, h / 2 + 600), tabAction(0));
    m_globalTab = addButton(*background, "m_btn_global_selected.png", "m_btn_global_selected.png",
        Vec2(w / 2 + 258, h / 2 + 600), tabAction(1));

    m_globalPanel = addPanel(*background);
    m_friendsPanel = addPanel(*background);

    switchTab(0);
    downloadRankData();
    return true;
}

yb::Button* RankLayer::addButton(
    yb::Node& parent, const char* normal, const char* pressed, Vec2 position, std::function<void()> action)
{
    yb::Button* button = frameButton(normal, pressed);
    button->setPosition(position);
    menus::onTouchEnded(*button, std::move(action));
    parent.addChild(button);
    return button;
}

yb::Sprite* RankLayer::addPanel(yb::Sprite& background)
{
    const yb::Size box = background.getContentSize();
    yb::Sprite* panel = menus::frameSprite("listbg.png");
    panel->setPosition(box.width / 2, box.height / 2 - 59);
    panel->setVisible(false);
    background.addChild(panel);
    return panel;
}

void RankLayer::close()
{
    // Answers still on their way find no panel to fill.
    m_friendsPanel = nullptr;
    m_globalPanel = nullptr;
    removeFromParent();
}

void RankLayer::onEnter()
{
    Dialog::onEnter();
    // Lets list and avatar answers through. onExit() clears it first, so answers that arrive once
    // the dialog has left the stage change nothing.
    s_onStage = true;
}

void RankLayer::onExit()
{
    s_onStage = false;
    unschedule(countdownTimer);
    Dialog::onExit();
}

void RankLayer::switchTab(int tab)
{
    // Tab 0 is the friends list and any other number the global one. Switching only changes looks
    // and visibility; it requests nothing.
    const bool friends = tab == 0;
    const char* friendsLook = friends ? "m_btn_friends_selected.png" : "m_btn_friends.png";
    const char* globalLook = friends ? "m_btn_global.png" : "m_btn_global_selected.png";
    loadLooks(*m_friendsTab, friendsLook, friendsLook);
    loadLooks(*m_globalTab, globalLook, globalLook);
    if (m_globalPanel) {
        m_globalPanel->setVisible(!friends);
    }
    if (m_friendsPanel) {
        m_friendsPanel->setVisible(friends);
    }
}

void RankLayer::downloadRankData()
{
    // Both lists are requested together, so changing tabs later needs no request. Without a login
    // the offer takes their place, and logIn() calls this method again after a success.
    if (!SDKManager::isFBLogin) {
        showLoginOffer();
        return;
    }
    if (m_friendsPanel) {
        requestList(*m_friendsPanel, true);
    }
    if (m_globalPanel) {
        requestList(*m_globalPanel, false);
    }
}

void RankLayer::requestList(yb::Sprite& panel, bool friends)
{
    const yb::Size box = panel.getContentSize();
    yb::Sprite* spinner = menus::frameSprite("loading.png");
    spinner->setPosition(box.width / 2, box.height / 2);
    panel.addChild(spinner);
    spinner->runAction(
        actions::repeatForever(actions::sequence({ actions::rotateTo(1, 180), actions::rotateTo(1, 360) })));

    // The panel and its spinner stay in the dialog's tree for as long as it lives.
    auto show = [this, alive = std::weak_ptr<int>(m_alive), panel = &panel, spinner, friends](
                    const std::string& answer) {
        if (!s_onStage || !stands(alive, this)) {
            return;
        }
        spinner->removeFromParent();
        if (friends && !answer.empty()) {
            yb::log("downloadRankData data is %s", answer.c_str());
        }
        // The empty answer is the facade's word for a failure of any kind.
        const bool shown = !answer.empty() && (friends ? showFriendsScrollview(answer) : showGlobalScrollview(answer));
        // A panel that shows its list already keeps it.
        if (!shown && !showsList(*panel)) {
            showListFailure(*panel, friends);
        }
    };
    if (friends) {
        SDKManager::FBFriendsRank(std::move(show));
    } else {
        SDKManager::FBGlobalRank(std::move(show));
    }
}

void RankLayer::showListFailure(yb::Sprite& panel, bool friends)
{
    yb::logTagged("rank", "the %s list could not be loaded", friends ? "friends" : "global");
    const yb::Size box = panel.getContentSize();
    yb::Node* failure = yb::Node::create();
    panel.addChild(failure);
    failure->addChild(yb::FocusTarget::create(box));
    yb::BitmapLabel* message = menus::centredLabel(listFailureText, yb::Color3B::white());
    message->setPosition(box.width / 2, box.height / 2 + 40);
    failure->addChild(message);
    yb::BitmapLabel* retry = menus::centredLabel(retryText, hintGold);
    retry->setScale(0.8f);
    retry->setPosition(box.width / 2, box.height / 2 - 40);
    failure->addChild(retry);

    // The whole panel takes the tap; the listener leaves with the message.
    yb::TouchListener* tap = yb::TouchListener::create();
    tap->setSwallowTouches(true);
    tap->onBegan = [&panel](yb::Touch& touch, yb::Event&) { return yb::isTouchOnNode(panel, touch.location); };
    tap->onEnded = [this, &panel, failure, friends](yb::Touch& touch, yb::Event&) {
        if (yb::isTouchOnNode(panel, touch.location)) {
            failure->removeFromParent();
            requestList(panel, friends);
        }
    };
    yb::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(tap, failure);
}

void RankLayer::showLoginOffer()
{
    if (m_friendsPanel == nullptr) {
        return;
    }
    const yb::Size box = m_friendsPanel->getContentSize();
    // Picture and button are kept in members because a successful login has to take them off the
    // panel again.
    m_loginPicture = menus::frameSprite("loginfacebook.png");
    m_loginPicture->setPosition(box.width / 2, box.height / 2 + 100);
    m_friendsPanel->addChild(m_loginPicture);
    m_loginButton = addButton(*m_friendsPanel, "rankconnect.png", "rankpressed.png",
        Vec2(box.width / 2, box.height / 2 - 100), [this] { logIn(); });
}

void RankLayer::logIn()
{
    LoadingLayer* busy = LoadingLayer::create();
    if (busy == nullptr) {
        return;
    }
    addChild(busy, busyZ);
    // The host may answer more than once; the indicator takes one answer and
    // then removes itself, so later ones must not reach it.
    auto answered = std::make_shared<bool>(false);
    // The flag sits behind a shared_ptr because a stored callback may be copied: all copies then
    // see the same flag, where a plain captured bool would be separate in each.
    SDKManager::FBLogin([this, alive = std::weak_ptr<int>(m_alive), busy, answered](bool ok) {
        yb::log("fbLCallback: %d", ok ? 1 : 0);
        // The flag is set only after this check, so an answer that comes while the dialog is off
        // stage does not use up the one the indicator takes.
        if (*answered || !stands(alive, this)) {
            return;
        }
        *answered = true;
        if (!ok) {
            // The login offer stays on the panel, so the player can try again.
            busy->fail();
            return;
        }
        busy->succ();
        m_loginPicture->removeFromParent();
        m_loginButton->removeFromParent();
        m_loginPicture = nullptr;
        m_loginButton = nullptr;
        yb::Director::instance().getEventDispatcher().dispatchCustomEvent(events::fbLoginSucc);
        // Reads SDKManager::isFBLogin afresh: if it is set by now the lists are requested,
        // otherwise a new offer is built. Either way the old offer has to be off the panel first.
        downloadRankData();
    });
}

bool RankLayer::showFriendsScrollview(const std::string& answer)
{
    if (m_friendsPanel == nullptr) {
        return false;
    }
    const std::optional<RankListAnswer> list = RankListAnswer::readFriends(answer, SDKManager::MyFBData->getUserID());
    if (!list) {
        return false;
    }
    yb::log("showFriendsScrollview data is %s", answer.c_str());
    RankRowBuilder rows(*m_friendsPanel, RankRowBuilder::List::Friends, list->entries.size());
    const RankRowBuilder::FriendsSlots slots = RankRowBuilder::friendsSlots(list->entries.size());
    for (std::size_t i = 0; i < list->entries.size(); ++i) {
        const RankEntry& entry = list->entries[i];
        yb::Sprite* row = rows.addEntryRow(i, slots.entries[i], entry);
        requestAvatar(*m_friendsPanel, *row, entry.uuid);
    }
    const RankRowBuilder::InviteRow invite = rows.addInviteRow(slots.invite);
    m_invitePicture = invite.picture;
    addInviteButton(*invite.row);

    m_shareButton = rows.addOwnRow(list->ownRank, list->ownScore);
    menus::onTouchEnded(*m_shareButton, [this] { shareFriends(); });
    return true;
}

bool RankLayer::showGlobalScrollview(const std::string& answer)
{
    if (m_globalPanel == nullptr) {
        return false;
    }
    const std::optional<RankListAnswer> list = RankListAnswer::readGlobal(answer);
    if (!list) {
        return false;
    }
    RankRowBuilder rows(*m_globalPanel, RankRowBuilder::List::Global, list->entries.size());
    for (std::size_t i = 0; i < list->entries.size(); ++i) {
        const RankEntry& entry = list->entries[i];
        yb::Sprite* row = rows.addEntryRow(i, static_cast<int>(i), entry);
        yb::log("uuid is %s", entry.uuid.c_str());
        requestAvatar(*m_globalPanel, *row, entry.uuid);
    }
    m_shareButton = rows.addOwnRow(list->ownRank, list->ownScore);
    menus::onTouchEnded(*m_shareButton, [this] { shareGlobal(); });
    return true;
}

void RankLayer::requestAvatar(yb::Sprite& panel, yb::Sprite& row, const std::string& userId)
{
    // Rows and panels stay in the dialog's tree for as long as it lives.
    SDKManager::FBRealPic(
        userId, [this, alive = std::weak_ptr<int>(m_alive), panel = &panel, row = &row, userId](yb::Sprite* avatar) {
            yb::log("get pic url!");
            if (avatar == nullptr || !s_onStage || !stands(alive, this)) {
                return;
            }
            RankRowBuilder::placeRowAvatar(*row, *avatar);
            // A row that belongs to the player also supplies the picture for the panel's own row.
            // The test for an empty id matters because the stored user id is empty until a profile
            // was read, and two empty ids would match.
            if (!userId.empty() && userId == SDKManager::MyFBData->getUserID()) {
                RankRowBuilder::placeOwnAvatar(*panel, *avatar);
            }
        });
}

void RankLayer::addInviteButton(yb::Sprite& row)
{
    // In the very second the cooldown ends this gives false, but the immediate update in
    // startCooldown() then finds nothing remaining and makes the button ready.
    m_inviteReady = nowSeconds() - lastInviteReward() > inviteCooldownSeconds;
    m_inviteButton
        = addButton(row, "m_btn_invite.png", "m_btn_invite_pressed.png", Vec2(850, 81), [this] { invite(); });
    if (!m_inviteReady) {
        // Needs m_inviteButton, whose pictures it changes and which carries the countdown text, so
        // the button is made first.
        startCooldown();
    }
}

void RankLayer::invite()
{
    // The invite opens during the cooldown too; only the reward is held back, by the check on the
    // answer. The clock is read when the answer comes, so the cooldown counts from there and not
    // from the tap.
    SDKManager::FBAppInvite([this, alive = std::weak_ptr<int>(m_alive)](bool ok) {
        const std::int64_t now = nowSeconds();
        // The stored time decides, not the screen: an answer that comes
        // twice, or after the dialog closed, pays at most once a day.
        if (!ok || !inviteCooledDown(now)) {
            return;
        }
        // The time first: the coin operation's flush then stores both
        // together, so a crash cannot leave a reward that can be paid again.
        yb::SettingsStore::current().setInt(
            keys::timeAppInvite, static_cast<int>(std::clamp<std::int64_t>(now, INT_MIN, INT_MAX)));
        MainScene::setCoinNumberAdd(inviteReward);
        // The reward is paid even if the dialog has gone; only the countdown needs the dialog and
        // its button.
        if (stands(alive, this)) {
            startCooldown();
        }
        SDKManager::SetEvent(inviteRewardEvent, "");
    });
}

void RankLayer::startCooldown()
{
    setInviteLooks(false);
    m_inviteReady = false;
    schedule([this](float dt) { updateAppInviteLabel(dt); }, 1.0f, yb::Scheduler::repeatForever, 0, countdownTimer);
    addCountdownLabel();
    // Fills the new label at once, so it must follow addCountdownLabel(); without this call the
    // text would stay empty until the timer's first tick a second later.
    updateAppInviteLabel(0);
}

void RankLayer::addCountdownLabel()
{
    if (m_countdownLabel) {
        m_countdownLabel->removeFromParent();
    }
    m_countdownLabel
        = yb::SystemLabel::create("", "SimHei", 24, yb::Size(), yb::TextHAlignment::Center, yb::TextVAlignment::Center);
    m_countdownLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_countdownLabel->setPosition(180, 20);
    m_countdownLabel->setColor(hintGold);
    m_inviteButton->addChild(m_countdownLabel);
}

void RankLayer::setInviteLooks(bool ready)
{
    if (ready) {
        loadLooks(*m_inviteButton, "m_btn_invite.png", "m_btn_invite_pressed.png");
    } else {
        loadLooks(*m_inviteButton, "m_btn_invite_2.png", "m_btn_invite_2_pressed.png");
    }
}

void RankLayer::updateAppInviteLabel(float)
{
    // Worked out from the stored time and the clock on every call instead of counting ticks, so a
    // late tick does not make the countdown drift.
    const std::int64_t remaining = lastInviteReward() + inviteCooldownSeconds - nowSeconds();
    yb::log("updateAppInviteLabel %lld", static_cast<long long>(remaining));
    if (m_inviteButton == nullptr) {
        return;
    }
    if (remaining <= 0) {
        // Ready again: the button looks as it does when the reward was never
        // paid, with no countdown and no timer.
        setInviteLooks(true);
        m_inviteReady = true;
        unschedule(countdownTimer);
        if (m_countdownLabel) {
            m_countdownLabel->removeFromParent();
            m_countdownLabel = nullptr;
        }
        return;
    }
    if (m_countdownLabel) {
        // Hours and minutes, rounded down: 3725 seconds left read "01:02". During the last minute
        // the text is "00:00" until nothing remains and the button becomes ready.
        m_countdownLabel->setString(twoDigits(remaining / 3600) + ":" + twoDigits(remaining % 3600 / 60));
    }
}

void RankLayer::shareFriends()
{
    SDKManager::FBShare(
        "Are you got high Ranking?", "Curious to see how well you did compared to the friends?", sharePicture(2));
}

void RankLayer::shareGlobal()
{
    const std::string name = SDKManager::MyFBData->getName();
    // With the name "Ann" the title reads "Ann,Perfect job you did!"; without a name the comma is
    // left out too.
    const std::string title = (name.empty() ? std::string() : name + ",") + "Perfect job you did!";
    SDKManager::FBShare(title, "Let's see how well people did!", sharePicture(3));
}

yb::Node* RankLayer::focusBackWidget() const
{
    return m_closeButton;
}

yb::Node* RankLayer::initialFocus() const
{
    return m_friendsTab;
}
