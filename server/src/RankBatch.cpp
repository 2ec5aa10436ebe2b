#include "RankBatch.h"

#include "RankKeys.h"

#include <algorithm>
#include <set>

namespace rankd {

RankBatch::RankBatch(std::map<std::string, StoredPlace> places)
    : m_places(std::move(places))
{
}

bool RankBatch::count(const ScoreReport& report)
{
    const auto found = m_places.find(report.playerId);
    if (found == m_places.end()) {
        return false;
    }
    StoredPlace& place = found->second;
    ++place.addedGames;
    ++m_counted;
    if (place.best && *place.best >= report.score) {
        return true;
    }
    // Only where the player ends counts: a best raised twice in one batch
    // moves the player once, and their arrival is that of the last raise.
    Move& move = m_moves.try_emplace(report.playerId, Move { place.key, std::nullopt, 0 }).first->second;
    move.newScore = report.score;
    move.reachedAt = m_counted;
    place.best = report.score;
    place.scoredAt = report.atMicros;
    return true;
}

bool RankBatch::remove(const std::string& playerId)
{
    const auto found = m_places.find(playerId);
    if (found == m_places.end()) {
        return false;
    }
    StoredPlace& place = found->second;
    Move& move = m_moves.try_emplace(playerId, Move { place.key, std::nullopt, 0 }).first->second;
    move.newScore.reset();
    place.best.reset();
    place.scoredAt.reset();
    place.key.reset();
    return true;
}

std::vector<std::int64_t> RankBatch::touchedScores() const
{
    std::set<std::int64_t> scores;
    for (const auto& [id, move] : m_moves) {
        if (move.oldKey) {
            scores.insert(RankKeys::bucket(*move.oldKey, RankKeys::scoreLevel));
        }
        if (move.newScore) {
            scores.insert(RankKeys::scoreBucket(*move.newScore));
        }
    }
    return { scores.begin(), scores.end() };
}

bool RankBatch::settle(const std::map<std::int64_t, ScoreRow>& scores)
{
    for (const std::int64_t bucket : touchedScores()) {
        const auto found = scores.find(bucket);
        m_scoresBefore[bucket] = found == scores.end() ? ScoreRow {} : found->second;
    }
    m_scores = m_scoresBefore;
    std::vector<std::pair<std::size_t, std::string>> arrivals;
    for (const auto& [id, move] : m_moves) {
        if (move.oldKey) {
            depart(*move.oldKey);
        }
        if (move.newScore) {
            arrivals.emplace_back(move.reachedAt, id);
        }
    }
    // Between equal scores, whoever reached theirs earlier in the batch arrives first.
    std::sort(arrivals.begin(), arrivals.end());
    for (const auto& [position, id] : arrivals) {
        const std::optional<std::int64_t> key = arrive(*m_moves.at(id).newScore);
        if (!key) {
            return false;
        }
        m_places.at(id).key = key;
    }
    return true;
}

void RankBatch::depart(std::int64_t key)
{
    ScoreRow& row = m_scores[RankKeys::bucket(key, RankKeys::scoreLevel)];
    for (int level = RankKeys::firstKeptLevel; level < RankKeys::scoreLevel; ++level) {
        if (RankKeys::keepsTieLevel(level, row.arrivals)) {
            add(level, RankKeys::bucket(key, level), -1);
        }
    }
    --row.players;
    for (int level = RankKeys::scoreLevel + 1; level < RankKeys::levels; ++level) {
        add(level, RankKeys::bucket(key, level), -1);
    }
}

std::optional<std::int64_t> RankBatch::arrive(std::int64_t score)
{
    ScoreRow& row = m_scores[RankKeys::scoreBucket(score)];
    if (row.arrivals >= RankKeys::maxArrival) {
        return std::nullopt;
    }
    ++row.arrivals;
    for (int level = RankKeys::firstKeptLevel; level < RankKeys::scoreLevel; ++level) {
        if (row.arrivals == std::int64_t { 1 } << (RankKeys::bitsPerLevel * level)) {
            // The score begins to keep this level: everyone there so far is in its first bucket.
            add(level, RankKeys::bucket(RankKeys::key(score, 0), level), row.players);
        }
    }
    const std::int64_t key = RankKeys::key(score, row.arrivals);
    for (int level = RankKeys::firstKeptLevel; level < RankKeys::scoreLevel; ++level) {
        if (RankKeys::keepsTieLevel(level, row.arrivals)) {
            add(level, RankKeys::bucket(key, level), 1);
        }
    }
    ++row.players;
    for (int level = RankKeys::scoreLevel + 1; level < RankKeys::levels; ++level) {
        add(level, RankKeys::bucket(key, level), 1);
    }
    return key;
}

void RankBatch::add(int level, std::int64_t bucket, std::int64_t players)
{
    m_changes[{ level, bucket }] += players;
}

std::vector<CountChange> RankBatch::counts() const
{
    std::map<std::pair<int, std::int64_t>, CountChange> changes;
    for (const auto& [row, players] : m_changes) {
        if (players != 0) {
            changes[row] = CountChange { row.first, row.second, players, 0 };
        }
    }
    for (const auto& [bucket, row] : m_scores) {
        const ScoreRow& before = m_scoresBefore.at(bucket);
        if (row.players != before.players || row.arrivals != before.arrivals) {
            changes[{ RankKeys::scoreLevel, bucket }]
                = CountChange { RankKeys::scoreLevel, bucket, row.players - before.players, row.arrivals };
        }
    }
    std::vector<CountChange> ordered;
    ordered.reserve(changes.size());
    for (const auto& [row, change] : changes) {
        ordered.push_back(change);
    }
    return ordered;
}

} // namespace rankd
