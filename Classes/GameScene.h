#pragma once

#include "SettledGame.h"
#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "scene/Layer.h"
#include "text/TextAlignment.h"
#include "ui/FocusScope.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace yb {
class Action;
class BitmapLabel;
class ColorLayer;
class CustomListener;
class Event;
class Menu;
class MenuItemImage;
class PhysicsContact;
class PhysicsWorld;
class Scene;
class Sprite;
struct Touch;
enum class KeyCode;
} // namespace yb

class Brick;
class Item;
class PlayObserver;
class VolleyControls;

/// The layer a game is played on: the board of brick rows, the floor line
/// the volleys start from, the walls, and the head-up display (stage, best
/// score, coins, ball count, pause button). Its node name is "GameScene",
/// by which dialogs find it in the running scene.
///
/// Board geometry (board coordinates; the board is 1242 wide and centred):
/// column c has its centre at x = 94.5 + 175.5 c, a new row is made at
/// y = H − 308.5 and comes down 175.5 per turn, the floor line is at 414.
class GameScene : public yb::Layer, public yb::FocusScope {
public:
    /// Tag ranges of the nodes that take part in contacts.
    static constexpr int wallTag = -1;
    static constexpr int firstBrickTag = 10000;
    static constexpr int lastBrickTag = 19999;
    static constexpr int firstItemTag = 20000;
    static constexpr int columns = 7;
    /// The aim's angles, in whole degrees.
    static constexpr int lowestShootAngle = 15;
    static constexpr int highestShootAngle = 165;
    static constexpr float playfieldWidth = 1242;
    /// The bitmap font of the HUD and the counts.
    static constexpr const char* hudFont = "fonts/zibbo_zh.fnt";

    /// A new game scene: a scene with a physics world (speed 2, gravity
    /// (0, −98)), the wall outline and a game layer. Owned by the frame's
    /// pool; hand it to the scene driver. Null only if the engine fails.
    [[nodiscard]] static yb::Scene* createScene();
    /// The game layer alone, owned by the frame's pool; null if its creation step fails.
    [[nodiscard]] static GameScene* create();

    /// The scene's physics world (non-owning; it lives as long as the scene).
    void setPhyWorld(yb::PhysicsWorld* world) { m_physicsWorld = world; }
    /// Builds the HUD, the waiting ball and the first row or the stored board.
    void StartGame();
    /// The ball waiting at the launch point, the aim arrow and the ball-count label.
    void InitBall();

    // Aiming ----------------------------------------------------------------
    /// Touch callbacks of the layer: began always claims the touch.
    bool onTouchBegan(yb::Touch& touch, yb::Event& event);
    void onTouchMoved(yb::Touch& touch, yb::Event& event);
    void onTouchEnded(yb::Touch& touch, yb::Event& event);
    /// Turns (or shows, or hides) the arrow from the aim origin and touch.
    void getAngle();
    /// The angle of the drag from `b` to `a`, in degrees (90 straight up,
    /// smaller to the left).
    [[nodiscard]] static double GetDegree(yb::Vec2 a, yb::Vec2 b);

    // The volley -----------------------------------------------------------
    /// Stores the angle and starts launching the balls from the launch point.
    void StartShoot();
    /// Launches the next ball; schedules itself until the volley is complete.
    void SetAndShootBall();
    /// Every ball in flight goes straight back to the floor, where the first
    /// ball landed (or to the launch point), taking no more hits; the turn
    /// then ends as if they had landed. Nothing while balls are still being
    /// launched. False when there was nothing to recall.
    bool recallBalls();
    /// Fires a volley at `angle` degrees as the release of an aim does;
    /// false (and nothing) while aiming is not allowed.
    bool fireVolley(int angle);
    /// Steps of game time this scene has begun (see PlayObserver).
    [[nodiscard]] std::uint64_t getSteps() const { return m_steps; }
    /// Non-owning; the fast-forward and recall buttons, a child of this layer.
    [[nodiscard]] VolleyControls* getVolleyControls() const { return m_volleyControls; }

    // Contacts -------------------------------------------------------------
    /// Every contact of the volley: bricks, pickups, walls and the floor, and
    /// the end of the turn. Always true.
    bool onContactBegin(yb::PhysicsContact& contact);

