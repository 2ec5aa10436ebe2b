#include "ReplayScene.h"

#include "GameScene.h"
#include "MainScene.h"
#include "SettingsKeys.h"
#include "VolleyControls.h"
#include "base/Log.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "platform/Engine.h"
#include "render/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scheduler/Scheduler.h"
#include "settings/SettingsStore.h"
#include "text/BitmapLabel.h"

#include <fstream>
#include <sstream>

namespace {

/// A recording of thousands of turns is well under this.
constexpr std::uintmax_t largestRecording = 16 * 1024 * 1024;
constexpr int endZ = 200;

std::shared_ptr<ReplayScene>& active()
{
    static std::shared_ptr<ReplayScene> replay;
    return replay;
}

ReplayScene::Outcome& lastOutcome()
{
    static ReplayScene::Outcome outcome;
    return outcome;
}

bool& endsProgram()
{
    static bool ends = false;
    return ends;
}

yb::Scene* refuse(const std::string& message)
{
    yb::log("replay: %s", message.c_str());
    lastOutcome() = { ReplayScene::Status::Refused, message, 0 };
    return nullptr;
}

const char* wordOf(ReplayFile::Event::Kind kind)
{
    switch (kind) {
    case ReplayFile::Event::Kind::Shot:
        return "shot";
    case ReplayFile::Event::Kind::Speed:
        return "speed change";
    case ReplayFile::Event::Kind::Recall:
        return "recall";
    case ReplayFile::Event::Kind::Revive:
        return "revival";
    case ReplayFile::Event::Kind::Golden:
        return "bonus offer";
    case ReplayFile::Event::Kind::Turn:
        return "turn";
    case ReplayFile::Event::Kind::Lost:
        return "loss";
    case ReplayFile::Event::Kind::Resume:
        return "resume";
    }
    return "";
}

bool isReported(ReplayFile::Event::Kind kind)
{
    return kind == ReplayFile::Event::Kind::Turn || kind == ReplayFile::Event::Kind::Lost;
}

yb::BitmapLabel* addCaption(yb::Node& parent, const std::string& text, yb::Vec2 at, float scale)
{
    yb::BitmapLabel* label = yb::BitmapLabel::create(text, GameScene::hudFont, yb::TextHAlignment::Center);
    label->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    label->setColor(yb::Color3B::white());
    label->setScale(scale);
    label->setPosition(at);
    parent.addChild(label, 1);
    return label;
}

} // namespace

yb::Scene* ReplayScene::createScene(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return refuse("cannot read " + file.string() + ": " + error.message());
    }
    if (size > largestRecording) {
        return refuse(file.string() + " is too large for a recorded game");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ReplayFile::Parsed parsed = ReplayFile::parse(text.str());
    if (!parsed.recording) {
        return refuse(file.string() + ": " + parsed.error);
    }
    yb::log("replay: %s, %zu events", file.c_str(), parsed.recording->events.size());
    return createScene(std::move(*parsed.recording));
}

yb::Scene* ReplayScene::createScene(ReplayFile::Recording recording)
{
    leave();
    if (yb::Engine::running() == nullptr) {
        return refuse("no engine runs to play it in");
    }
    active() = std::make_shared<ReplayScene>(std::move(recording));
    // Every game scene of the replay gets it, the ones its resumes make too.
    PlayObserver::current() = active();
    // Between steps, where the recorded game's input came: what an event
    // starts begins with the step, as it did there.
    yb::Director::instance().setBeforeStep([replay = std::weak_ptr<ReplayScene>(active())]() {
        if (const std::shared_ptr<ReplayScene> self = replay.lock()) {
            self->beforeStep();
        }
    });
    lastOutcome() = {};
    yb::Scene* scene = GameScene::createScene();
    if (scene == nullptr) {
        leave();
        return refuse("no game scene to play it in");
    }
    return scene;
}

ReplayScene::ReplayScene(ReplayFile::Recording recording)
    : m_recording(std::move(recording))
{
    const bool sound = yb::SettingsStore::current().getBool(keys::isSound, true);
    // How the player has the board shown holds in a replay too; it changes nothing in play.
    const bool wholeBoard = yb::SettingsStore::current().getBool(keys::wholeBoardOnTall, false);
    if (yb::Engine* engine = yb::Engine::running()) {
        m_playersStore = engine->exchangeSettings(yb::SettingsStore::openInMemory());
    }
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setBool(keys::isSound, sound);
    store.setBool(keys::wholeBoardOnTall, wholeBoard);
    store.setInt(keys::coinNum, m_recording.coins);
    store.setInt(keys::topPoint, m_recording.best);
    store.setInt(keys::selectedSkin, m_recording.skin);
    store.flush();
    m_recorder = PlayObserver::current();
    RandomSource::seek(m_recording.start);
}

ReplayScene::~ReplayScene() = default;

