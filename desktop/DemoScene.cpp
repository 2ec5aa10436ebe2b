/*
 * Builds one screen that exercises the engine: labels, tinted and moving sprites, a button, a
 * scroll view, a progress ring, particle bursts and balls in a physics box. init seeds the random
 * generator and loads the sprite frames, then calls one add function per group. Positions are
 * worked out from the visible size and the constants below, with y growing upwards. After init the
 * scene runs by itself through repeating actions, a scheduled burst and the physics world.
 */
#include "DemoScene.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "platform/RuntimeConfig.h"
#include "render/ColorLayer.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "text/BitmapLabel.h"
#include "text/SystemLabel.h"
#include "ui/Button.h"
#include "ui/ParticleSystem.h"
#include "ui/ProgressFromTo.h"
#include "ui/ProgressTimer.h"
#include "ui/ScrollView.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace yb {
namespace {

constexpr float ballRadius = 20;
constexpr float ballSpeed = 700;
// Laid out three to a column, so it should stay a multiple of three.
constexpr int ballCount = 12;
/// The physics box fills the screen's bottom up to this height.
constexpr float arenaTop = 820;
constexpr float margin = 40;
/// The ring and the bursts share the band right of the scroll view.
constexpr float widgetRowY = 1090;
// The scroll view ends at 40 + 460 = 500, so the band starts one margin to the right of it.
constexpr float widgetsLeft = 540;
constexpr float burstInterval = 1.4f;

/// A point in the band right of the scroll view, `fraction` of the way across.
Vec2 widgetPlace(Size visible, float fraction)
{
    // On a screen 1242 wide the band spans 1242 - 540 - 40 = 662, so a fraction of 0.3 lands at
    // 738.6.
    return { widgetsLeft + (visible.width - widgetsLeft - margin) * fraction, widgetRowY };
}

/// Adds `child` when it was made; a missing picture has already been logged.
void addIfMade(Node& parent, Node* child, int localZ = 0)
{
    if (child != nullptr) {
        parent.addChild(child, localZ);
    }
}

} // namespace

DemoScene* DemoScene::create()
{
    return createWith<DemoScene>();
}

bool DemoScene::init()
{
    if (!Scene::init()) {
        return false;
    }
    // Seeded before the groups are added, since the balls' directions and the bursts draw from
    // this generator. An extra draw, or another order of draws, changes what a given seed shows.
    m_random.seed(RuntimeConfig::current().seed);
    // Loaded before any sprite asks for a frame by name. The demo goes on without the atlas: the
    // row of skins ends at the first missing frame, and the bouncing balls fall back to a plain
    // picture file.
    if (!SpriteFrameCache::instance().addSpriteFramesWithFile("ui/coinshop.plist")) {
        logTagged("demo", "ball skins unavailable (ui/coinshop.plist)");
    }
    const Size visible = Director::instance().getVisibleSize();
    addBackground(visible);
    addLabels(visible);
    addSprites(visible);
    addButton(visible);
    addScrollView();
    addProgressRing(visible);
    addParticleBursts(visible);
    addBouncingBalls(visible);
    return true;
}

void DemoScene::addBackground(Size visible)
{
    // The negative depths keep the background behind the bar, and both behind the nodes added at
    // 0.
    addIfMade(*this, ColorLayer::create(backgroundColor), -10);
    ColorLayer* bar = ColorLayer::create(titleBarColor, visible.width, titleBarHeight);
    if (bar != nullptr) {
        bar->setPosition(0, visible.height - titleBarHeight);
        addChild(bar, -5);
    }
}

void DemoScene::addLabels(Size visible)
{
    SystemLabel* title = SystemLabel::create("Yarrowbit engine demo · 引擎", "SimHei", 64);
    title->setPosition(visible.width / 2, visible.height - titleBarHeight / 2);
    addChild(title);

    BitmapLabel* digits = BitmapLabel::create("Bitmap font 0123456789", "fonts/zibbo_zh.fnt", TextHAlignment::Center);
    digits->setPosition(visible.width / 2, visible.height - titleBarHeight - 80);
    addChild(digits);
}