    // Turn cycle -----------------------------------------------------------
    /// The loss-line test after a descent; saves the board or ends the game.
    void CheckGameOver();
    /// Ends the game: the revive offer or the game-over dialog. `sender` is unused.
    void GameOver(yb::Node* sender);
    void ShowOverLayer();
    void ShowEndLayer();
    /// Opens the coin bonus offer when a golden brick was broken.
    void OpenBonusLayer();
    void ShowBonusLayer();
    /// The revival: clears the three lowest rows and lets the player aim.
    void ContinueGame();
    /// A new game from scratch, keeping the best score.
    void ResetGame();
    /// The pause toggle.
    void PauseGame();
    /// The keys' and the gamepad's back and pause press the pause button.
    [[nodiscard]] bool isFocusModal() const override { return false; }
    [[nodiscard]] yb::Node* focusBackWidget() const override;

    // Saved board ----------------------------------------------------------
    /// Stores the game between volleys (see SettledGame) with the coins its
    /// turns took; only while playing. A volley in flight that a restart would
    /// fire again is stored with it as its angle.
    void SaveBricksToDB();
    /// Rebuilds the stored board.
    void GetBricksFromDB();
    /// The board text of the board's bricks and pickups where they are now.
    [[nodiscard]] std::string boardText() const;

    // New-game guide -------------------------------------------------------
    void guide();
    /// A cubic Bezier move from the current position to `end`, bulging by
    /// `rise` plus cos(`tilt` degrees) times each control point's x; eased
    /// sine in-out. Owned by the frame's pool.
    [[nodiscard]] static yb::Action* getEaseSineInOut(
        float duration, yb::Vec2 start, yb::Vec2 end, float rise, float tilt);

    /// Generates the next row at the top of the board, then descends.
    void SetBricks();
    /// Moves the board down one row and updates the stage and best labels.
    void DownBricksLayer();

    void setHasGoldenBrick(int value) { m_hasGoldenBrick = value; }
    [[nodiscard]] int getHasGoldenBrick() const { return m_hasGoldenBrick; }
    void setcountGoldenBrick(int value) { m_countGoldenBrick = value; }
    /// The coin bonus offer's resets of the golden-brick flag and count:
    /// they change the rows to come, so a recording keeps them.
    void clearGoldenBrickFlag();
    void clearGoldenBrickCount();
    /// Sets both as a recording says.
    void setGoldenBrick(int flag, int count);
    [[nodiscard]] int getcountGoldenBrick() const { return m_countGoldenBrick; }
    void addcountGoldenBrick() { ++m_countGoldenBrick; }
    void minuscountGoldenBrick() { --m_countGoldenBrick; }

    /// One more ball joins the volley at the end of the turn.
    void AddBall() { ++m_newBalls; }
    /// Pays one coin (or `n`), shown at once. A volley's coins are stored
    /// with the board its turn ends in (a restart that fires it again pays
    /// them then); outside a volley, at once through MainScene.
    void AddCoin() { AddCoin(1); }
    void AddCoin(int n);
    /// One hit on every brick of the board whose y (Break_H) or x (Break_V)
    /// is exactly the given one.
    void Break_H(float y);
    void Break_V(float x);

    /// Starts the coin label counting one unit a frame towards `target`.
    void updateCoinLabel(int target);
    /// Coins taken and shown but not stored yet.
    [[nodiscard]] int getUnstoredCoins() const { return m_settledCoins + m_volleyCoins; }

    /// Writes the reset group: the stored game is cleared ("BrickData",
    /// "connect", "now_ball_count", "first_position_x", "now_stage"), the
    /// best score too when given, "isOver" last, then one flush, with `coins`
    /// added to the balance in it.
    static void clearStoredGame(std::optional<int> topPoint = std::nullopt, int coins = 0);
    /// Flushes the writes made so far with `coins` added to the balance, in one commit.
    static void commitWithCoins(int coins);
    /// The decimal text of `value`.
    [[nodiscard]] static std::string IntToString(int value);
    /// The decimal text with "," between groups of three digits: 1234567 → "1,234,567".
    [[nodiscard]] static std::string thousandsText(int value);