ReplayScene::Outcome ReplayScene::outcome()
{
    return lastOutcome();
}

void ReplayScene::setEndsProgram(bool ends)
{
    endsProgram() = ends;
}

void ReplayScene::leave()
{
    const std::shared_ptr<ReplayScene> replay = std::exchange(active(), nullptr);
    if (!replay || !replay->m_playersStore) {
        return;
    }
    yb::Director::instance().setBeforeStep({});
    // The replay's own store goes; the player's comes back as it was.
    if (yb::Engine* engine = yb::Engine::running()) {
        static_cast<void>(engine->exchangeSettings(std::move(replay->m_playersStore)));
    }
    PlayObserver::current() = replay->m_recorder;
    if (replay->m_outcome.status == Status::Playing) {
        replay->m_outcome.status = Status::Diverged;
        replay->m_outcome.message = "left before its end";
        lastOutcome() = replay->m_outcome;
    }
}

void ReplayScene::gameEntered(GameScene& game, bool newGame, int resumedAngle)
{
    if (m_outcome.status != Status::Playing) {
        return;
    }
    const bool first = m_next == 0;
    if (newGame != first) {
        finish(Status::Diverged, turnName() + ": the game " + (newGame ? "started anew" : "went on from the store")
                + " where the recording " + (first ? "starts" : "goes on"));
        return;
    }
    if (!first && resumedAngle != m_recording.events[m_next - 1].value) {
        finish(Status::Diverged, turnName() + ": the game went on with another volley than the recording");
        return;
    }
    addCaption(game, "REPLAY", yb::Vec2(150, game.getContentSize().height - 100), 0.6f);
}

void ReplayScene::beforeStep()
{
    yb::Scene* scene = yb::Director::instance().getRunningScene();
    auto* game = scene ? dynamic_cast<GameScene*>(scene->getChildByName("GameScene")) : nullptr;
    if (game != nullptr && m_outcome.status == Status::Playing) {
        applyDue(*game, game->getSteps());
    }
}

const ReplayFile::Event* ReplayScene::next() const
{
    return m_next < m_recording.events.size() ? &m_recording.events[m_next] : nullptr;
}

std::string ReplayScene::turnName() const
{
    return "turn " + std::to_string(m_outcome.turns + 1);
}

void ReplayScene::applyDue(GameScene& game, std::uint64_t step)
{
    while (const Event* event = next()) {
        if (event->kind == Event::Kind::Resume) {
            return;
        }
        if (isReported(event->kind)) {
            // The game must report it before the recording's next event is due.
            for (std::size_t i = m_next + 1; i < m_recording.events.size(); ++i) {
                const Event& later = m_recording.events[i];
                if (later.kind == Event::Kind::Resume) {
                    break;
                }
                if (!isReported(later.kind) && later.step < step) {
                    finish(Status::Diverged,
                        turnName() + ": the recording's " + wordOf(event->kind) + " did not come by step "
                            + std::to_string(later.step));
                    return;
                }
                if (!isReported(later.kind)) {
                    break;
                }
            }
            return;
        }
        if (event->step > step) {
            return;
        }
        if (event->step < step) {
            finish(Status::Diverged, turnName() + ": the game had gone past step " + std::to_string(event->step));
            return;
        }
        const Event due = *event;
        ++m_next;
        apply(game, due);
        if (m_outcome.status != Status::Playing) {
            return;
        }
    }
    finish(Status::Same, "the same game to the end of the recording: " + std::to_string(m_outcome.turns)
            + " turns checked, stage " + std::to_string(game.getStage()));
}

void ReplayScene::apply(GameScene& game, const Event& event)
{
    const std::string at = " at step " + std::to_string(event.step);
    switch (event.kind) {
    case Event::Kind::Shot:
        if (!game.fireVolley(event.value)) {
            finish(Status::Diverged,
                turnName() + ": the shot" + at + " is not possible: "
                    + (game.isPlaying() ? "balls are still flying" : "the game is lost"));
        }
        break;
    case Event::Kind::Speed:
        if (game.isReady()) {
            finish(Status::Diverged, turnName() + ": the speed change" + at + " comes while no volley flies");
        } else {
            game.getVolleyControls()->setSpeed(event.value);
        }
        break;
    case Event::Kind::Recall:
        if (!game.recallBalls()) {
            finish(Status::Diverged, turnName() + ": the recall" + at + " is not possible: no ball may be recalled");
        }
        break;
    case Event::Kind::Revive:
        if (game.isPlaying()) {
            finish(Status::Diverged, turnName() + ": the revival" + at + " comes while the game is not lost");
        } else {
            game.ContinueGame();
        }
        break;
    case Event::Kind::Golden:
        game.setGoldenBrick(event.value, event.count);
        break;
    case Event::Kind::Turn:
    case Event::Kind::Lost:
    case Event::Kind::Resume:
        break;
    }
}