void DemoScene::addSprites(Size visible)
{
    // Tinted bricks: the game colours one picture by a brick's hit count.
    static constexpr std::array<Color3B, 4> tints { { { 255, 90, 90 }, { 250, 200, 60 }, { 90, 210, 120 },
        { 90, 150, 255 } } };
    const float rowY = visible.height - titleBarHeight - 260;
    // Four bricks and the gold block stand on five of the lines that cut the width into six. At
    // 1242 the step is 207: bricks at 207, 414, 621 and 828, gold at 1035.
    const float step = visible.width / (tints.size() + 2);
    for (std::size_t i = 0; i < tints.size(); ++i) {
        Sprite* brick = Sprite::create("ui/brick.png");
        if (brick == nullptr) {
            // The bricks share one picture, so when it is missing there is no point in trying the
            // rest.
            break;
        }
        brick->setColor(tints[i]);
        brick->setPosition(step * static_cast<float>(i + 1), rowY);
        addChild(brick);
    }
    Sprite* gold = Sprite::create("ui/goldblock.png");
    if (gold != nullptr) {
        gold->setPosition(step * static_cast<float>(tints.size() + 1), rowY);
        // A full turn every 4 seconds; it ends at the angle it began with, so the repeat shows no
        // jump.
        gold->runAction(actions::repeatForever(actions::rotateBy(4, 360)));
        addChild(gold);
    }
    // Ball skins from the shop atlas, in a row that breathes.
    const float skinY = rowY - 200;
    for (int skin = 1; skin <= 6; ++skin) {
        Sprite* ball = Sprite::createWithSpriteFrameName("ballskin_" + std::to_string(skin) + ".png");
        if (ball == nullptr) {
            break;
        }
        ball->setScale(0.5f);
        ball->setPosition(visible.width * static_cast<float>(skin) / 7, skinY);
        // Grows from 0.5 to 0.6 and shrinks back in 1.6 seconds. The cycle ends at the scale set
        // above, which keeps the loop smooth.
        ball->runAction(actions::repeatForever(actions::sequence({ actions::easeSineInOut(actions::scaleTo(0.8f, 0.6f)),
            actions::easeSineInOut(actions::scaleTo(0.8f, 0.5f)) })));
        addChild(ball);
    }
}

void DemoScene::addButton(Size visible)
{
    Button* button = Button::create("ui/p_continue.png", "ui/p_continue_pressed.png");
    button->setPosition(buttonPosition(visible));
    button->setPressedZoom(true);
    button->addClickEventListener([](Ref*) { logTagged("demo", "button clicked"); });
    addChild(button);
}

void DemoScene::addScrollView()
{
    static constexpr Size window { 460, 420 };
    static constexpr int rows = 12;
    static constexpr float rowHeight = 110;
    ScrollView* scroll = ScrollView::create();
    scroll->setContentSize(window);
    // The twelve rows are 1320 high in a window of 420, which leaves 900 to scroll. The width
    // equals the window's, so there is nothing to scroll sideways.
    scroll->setInnerContainerSize({ window.width, rows * rowHeight });
    scroll->setBounceEnabled(true);
    scroll->setPosition(margin, arenaTop + 60);
    addChild(scroll);
    for (int row = 0; row < rows; ++row) {
        // Red and green-blue tones must stay within a byte: over the twelve rows red climbs from
        // 60 to 192 while blue falls from 200 to 112. More rows would need smaller steps.
        const auto shade = static_cast<std::uint8_t>(60 + 12 * row);
        ColorLayer* band = ColorLayer::create(
            { shade, 70, static_cast<std::uint8_t>(200 - 8 * row), 255 }, window.width, rowHeight - 10);
        // Row 1 belongs at the top, so the index is turned round: it sits at 11 * 110 = 1210 and
        // the last row at 0. The band is 10 lower than the row, which leaves a gap between rows.
        band->setPosition(0, (rows - 1 - row) * rowHeight);
        scroll->addChild(band);
        SystemLabel* label = SystemLabel::create("Row " + std::to_string(row + 1), "Sans", 44);
        // Half the row height less 5 is 50, the middle of the band, which is 100 high.
        label->setPosition(window.width / 2, (rows - 1 - row) * rowHeight + rowHeight / 2 - 5);
        scroll->addChild(label);
    }
}

void DemoScene::addProgressRing(Size visible)
{
    const Vec2 place = widgetPlace(visible, 0.3f);
    Sprite* track = Sprite::create("ui/countdownbg.png");
    if (track != nullptr) {
        track->setPosition(place);
        addChild(track);
    }
    ProgressTimer* ring = ProgressTimer::create(Sprite::create("ui/countdown.png"));
    ring->setType(ProgressTimer::Type::Radial);
    ring->setPosition(place);
    // Fills in 2.5 seconds, stays full for 0.4 and starts again from 0, because the action names
    // its own starting value.
    ring->runAction(
        actions::repeatForever(actions::sequence({ ProgressFromTo::create(2.5f, 0, 100), actions::delay(0.4f) })));
    addChild(ring, 1);
}