    // State, for the dialogs and the tests ---------------------------------
    [[nodiscard]] int getStage() const { return m_stage; }
    [[nodiscard]] int getBallCount() const { return m_ballCount; }
    [[nodiscard]] int getNewBalls() const { return m_newBalls; }
    [[nodiscard]] int getTopPoint() const { return m_topPoint; }
    [[nodiscard]] int getCoinNumber() const { return m_coinNumber; }
    [[nodiscard]] int getBrickSerial() const { return m_brickSerial; }
    [[nodiscard]] int getItemSerial() const { return m_itemSerial; }
    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isAiming() const { return m_aiming; }
    [[nodiscard]] int getShootAngle() const { return m_shootAngle; }
    [[nodiscard]] int getShotBalls() const { return m_shotBalls; }
    [[nodiscard]] int getReturnedBalls() const { return m_returnedBalls; }
    [[nodiscard]] int getSideBounceCount() const { return m_sideBounceCount; }
    /// Non-owning; the game-over dialog while shown, else null.
    [[nodiscard]] yb::Node* getOverDialog() const { return m_overDialog; }
    /// Non-owning; the guide while shown, else null.
    [[nodiscard]] yb::Sprite* getGuide() const { return m_guide; }
    [[nodiscard]] yb::Sprite* getArrow() const { return m_arrow; }
    [[nodiscard]] yb::Vec2 getLaunchPoint() const { return m_launchPoint; }
    [[nodiscard]] const std::string& getBallImage() const { return m_ballImage; }
    /// Non-owning; children of this layer, null before StartGame().
    [[nodiscard]] yb::Node* getBoard() const { return m_board; }
    [[nodiscard]] yb::BitmapLabel* getStageLabel() const { return m_stageLabel; }
    [[nodiscard]] yb::BitmapLabel* getBestLabel() const { return m_bestLabel; }
    [[nodiscard]] yb::BitmapLabel* getBestCaption() const { return m_bestCaption; }
    [[nodiscard]] yb::BitmapLabel* getCoinLabel() const { return m_coinLabel; }
    [[nodiscard]] yb::BitmapLabel* getBallCountLabel() const { return m_ballCountLabel; }
    [[nodiscard]] yb::Menu* getPauseMenu() const { return m_pauseMenu; }

    void onEnter() override;
    void onExit() override;
    /// Advances the coin label's count.
    void update(float dt) override;

protected:
    friend class yb::Node;
    GameScene() = default;
    ~GameScene() override;
    bool init() override;

private:
    // Creation step.
    /// Reads the stored game, clearing it first when the last game was lost.
    void readStoredGame();
    /// The stored int under `key` held to lowest … highest (a value held is
    /// logged); `fallback` when missing, and `fallback` stored is taken as it is.
    [[nodiscard]] static int storedInRange(const char* key, int fallback, int lowest, int highest);
    void addBoardAndBackground();
    void addPauseMenu();
    /// Fires the volley that was in flight when the program last stopped, at
    /// `angle` (0: none was).
    void resumeInterruptedVolley(int angle);
    /// The stored launch x held to the floor between the walls.
    [[nodiscard]] float launchXOnTheFloor(float ballWidth) const;

    // HUD, built by StartGame.
    void addBoardBackdrop();
    void slideInPauseButton();
    void addStageLabel();
    void addBestLabels();
    void addCoinDisplay();
    /// A bitmap-font label of the HUD's blue-grey, at `position` on the layer at z 2.
    yb::BitmapLabel* addHudLabel(
        const std::string& text, yb::Vec2 anchor, yb::TextHAlignment alignment, yb::Vec2 position);

    [[nodiscard]] static std::string ballCountText(int balls);
    /// The decimal number at the start of `text`, or 0.
    [[nodiscard]] static int parseInt(const std::string& text);
    /// The y of the floor line the balls rest on and start from.
    [[nodiscard]] float floorLine() const;
    /// The distance between the centres of neighbouring cells.
    [[nodiscard]] float cellPitch() const { return m_brickGap + m_brickSize; }

    // The row generator.
    /// The centre of column `column` of a new row, in board coordinates.
    [[nodiscard]] yb::Vec2 newCellCentre(int column) const;
    /// An ordinary cell: a brick, or blank by the draw.
    void fillBrickCell(yb::Vec2 centre);
    /// The pickup added to the board (non-owning), or null when its picture is missing.
    Item* addPickup(const char* picture, int type, yb::Vec2 centre);
    /// The brick added to the board (non-owning), or null when its picture is missing.
    Brick* addBrick(const char* picture, int type, int count, yb::Vec2 centre);
    /// Runs the descent's move on a board child.
    void descend(yb::Node& child);
    /// One hit on every brick of the board for which `onLine` holds.
    void hitBricks(const std::function<bool(const yb::Node&)>& onLine);

    /// `sprite`, or an empty sprite in place of a missing picture. Owned by the frame's pool.
    [[nodiscard]] static yb::Sprite* spriteOrEmpty(yb::Sprite* sprite);
    /// Touch, contact and key listeners, following this layer.
    void addPlayListeners();

