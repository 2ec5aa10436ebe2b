#include "OverLayer.h"

#include "GameScene.h"
#include "MainScene.h"
#include "MenuWidgets.h"
#include "RateLayer.h"
#include "SDKManager.h"
#include "ServerAddresses.h"
#include "SettingsKeys.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"
#include "ui/MenuItemImage.h"

namespace actions = yb::actions;

namespace {

constexpr const char* sharePicturePath = "/vantu/YarrowbitFB/img/share4.png";
constexpr const char* scoreFont = "fonts/white.fnt";
constexpr yb::Color3B bestGold { 255, 212, 24 };
/// The best-score line is at most this many bytes long.
constexpr std::size_t bestTextLimit = 255;
// The rate prompt's z order lies well above the sister-game icon's 3, so the icon does not show
// through the prompt.
constexpr int dialogZ = 100;
constexpr int sisterGameZ = 3;
constexpr int sisterGameClickEvent = 1;

/// `text` cut to `limit` bytes, never inside a UTF-8 character.
std::string cutToBytes(std::string text, std::size_t limit)
{
    if (text.size() <= limit) {
        return text;
    }
    // text[end] is the first byte to be dropped. While it is a continuation byte (10xxxxxx), the
    // cut would split a character, so the end moves back to that character's lead byte. With a
    // limit of 4 and "abc" plus a two-byte character, text[4] is its second byte, so end becomes 3
    // and "abc" is left.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

} // namespace

OverLayer* OverLayer::create(int score)
{
    return createWith<OverLayer>(score);
}

std::string OverLayer::sharePictureAddress()
{
    return ServerAddresses::contentPicture(sharePicturePath);
}

OverLayer::ScoreLabels OverLayer::addScoreLabels(yb::Node& dialog, yb::Size visible, int score)
{
    const int best = yb::SettingsStore::current().getInt(keys::topPoint, 0);
    ScoreLabels labels;
    labels.best = yb::BitmapLabel::create(
        cutToBytes(MainScene::bestScoreText(best), bestTextLimit), menus::font, yb::TextHAlignment::Left);
    labels.best->setPosition(visible.width / 2, visible.height / 2 + 300);
    labels.best->setColor(bestGold);
    dialog.addChild(labels.best, 0);

    labels.score = yb::BitmapLabel::create(std::to_string(score), scoreFont, yb::TextHAlignment::Left);
    labels.score->setPosition(visible.width / 2, visible.height / 2 + 480);
    labels.score->setScale(3.0f);
    dialog.addChild(labels.score, 0);
    return labels;
}

bool OverLayer::init()
{
    if (!InGameDialog::init()) {
        return false;
    }
    addCover(230);
    const ScoreLabels labels = addScoreLabels(*this, m_visibleSize, m_score);
    m_bestLabel = labels.best;
    m_scoreLabel = labels.score;
    // The empty callback discards the answer, so the dialog looks the same whether or not the
    // report succeeded.
    SDKManager::FBReportScore(m_score, [](bool) {});
    yb::log("FBReportScore now!!!! : %d", m_score);
    offerRating();
    addButtons();
    return true;
}

void OverLayer::offerRating()
{
    const yb::SettingsStore& store = yb::SettingsStore::current();
    // The game stored its best before opening this dialog, so score ≥ best
    // means this game set or equalled it.
    const bool setBest = m_score >= store.getInt(keys::topPoint, 0);
    // With the threshold at 20, a score of 20 brings no prompt and 21 does, as long as the stored
    // best is not higher.
    if (!setBest || m_score <= rateScoreThreshold || store.getInt(keys::hasRated, 0) > 0) {
        return;
    }
    if (RateLayer* prompt = RateLayer::create()) {
        prompt->setPosition(0, 0);
        addChild(prompt, dialogZ);
    }
}

void OverLayer::addButtons()
{
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    m_replayItem
        = yb::MenuItemImage::create("ui/t_replay.png", "ui/t_replay_pressed.png", [this](yb::Ref*) { startGame(); });
    m_replayItem->setPosition(w / 2, h / 2);
    m_menuItem
        = yb::MenuItemImage::create("ui/t_mainmenu.png", "ui/t_mainmenu_pressed.png", [this](yb::Ref*) { onHome(); });
    m_menuItem->setPosition(w / 2, h / 2 - 250);
    m_shareItem
        = yb::MenuItemImage::create("ui/t_share.png", "ui/t_share_pressed.png", [this](yb::Ref*) { onShare(); });
    m_shareItem->setPosition(w / 2, h / 2 - 500);
    addMenu({ m_replayItem, m_menuItem, m_shareItem }, 2);
}

void OverLayer::startGame()
{
    menus::playClick();
    if (yb::Scene* game = GameScene::createScene()) {
        yb::Director::instance().replaceScene(game);
    }
}

void OverLayer::onHome()
{
    menus::playClick();
    if (yb::Scene* menu = MainScene::createScene()) {
        yb::Director::instance().replaceScene(menu);
    }
}

void OverLayer::onShare()
{
    // With the name "Ann" the text begins "Ann received"; without a name the space is left out
    // too.
    std::string name = SDKManager::MyFBData->getName();
    if (!name.empty()) {
        name += ' ';
    }
    SDKManager::FBShare("Let's play NOW!", name + "received an awesome socre on Yarrowbit", sharePictureAddress());
}

void OverLayer::onEnter()
{
    InGameDialog::onEnter();
    // Asked on every entry rather than once in init(); a picture that arrives while an icon
    // already stands is dropped by showSisterGameIcon().
    SDKManager::preloadMiniGame(whileShown([this](const std::string& text) { iconCallback(text); }));
}

void OverLayer::iconCallback(const std::string& text)
{
    yb::log("iconCallback: %s", text.c_str());
    if (text.empty()) {
        return;
    }
    SDKManager::GetPicFromNetWork(text, whileShown([this](yb::Sprite* icon) {
        yb::log("get pic url!");
        showSisterGameIcon(icon);
    }));
}

void OverLayer::showSisterGameIcon(yb::Sprite* icon)
{
    // A missing icon counts as width 0, so the one check below covers both a null sprite and a
    // division by zero in the scale.
    const float iconWidth = icon ? icon->getContentSize().width : 0;
    // One icon a dialog; a picture of no width cannot be scaled to the button.
    if (m_sisterGameButton != nullptr || iconWidth <= 0) {
        return;
    }
    m_sisterGameButton = yb::Button::create(
        "sistergame_22.png", "sistergame_22_pressed.png", "sistergame_22.png", yb::ImageSource::SpriteFrame);
    const yb::Size visible = yb::Director::instance().getVisibleSize();
    m_sisterGameButton->setPosition(visible.width - 250, visible.height - 600);
    // The button's own pictures practically vanish; the icon on it stays opaque.
    m_sisterGameButton->setOpacity(1);
    m_sisterGameButton->setAnchorPoint(yb::Vec2(0.5f, 0.5f));

    const yb::Size box = m_sisterGameButton->getContentSize();
    m_sisterGameButton->addChild(icon);
    // Fits the width only: an icon 200 wide on a button 100 wide is scaled by 0.5, and its height
    // shrinks in proportion.
    icon->setScale(box.width / iconWidth);
    icon->setRotation(30);
    icon->setPosition(box.width / 2, box.height / 2);

    // Each step is followed by its reverse, so a round ends at the scale it began with: 1, 1.2, 1,
    // 0.8, 1. Without the reverses every round would multiply the size by 0.96.
    yb::Action* grow = actions::scaleBy(0.25f, 1.2f);
    yb::Action* shrink = actions::scaleBy(0.25f, 0.8f);
    m_sisterGameButton->runAction(
        actions::repeatForever(actions::sequence({ grow, grow->reverse(), shrink, shrink->reverse() })));
    menus::onTouchEnded(*m_sisterGameButton, [this] { onSisterGame(); });
    addChild(m_sisterGameButton, sisterGameZ);
}

void OverLayer::onSisterGame()
{
    SDKManager::showMiniGame(whileShown([this](bool closeIcon) {
        if (closeIcon) {
            closeSisterGameIcon();
        }
    }),
        sisterGamePlace);
    yb::log("sisGameBtn");
    SDKManager::SetEvent(sisterGameClickEvent, "");
}

void OverLayer::closeSisterGameIcon()
{
    // A second answer may come while the icon shrinks, or after it is gone.
    if (m_sisterGameButton == nullptr || !m_sisterGameButton->isEnabled()) {
        return;
    }
    // The endless pulse would keep changing the scale against the shrinking, so it stops first.
    // Disabling the button then marks it as closing, which is what the check above reads.
    m_sisterGameButton->stopAllActions();
    m_sisterGameButton->setEnabled(false);
    const auto remove = [this] {
        m_sisterGameButton->removeFromParent();
        // Cleared only after the removal, which needs the pointer; from then on
        // showSisterGameIcon() accepts a new picture.
        m_sisterGameButton = nullptr;
    };
    m_sisterGameButton->runAction(actions::sequence({ actions::scaleTo(0.5f, 0), actions::call(remove) }));
}

yb::Node* OverLayer::focusBackWidget() const
{
    return m_menuItem;
}
