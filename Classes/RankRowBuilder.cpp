#include "RankRowBuilder.h"

#include "MenuWidgets.h"
#include "RankListAnswer.h"
#include "render/Sprite.h"
#include "text/BitmapLabel.h"
#include "text/SystemLabel.h"
#include "ui/Button.h"
#include "ui/FocusTarget.h"
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>

using yb::Vec2;

namespace {

constexpr const char* systemFont = "SimHei";
constexpr yb::Color3B rankBlue { 67, 103, 166 };
constexpr yb::Color3B deepBlue { 50, 87, 152 };
constexpr yb::Color3B white { 255, 255, 255 };
constexpr yb::Color3B scoreGold { 255, 212, 24 };

/// The top three rows have a frame, a medal and colours of their own.
constexpr std::size_t podium = 3;
/// Space between two rows.
constexpr float rowGap = 4;
/// The middle line of a row's items, from the row's bottom.
constexpr float rowLine = 81;
/// The middle line of the own row, from the panel's bottom.
constexpr float ownLine = -80;
// The avatar positions in the header repeat the heights 81 and -80 of the two lines above; change
// them together.
constexpr float rowAvatarWidth = 114;
constexpr float ownAvatarWidth = 120;
/// The fifth row of the friends list is the invite row, once there are enough entries.
constexpr int inviteSlotWhenFull = 4;

/// Scales `sprite` to `width` across; an empty sprite keeps its scale.
void scaleToWidth(yb::Sprite& sprite, float width)
{
    const float own = sprite.getContentSize().width;
    if (own > 0) {
        // One factor for both directions keeps the proportions: a picture 57 wide shown at 114
        // gets scale 2. The check above prevents a division by zero.
        sprite.setScale(width / own);
    }
}

yb::Sprite* addSprite(yb::Node& parent, const std::string& frame, Vec2 position)
{
    yb::Sprite* sprite = menus::frameSprite(frame);
    sprite->setPosition(position);
    parent.addChild(sprite);
    return sprite;
}

yb::Sprite* addAvatarPlaceholder(yb::Node& parent, Vec2 position, float width)
{
    yb::Sprite* avatar = addSprite(parent, "m_head114x114.png", position);
    scaleToWidth(*avatar, width);
    return avatar;
}

/// A centred bitmap-font number.
yb::BitmapLabel* addNumber(yb::Node& parent, int value, Vec2 position, Vec2 anchor, yb::Color3B colour)
{
    yb::BitmapLabel* label = yb::BitmapLabel::create(std::to_string(value), menus::font, yb::TextHAlignment::Center);
    label->setAnchorPoint(anchor);
    label->setColor(colour);
    label->setAlignment(yb::TextHAlignment::Center, yb::TextVAlignment::Center);
    label->setPosition(position);
    parent.addChild(label);
    return label;
}

const char* trendFrame(int status)
{
    if (status > 0) {
        return "m_up.png";
    }
    return status == 0 ? "m_level.png" : "m_down.png";
}

} // namespace

// With 3 entries the slots are 0, 1, 2 and the invite row gets 3. With 6 entries they are 0, 1, 2,
// 3, 5, 6 and the invite row gets the gap at 4.
RankRowBuilder::FriendsSlots RankRowBuilder::friendsSlots(std::size_t entryCount)
{
    FriendsSlots slots;
    slots.invite = static_cast<int>(entryCount);
    int counter = 0;
    for (std::size_t i = 0; i < entryCount; ++i) {
        slots.entries.push_back(counter);
        // True at most once, since the counter jumps from 3 to 5. With exactly 4 entries the
        // invite slot is set to 4, the value it already had.
        if (counter == inviteSlotWhenFull - 1) {
            slots.invite = inviteSlotWhenFull;
            counter += 2;
        } else {
            counter += 1;
        }
    }
    return slots;
}

float RankRowBuilder::innerHeight(std::size_t entryCount, float rowHeight)
{
    const auto n = static_cast<float>(entryCount);
    // n + 1 rows have n gaps between them. With rows 160 high, 10 entries need 11 * 160 + 4 * 10 =
    // 1800; 3 entries need only 652 and get the window's 1162, so that a short list still starts
    // at the window's top.
    return std::max(windowSize.height, std::floor((n + 1) * rowHeight + rowGap * n));
}

RankRowBuilder::RankRowBuilder(yb::Sprite& panel, List list, std::size_t entryCount)
    : m_panel(panel)
    , m_list(list)
{
    // Every row is as high as the podium's frame.
    const yb::Sprite* probe = menus::frameSprite("m_rankframe.png");
    // The probe is only measured and never joins the tree. The height must be known before the
    // first row is added, because addRowFrame counts down from it.
    m_innerHeight = innerHeight(entryCount, probe->getContentSize().height);

    m_scroll = yb::ScrollView::create();
    m_scroll->setContentSize(windowSize);
    m_scroll->setInnerContainerSize(yb::Size(windowSize.width, m_innerHeight));
    m_scroll->setBounceEnabled(true);
    // Comes after both sizes are set, because the top position depends on how far the inner
    // container exceeds the window.
    m_scroll->jumpToTop();
    m_scroll->setPosition(5, 10);
    panel.addChild(m_scroll);
}