    // Aiming, shared by the touches and the keys.
    [[nodiscard]] bool canAimAt(yb::Vec2 point) const;
    void beginAim(yb::Vec2 point);
    void moveAim(yb::Vec2 point);
    void releaseAim(yb::Vec2 point);
    /// The aim is over: the volley leaves at `angle`.
    void launchVolley(int angle);
    void removeGuide();
    void onKeyPressed(yb::KeyCode key);
    /// Turns the keyboard's aim by `degrees` from the launch point.
    void turnKeyboardAim(int degrees);
    /// Goes on turning while a side arrow key is held.
    void turnHeldKey(float dt);

    // The volley.
    /// Stores the angle of the volley that starts now, with the board it starts from.
    void storeVolleyStart();
    /// A ball of the volley at the shoot position, with its body; owned by the frame's pool.
    [[nodiscard]] yb::Sprite* createBall(int tag);
    /// Sets the ball's velocity to the ball speed at `degrees` (90 straight
    /// up, −90 straight down).
    void setBallDirection(yb::Sprite& ball, int degrees) const;

    // Contacts.
    void ballHitsBrick(yb::Node& brick);
    /// A golden brick's coin, thrown from `from` (layer coordinates) to the floor.
    void throwCoin(yb::Vec2 from);
    void ballTakesPickup(yb::Node& ball, yb::Node& item);
    void dropExtraBall(yb::Vec2 from);
    void showCoinGain(yb::Vec2 at);
    /// A flash of `picture` at `at` on `parent`, gone after 0.1 s.
    static void flashLaser(const char* picture, yb::Vec2 at, yb::Node& parent);
    void ballHitsWall(yb::Node& ball);
    /// Counts crossings between the side walls; drops a random bounce after the eighth.
    void preventStall(yb::Vec2 at, float ballWidth);
    void landBall(yb::Node& ball, yb::Vec2 launchPoint);
    /// The first ball down: its tag and where the next volley starts.
    void placeLandedBall(int tag, yb::Vec2 launchPoint);
    /// The balls a recall brought down count as landed.
    void landRecalledBalls(const std::vector<yb::RefPtr<yb::Sprite>>& balls);
    /// Ends the turn once every ball of the volley is down.
    void endTurnIfAllDown();
    /// Touches and keys play (not so while a recording plays).
    [[nodiscard]] bool takesPlayerInput() const;
    /// The player sees the offers and the game-over dialog.
    [[nodiscard]] bool opensDialogs() const { return takesPlayerInput(); }
    /// Goes on from the store's random position of the stored game.
    void resumeRandomDraws() const;
    void addVolleyControls();
    /// A ball in flight for a long time is turned towards the floor at random
    /// whenever it rises, and one close to level for a long time is turned so
    /// too; one that comes no lower so is turned upwards once.
    void watchForStalledBalls(float dt);
    /// A stalled ball's turn: 30 … 150 degrees off level, at random.
    [[nodiscard]] static int stallTurn();
    void endTurn();
    void removeUsedItems();
    void showNewBalls();
    /// Each effect flies to the launch point with the recovery sound and goes.
    void recallEffects(std::vector<yb::RefPtr<yb::Sprite>>& effects);
    [[nodiscard]] yb::Vec2 boardToLayer(yb::Vec2 onBoard) const;
    /// `x` moved, if need be, so that something `width` wide centred there is wholly on the screen.
    [[nodiscard]] float onScreenX(float x, float width) const;

    // Turn cycle.
    /// Adds a dialog (retained by this layer) over the game at (0, 0).
    void addDialog(yb::Node* dialog);
    /// A dialog lies over the game.
    [[nodiscard]] bool hasDialog() const;
    [[nodiscard]] bool showsBonusOffer() const;
    void clearLowestRows();
    /// Puts the bodies of this layer's children to rest, or wakes them.
    void restBodies(bool resting);

    // Saved board.
    void restoreRecord(int kind, int count, yb::Vec2 position);
    [[nodiscard]] SettledGame::Numbers settledNumbers() const;
    /// The board on screen becomes the game between volleys.
    void settleBoard();
    /// Writes the game between volleys, `angle` as the volley in flight (0
    /// for none) and the coins taken for it, in one flush.
    void storeSettledGame(int angle);
    /// The angle a restart would fire again: that of a volley in flight that is stored with its board.
    [[nodiscard]] int resumableAngle() const;
    /// Stores at once the coins of a volley that no restart fires again.
    void storeLooseCoins();
    /// The coins not stored yet, which are then no longer counted as such.
    int takeUnstoredCoins();

