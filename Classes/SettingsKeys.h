#pragma once

// The names under which the game keeps its state in the settings store, and
// the custom events screens send each other. Types and defaults are given
// with each key; every reader passes that default.

namespace keys {

/// int, 0: the coin balance; written only by MainScene's coin operations.
inline constexpr const char* coinNum = "coinNum";
/// int, 0: the best score, the highest stage reached; only ever raised.
inline constexpr const char* topPoint = "top_point";
/// int, 0: 1 when the last game was lost and not revived.
inline constexpr const char* isOver = "isOver";
/// text, empty: the saved board.
inline constexpr const char* brickData = "BrickData";
/// int, 0: the stage of the saved game; 0 starts a new game.
inline constexpr const char* nowStage = "now_stage";
/// int, 1: balls per volley of the saved game.
inline constexpr const char* nowBallCount = "now_ball_count";
/// int, 621: launch x of the saved game (642 after a reset).
inline constexpr const char* firstPositionX = "first_position_x";
/// int, 0: the angle of a volley in flight, fired again at the next start.
inline constexpr const char* gameAngle = "game_angle";
/// int, 0: 1 once the one revival of this game has been used.
inline constexpr const char* connect = "connect";
/// int, 1: the selected ball skin (1 … 21).
inline constexpr const char* selectedSkin = "selectedSkin";
/// bool, false: prefix of "isUnlocked_<n>", ball skin n is owned.
inline constexpr const char* isUnlockedPrefix = "isUnlocked_";
/// bool, true: sound effects on.
inline constexpr const char* isSound = "isSound";
/// int, 0: the player went to the store review.
inline constexpr const char* hasRated = "hasRated";
/// int, 0: seconds since the epoch of the last invitation reward.
inline constexpr const char* timeAppInvite = "timeAppInvite";
/// text, empty: the ranking server's session cookie.
inline constexpr const char* session = "Session";
/// bool, true: the fast-forward and recall buttons show during long volleys.
inline constexpr const char* fastForwardShown = "fastForwardShown";
inline constexpr bool defaultFastForwardShown = true;
/// text, empty: the file name of the stored game's recording, in the replays folder.
inline constexpr const char* replayFile = "replayFile";
/// text, empty: "SEED DRAWS", where the random draws stood when the stored game was stored.
inline constexpr const char* randomPosition = "randomPosition";
/// text, the device's language: reserved, only logged.
inline constexpr const char* language = "Language";
/// bool, false: the game scene shows the playfield's whole width on screens
/// narrower than the design, between bands above and below.
inline constexpr const char* wholeBoardOnTall = "wholeBoardOnTall";

inline constexpr int defaultBallCount = 1;
inline constexpr int defaultFirstPositionX = 621;
/// What a reset of the stored game writes under "first_position_x".
inline constexpr int resetFirstPositionX = 642;
inline constexpr int defaultSkin = 1;
/// Skins are numbered 1 … skinCount.
inline constexpr int skinCount = 21;

} // namespace keys

namespace events {

/// The coin balance was stored anew; no user data.
inline constexpr const char* coinChange = "CoinChange";
/// A social login started from the leaderboard succeeded; no user data.
inline constexpr const char* fbLoginSucc = "FBLoginSucc";
/// Hide the sister-game icon; no user data.
inline constexpr const char* onSisGameHide = "OnSisGameHide";
/// Show the sister-game icon; user data: the icon picture's address (zero-terminated text).
inline constexpr const char* onSisGameShow = "OnSisGameShow";
/// The sound switch was turned and "isSound" stored anew; no user data.
inline constexpr const char* soundChange = "SoundChange";

/// Custom-event listeners of the screens register with this fixed priority.
inline constexpr int listenerPriority = 1;

} // namespace events