yb::Sprite* RankRowBuilder::addRowFrame(const char* frame, int slot)
{
    yb::Sprite* row = menus::frameSprite(frame);
    row->setAnchorPoint(Vec2(0, 1));
    row->setPosition(7, m_innerHeight - static_cast<float>(slot) * (row->getContentSize().height + rowGap));
    // The keyboard's focus walks the rows, scrolling the list.
    row->addChild(yb::FocusTarget::create(row->getContentSize()));
    m_scroll->addChild(row);
    return row;
}

yb::Sprite* RankRowBuilder::addEntryRow(std::size_t index, int slot, const RankEntry& entry)
{
    // Uses the index and not the slot: the podium follows the rank, wherever the row stands.
    const bool onPodium = index < podium;
    yb::Sprite* row = addRowFrame(onPodium ? "m_rankframe.png" : "m_myframe.png", slot);
    const Vec2 centre(0.5f, 0.5f);
    const Vec2 leftMiddle(0, 0.5f);
    if (onPodium) {
        // Index 0 takes "m_jiangpai_1.png", so the atlas needs the frames 1 to 3.
        addSprite(*row, "m_jiangpai_" + std::to_string(index + 1) + ".png", Vec2(80, rowLine));
    } else {
        addNumber(*row, static_cast<int>(index) + 1, Vec2(80, rowLine), centre, rankBlue);
    }

    // The box is 300 wide and anchored at its left edge, so it spans x 300 to 600 and ends before
    // the score at 700.
    yb::SystemLabel* name = yb::SystemLabel::create(
        entry.nickname, systemFont, 46, yb::Size(300, 60), yb::TextHAlignment::Center, yb::TextVAlignment::Center);
    name->setAnchorPoint(leftMiddle);
    name->setColor(onPodium || m_list == List::Global ? white : deepBlue);
    name->setPosition(300, rowLine);
    row->addChild(name);

    addAvatarPlaceholder(*row, rowAvatarPosition, rowAvatarWidth);
    addNumber(*row, entry.score, Vec2(700, rowLine), leftMiddle, onPodium ? scoreGold : deepBlue);
    if (m_list == List::Global) {
        addSprite(*row, trendFrame(entry.status), Vec2(900, rowLine));
    }
    return row;
}

RankRowBuilder::InviteRow RankRowBuilder::addInviteRow(int slot)
{
    InviteRow invite;
    invite.row = addRowFrame("m_myframe.png", slot);
    // Stands at x 100 instead of the usual 220, since this row has no rank number on its left.
    addAvatarPlaceholder(*invite.row, Vec2(100, rowLine), rowAvatarWidth);
    invite.picture = addSprite(*invite.row, "inviteyourfriends.png", Vec2(450, rowLine));
    return invite;
}

yb::Button* RankRowBuilder::addOwnRow(int rank, int score)
{
    // ownLine is negative, so the own row lies below the panel's bottom edge, outside the scroll
    // view, and does not scroll with the list. An unknown rank of 0 is shown as 0.
    yb::BitmapLabel* ownRank = addNumber(m_panel, rank, Vec2(65, ownLine), Vec2(0.5f, 0.5f), rankBlue);
    if (m_list == List::Global) {
        // Global ranks run to many digits.
        ownRank->setScale(0.8f);
    }
    addAvatarPlaceholder(m_panel, ownAvatarPosition, ownAvatarWidth);

    yb::SystemLabel* you = yb::SystemLabel::create(
        "YOU", systemFont, 50, yb::Size(), yb::TextHAlignment::Center, yb::TextVAlignment::Center);
    you->setAnchorPoint(Vec2(0, 0.5f));
    you->setColor(deepBlue);
    you->setPosition(305, ownLine);
    m_panel.addChild(you);

    yb::BitmapLabel* ownScore = addNumber(m_panel, score, Vec2(550, ownLine), Vec2(0, 0.5f), deepBlue);
    ownScore->setScale(1.1f);

    yb::Button* share = yb::Button::create(
        "m_btn_share.png", "m_btn_share_pressed.png", "m_btn_share_pressed.png", yb::ImageSource::SpriteFrame);
    share->setPosition(920, ownLine);
    m_panel.addChild(share);
    return share;
}

// The avatar must not have a parent yet. It takes the placeholder's position and width and is
// added later than it, so it is drawn on top; the placeholder stays underneath.
void RankRowBuilder::placeRowAvatar(yb::Sprite& row, yb::Sprite& avatar)
{
    avatar.setPosition(rowAvatarPosition);
    scaleToWidth(avatar, rowAvatarWidth);
    row.addChild(&avatar);
}

// A node can have only one parent, and the original belongs in the list row, so a second sprite is
// made from the same frame. The original's scale is not taken over; the copy is fitted to the own
// row's larger width.
void RankRowBuilder::placeOwnAvatar(yb::Sprite& panel, const yb::Sprite& avatar)
{
    yb::Sprite* copy = yb::Sprite::createWithSpriteFrame(avatar.getSpriteFrame());
    // Without a copy the own row simply keeps its placeholder.
    if (copy == nullptr) {
        return;
    }
    copy->setPosition(ownAvatarPosition);
    scaleToWidth(*copy, ownAvatarWidth);
    panel.addChild(copy);
}