    // Fields, in the order the game's other parts rely on.
    yb::Size m_visibleSize;
    struct FlyingBall {
        yb::RefPtr<yb::Sprite> sprite;
        /// Seconds of game time since it left.
        float seconds = 0;
        /// Seconds of game time it has flown close to level.
        float shallowFor = 0;
        /// The flight's seconds when it was last turned.
        float turnedAt = 0;
        /// The lowest it has come since its long flight began, and the
        /// flight's seconds then.
        float lowestY = std::numeric_limits<float>::max();
        float lowestAt = 0;
        /// Until these seconds of its flight it is left to rise.
        float risesUntil = 0;
    };
    std::vector<FlyingBall> m_ballsInFlight;
    std::vector<yb::RefPtr<yb::Sprite>> m_ballEffects;
    std::vector<yb::RefPtr<yb::Sprite>> m_coinEffects;
    std::vector<yb::RefPtr<yb::Node>> m_usedItems;
    bool m_playing = false;
    bool m_paused = false;
    bool m_ready = false;
    bool m_aiming = false;
    int m_ballCount = 0;
    int m_newBalls = 0;
    int m_returnedBalls = 0;
    int m_shotBalls = 0;
    int m_brickSerial = 0;
    int m_itemSerial = 0;
    int m_stage = 0;
    int m_sideBounceCount = 0;
    int m_landedBallTag = 0;
    int m_ballSpeed = 0;
    int m_ballKind = 0;
    int m_topPoint = 0;
    int m_firstPositionX = 0;
    int m_shootAngle = 0;
    int m_skinIndex = 0;
    int m_coinNumber = 0;
    std::string m_ballImage;
    yb::Vec2 m_lastWallHit;
    float m_bottomSpace = 0;
    float m_brickGap = 0;
    float m_brickSize = 0;
    int m_dopingCount = 0;
    int m_hasGoldenBrick = 0;
    int m_countGoldenBrick = 0;
    // Non-owning pointers to children of this layer (or of the arrow).
    yb::BitmapLabel* m_stageLabel = nullptr;
    yb::BitmapLabel* m_bestLabel = nullptr;
    yb::BitmapLabel* m_bestCaption = nullptr;
    yb::BitmapLabel* m_coinLabel = nullptr;
    yb::BitmapLabel* m_ballCountLabel = nullptr;
    yb::Vec2 m_aimOrigin;
    yb::Vec2 m_aimTouch;
    yb::Vec2 m_shootPosition;
    yb::Vec2 m_launchPoint;
    yb::Menu* m_pauseMenu = nullptr;
    yb::MenuItemImage* m_pauseButton = nullptr;
    int m_coinShown = 0;
    int m_coinTarget = 0;
    int m_coinStep = 0;
    /// Registered with the dispatcher while on stage.
    yb::RefPtr<yb::CustomListener> m_coinListener;
    yb::Layer* m_board = nullptr;
    yb::Node* m_overDialog = nullptr;
    yb::Sprite* m_shotMarker = nullptr;
    yb::Sprite* m_landedBall = nullptr;
    yb::Sprite* m_arrow = nullptr;
    yb::Sprite* m_helpLine = nullptr;
    yb::Sprite* m_coinIcon = nullptr;
    yb::ColorLayer* m_background = nullptr;
    yb::Sprite* m_guide = nullptr;
    VolleyControls* m_volleyControls = nullptr;
    /// Told about the play (a recording's maker or checker); may be null.
    std::shared_ptr<PlayObserver> m_observer;
    std::uint64_t m_steps = 0;
    /// The scene's; lives as long as the scene.
    yb::PhysicsWorld* m_physicsWorld = nullptr;
    // The keyboard's aim, in whole degrees, while the arrow keys aim.
    int m_keyboardAngle = 90;
    bool m_keyboardAiming = false;
    /// From the start of a volley until its turn has ended.
    bool m_volleyOpen = false;
    /// The volley in flight is stored as an angle with its board: a restart
    /// fires it again, so its coins wait for the board its turn ends in.
    /// Not so after the game was lost during it.
    bool m_volleyResumable = false;
    /// The game between volleys, and whether the store holds it.
    SettledGame m_settled;
    bool m_settledStored = false;
    /// Descents so far: a loss-line test belongs to the latest one only.
    int m_descents = 0;
    /// Coins taken by finished volleys whose board is not stored yet.
    int m_settledCoins = 0;
    /// Coins taken by the volley in flight.
    int m_volleyCoins = 0;
    /// −1 or 1 while the left or right arrow key is held, else 0.
    int m_keyTurn = 0;
    /// Degrees of a held key's turn not made yet.
    float m_keyTurnCredit = 0;
};