void ReplayScene::turnStored(const StoredTurn& turn)
{
    if (m_outcome.status != Status::Playing) {
        return;
    }
    const ReplayFile::TurnCheck played = ReplayFile::checkOf(turn);
    const Event* expected = next();
    if (expected == nullptr || expected->kind != Event::Kind::Turn) {
        finish(Status::Diverged,
            turnName() + ": the game stored a turn (" + ReplayFile::describe(played) + ") where the recording has "
                + (expected ? std::string("a ") + wordOf(expected->kind) : std::string("its end")));
        return;
    }
    if (!(expected->turn == played)) {
        finish(Status::Diverged,
            turnName() + ": the recording has " + ReplayFile::describe(expected->turn) + "; the replay "
                + ReplayFile::describe(played));
        return;
    }
    ++m_outcome.turns;
    ++m_next;
    reported();
}

void ReplayScene::gameLost(std::uint64_t step)
{
    if (m_outcome.status != Status::Playing) {
        return;
    }
    const Event* expected = next();
    if (expected == nullptr || expected->kind != Event::Kind::Lost || expected->step != step) {
        const std::string recorded = expected == nullptr ? std::string("its end")
            : expected->kind == Event::Kind::Lost     ? "the loss at step " + std::to_string(expected->step)
                                                      : std::string("a ") + wordOf(expected->kind);
        finish(Status::Diverged,
            turnName() + ": the game was lost at step " + std::to_string(step) + ", where the recording has " + recorded);
        return;
    }
    ++m_next;
    reported();
}

void ReplayScene::reported()
{
    const Event* event = next();
    if (event == nullptr) {
        finish(Status::Same, "the same game to the end of the recording: " + std::to_string(m_outcome.turns)
                + " turns checked");
        return;
    }
    if (event->kind != Event::Kind::Resume) {
        return;
    }
    // Between frames, as the original game scene was made: from a touch on
    // the menu. Meanwhile the old scene waits at the resume.
    yb::Director::instance().getScheduler().performInMainThread([self = active()]() {
        if (self && self == active() && self->m_outcome.status == Status::Playing) {
            self->resume();
        }
    });
}

void ReplayScene::resume()
{
    const Event event = m_recording.events[m_next];
    ++m_next;
    // What the store held when the recorded game went on: the volley it
    // fires again and the ball skin then selected.
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setInt(keys::gameAngle, event.value);
    store.setInt(keys::selectedSkin, event.count);
    store.flush();
    yb::Scene* scene = GameScene::createScene();
    if (scene == nullptr) {
        finish(Status::Diverged, turnName() + ": no game scene to go on in");
        return;
    }
    yb::Director::instance().replaceScene(scene);
}

void ReplayScene::finish(Status status, const std::string& message)
{
    m_outcome.status = status;
    m_outcome.message = message;
    lastOutcome() = m_outcome;
    yb::log("replay: %s", message.c_str());
    showEnd();
    if (endsProgram()) {
        yb::Director::instance().end();
    }
}

void ReplayScene::showEnd()
{
    yb::Scene* scene = yb::Director::instance().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    const yb::Size visible = yb::Director::instance().getVisibleSize();
    yb::ColorLayer* band = yb::ColorLayer::create(yb::Color4B(0, 0, 0, 170), visible.width, 360);
    band->setPosition(0, visible.height / 2 - 180);
    scene->addChild(band, endZ);
    const bool same = m_outcome.status == Status::Same;
    addCaption(*band, same ? "REPLAY OVER" : "REPLAY STOPPED", yb::Vec2(visible.width / 2, 260), 1.0f);
    addCaption(*band,
        same ? "THE SAME GAME, " + std::to_string(m_outcome.turns) + " TURNS" : "AT TURN " + std::to_string(m_outcome.turns + 1) + ", SEE THE LOG",
        yb::Vec2(visible.width / 2, 150), 0.6f);
    if (endsProgram()) {
        return;
    }
    addCaption(*band, "TAP TO GO BACK", yb::Vec2(visible.width / 2, 60), 0.5f);
    yb::EventDispatcher& dispatcher = yb::Director::instance().getEventDispatcher();
    const auto backToMenu = []() {
        leave();
        yb::Director::instance().replaceScene(MainScene::createScene());
    };
    yb::TouchListener* touches = yb::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onBegan = [](yb::Touch&, yb::Event&) { return true; };
    touches->onEnded = [backToMenu](yb::Touch&, yb::Event&) { backToMenu(); };
    dispatcher.addListenerWithSceneGraphPriority(touches, band);
    yb::KeyListener* keys = yb::KeyListener::create();
    keys->onPressed = [backToMenu](yb::KeyCode key, yb::Event&) {
        if (key == yb::KeyCode::Back || key == yb::KeyCode::Enter || key == yb::KeyCode::Space) {
            backToMenu();
        }
    };
    dispatcher.addListenerWithSceneGraphPriority(keys, band);
}