void DemoScene::addParticleBursts(Size visible)
{
    const Vec2 place = widgetPlace(visible, 0.75f);
    // Fires one burst at once; the schedule then repeats it at the same place.
    burstAt(place);
    schedule([this, place](float) { burstAt(place); }, burstInterval, "burst");
}

void DemoScene::burstAt(Vec2 place)
{
    ParticleSystem* burst = ParticleSystem::create("particle_explosion.plist");
    // Drawn from the scene's seeded generator, so a run with --seed repeats.
    burst->setRandomSource([this] { return m_unit(m_random); });
    // A new system is added every 1.4 seconds, so finished ones must leave the scene or they would
    // pile up.
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(place);
    addChild(burst, 2);
}

void DemoScene::addBouncingBalls(Size visible)
{
    PhysicsWorld* world = PhysicsWorld::attachTo(this);
    // Without gravity the balls fly straight from bounce to bounce instead of gathering at the
    // bottom.
    world->setGravity({ 0, 0 });

    const PhysicsMaterial elastic { 1, 1, 0 };
    Node* arena = Node::create();
    // On a screen 1242 wide the box measures 1162 by 780 and is centred at (621, 430), so it
    // reaches from 40 to 1202 across and from 40 to 820 up.
    arena->setContentSize({ visible.width - 2 * margin, arenaTop - margin });
    arena->setAnchorPoint({ 0.5f, 0.5f });
    arena->setPosition(visible.width / 2, margin + (arenaTop - margin) / 2);
    arena->setPhysicsBody(PhysicsBody::createEdgeBox(arena->getContentSize(), elastic, 4));
    addChild(arena);
    addIfMade(*arena,
        ColorLayer::create({ 12, 16, 36, 255 }, arena->getContentSize().width, arena->getContentSize().height), -1);

    // A few static bricks in the arena to bounce off.
    static constexpr std::array<Vec2, 3> brickPlaces { { { 0.25f, 0.55f }, { 0.5f, 0.3f }, { 0.75f, 0.6f } } };
    for (const Vec2 place : brickPlaces) {
        Sprite* brick = Sprite::create("ui/brick.png");
        if (brick == nullptr) {
            break;
        }
        static constexpr float scale = 0.6f;
        brick->setScale(scale);
        brick->setColor({ 200, 120, 255 });
        // The places are fractions of the arena, but the bricks are children of the scene, so the
        // margin is added. The first lands at 40 + 0.25 * 1162 = 330.5 across and 40 + 0.55 * 780
        // = 469 up.
        brick->setPosition(margin + place.x * arena->getContentSize().width, margin + place.y * (arenaTop - margin));
        const Size size = brick->getContentSize();
        // The content size leaves out the node's scale, so the scale is applied here to make the
        // body fit the picture as drawn.
        PhysicsBody* body = PhysicsBody::createBox({ size.width * scale, size.height * scale }, elastic);
        // A static body is not pushed away when a ball hits it.
        body->setDynamic(false);
        brick->setPhysicsBody(body);
        addChild(brick);
    }

    // Balls start on a grid below the bricks, each in its own direction.
    std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
    constexpr int columns = ballCount / 3;
    // Four columns on five equal steps: 1162 / 5 = 232.4 at a width of 1242.
    const float columnStep = (visible.width - 2 * margin) / (columns + 1);
    for (int i = 0; i < ballCount; ++i) {
        // The remainder keeps the skin number within 1 to 21 if the ball count grows beyond that.
        Sprite* ball = Sprite::createWithSpriteFrameName("ballskin_" + std::to_string(i % 21 + 1) + "_small.png");
        if (ball == nullptr) {
            ball = Sprite::create("balls/ball_2.png");
        }
        if (ball == nullptr) {
            break;
        }
        PhysicsBody* body = PhysicsBody::createCircle(ballRadius, elastic);
        body->setRotationEnable(false);
        // One draw per ball gives the direction. Cosine and sine of the same angle keep the speed
        // at 700 whichever way it goes.
        const float a = angle(m_random);
        body->setVelocity({ ballSpeed * std::cos(a), ballSpeed * std::sin(a) });
        ball->setPhysicsBody(body);
        // Each ball in a column is moved 30 right and 50 up from the one before, about 58 apart,
        // so balls 40 across do not start overlapping. At a width of 1242, ball 0 starts at
        // (272.4, 80) and ball 2 at (332.4, 180).
        ball->setPosition(margin + columnStep * static_cast<float>(i / 3 + 1) + static_cast<float>(i % 3) * 30,
            margin + 2 * ballRadius + static_cast<float>(i % 3) * 50);
        addChild(ball);
    }
}

} // namespace yb
