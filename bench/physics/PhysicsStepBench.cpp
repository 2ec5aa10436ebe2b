// One frame of the game's board (1/60 s at speed 2: two fixed steps) through
// our physics world — node sync, the Chipmunk step and contact dispatch to a
// listener — beside Chipmunk stepping the same shapes alone.
//
// The ball counts: the most balls a real volley has in flight at once (its
// balls leave 0.07 s apart and land on the floor line), as bench_drawn_game
// measures it over 1,000 turns of a seeded bot game, once with one revival a
// game and once revived whenever lost (up to stage 1,001); then 500 and the
// 2,000-ball stress case.

#include "support/BallBoard.h"

#include "events/EventDispatcher.h"
#include "physics/PhysicsContactListener.h"
#include "physics/PhysicsWorld.h"
#include "platform/Engine.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using yb::test::BallBoard;
using yb::test::ballStarts;
using yb::test::BoardLayout;

constexpr float frameTime = 1.0f / 60;
// Both boards pass this seed to ballStarts, so for the same count their balls begin at the same
// places with the same velocities.
constexpr std::uint32_t seed = 11;
// Frames run before timing, so that the first steps, with their allocations and empty contact
// caches, are not measured.
constexpr int warmUpFrames = 30;

void worldFrame(benchmark::State& state)
{
    yb::Engine engine({});
    yb::Director& director = engine.director();
    yb::Scene* scene = yb::Scene::create();
    yb::PhysicsWorld* world = yb::PhysicsWorld::attachTo(scene);
    world->setSpeed(BoardLayout::worldSpeed);
    world->setGravity({ 0, -98 });
    director.runWithScene(scene);
    std::int64_t contacts = 0;
    yb::PhysicsContactListener* listener = yb::PhysicsContactListener::create();
    listener->onContactBegin = [&contacts](yb::PhysicsContact&) {
        ++contacts;
        return true;
    };
    director.getEventDispatcher().addListenerWithSceneGraphPriority(listener, scene);
    const BallBoard board(*scene, ballStarts(static_cast<int>(state.range(0)), seed));
    for (int i = 0; i < warmUpFrames; ++i) {
        world->step(frameTime);
    }
    contacts = 0;
    for (auto _ : state) {
        world->step(frameTime);
    }
    state.counters["contacts/frame"]
        = benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}

/// The same walls, bricks and balls straight in a Chipmunk space.
class RawBoard {
public:
    explicit RawBoard(int ballCount)
        : m_space(cpSpaceNew())
    {
        // Solver iterations and spatial hash take the values of our world, so that the two
        // benchmarks differ in the layer around Chipmunk and not in its settings.
        cpSpaceSetIterations(m_space, yb::PhysicsWorld::solverIterations);
        cpSpaceUseSpatialHash(m_space, yb::PhysicsWorld::spatialHashCell, yb::PhysicsWorld::spatialHashBuckets);
        cpBody* ground = cpSpaceGetStaticBody(m_space);
        const cpShapeFilter all = cpShapeFilterNew(CP_NO_GROUP, CP_ALL_CATEGORIES, CP_ALL_CATEGORIES);
        const float halfW = BoardLayout::wallSize.width / 2;
        const float halfH = BoardLayout::wallSize.height / 2;
        const cpVect c = cpv(BoardLayout::wallCentre.x, BoardLayout::wallCentre.y);
        // Anticlockwise from the bottom left; the index (i + 1) % 4 closes the frame, joining
        // corner 3 to corner 0.
        const cpVect corners[4] = { cpvadd(c, cpv(-halfW, -halfH)), cpvadd(c, cpv(halfW, -halfH)),
            cpvadd(c, cpv(halfW, halfH)), cpvadd(c, cpv(-halfW, halfH)) };
        for (int i = 0; i < 4; ++i) {
            // Chipmunk takes a segment's radius, so half the border goes to each side of the line.
            addShape(cpSegmentShapeNew(ground, corners[i], corners[(i + 1) % 4], BoardLayout::wallBorder / 2), all);
        }
        for (int row = 0; row < BoardLayout::gridSide; ++row) {
            for (int column = 0; column < BoardLayout::gridSide; ++column) {
                const yb::Vec2 centre = BoardLayout::brickCentre(column, row);
                const cpBB box = cpBBNewForExtents(
                    cpv(centre.x, centre.y), BoardLayout::brickSize / 2, BoardLayout::brickSize / 2);
                // The static body sits at the origin without rotation, so the box can be given in
                // world coordinates.
                addShape(cpBoxShapeNew2(ground, box, 0), all);
            }
        }
        const cpFloat r = BoardLayout::ballRadius;
        // Mass is the disc's area, that is a density of 1: a radius of 10 would give about 314.
        const cpFloat mass = std::numbers::pi * r * r;
        // Category 8 with mask 1 | 2: two balls never meet, since 8 & 3 is 0. Walls and bricks
        // carry all categories and accept all, so balls still hit them.
        const cpShapeFilter ball = cpShapeFilterNew(CP_NO_GROUP, 8, 1 | 2);
        for (const auto& start : ballStarts(ballCount, seed)) {
            cpBody* body = cpSpaceAddBody(m_space, cpBodyNew(mass, cpMomentForCircle(mass, 0, r, cpvzero)));
            cpBodySetPosition(body, cpv(start.position.x, start.position.y));
            cpBodySetVelocity(body, cpv(start.velocity.x, start.velocity.y));
            m_bodies.push_back(body);
            addShape(cpCircleShapeNew(body, r, cpvzero), ball);
        }
    }
    // Chipmunk does not free shapes and bodies with the space, so each is removed and freed here,
    // shapes before the bodies they hang on. The static body belongs to the space and goes with
    // it.
    ~RawBoard()
    {
        for (cpShape* shape : m_shapes) {
            cpSpaceRemoveShape(m_space, shape);
            cpShapeFree(shape);
        }
        for (cpBody* body : m_bodies) {
            cpSpaceRemoveBody(m_space, body);
            cpBodyFree(body);
        }
        cpSpaceFree(m_space);
    }
    // A copy would free the same space, bodies and shapes a second time.
    RawBoard(const RawBoard&) = delete;
    RawBoard& operator=(const RawBoard&) = delete;

    void frame()
    {
        // Speed 2 × 1/60 s of frame time = two steps of 1/60 s.
        cpSpaceStep(m_space, yb::PhysicsWorld::defaultFixedStep);
        cpSpaceStep(m_space, yb::PhysicsWorld::defaultFixedStep);
    }

private:
    void addShape(cpShape* shape, cpShapeFilter filter)
    {
        // Chipmunk multiplies the elasticities of two touching shapes, so 1 × 1 keeps the full
        // bounce; no friction means that a hit does not set a ball spinning.
        cpShapeSetElasticity(shape, 1);
        cpShapeSetFriction(shape, 0);
        cpShapeSetFilter(shape, filter);
        m_shapes.push_back(cpSpaceAddShape(m_space, shape));
    }

    cpSpace* m_space;
    // The balls' bodies only; the walls and bricks use the space's static body.
    std::vector<cpBody*> m_bodies;
    std::vector<cpShape*> m_shapes;
};

void chipmunkFrame(benchmark::State& state)
{
    // Built and warmed up outside the timed loop, as in worldFrame.
    RawBoard board(static_cast<int>(state.range(0)));
    for (int i = 0; i < warmUpFrames; ++i) {
        board.frame();
    }
    for (auto _ : state) {
        board.frame();
    }
}

/// Most balls in flight in a real volley: bench_drawn_game --seed 1, 1,000 turns.
constexpr int realVolleyOneRevival = 22;
constexpr int realVolleyAlwaysRevived = 266;

void ballCounts(benchmark::internal::Benchmark* benchmark)
{
    for (const int balls : { realVolleyOneRevival, realVolleyAlwaysRevived, 500, 2000 }) {
        benchmark->Arg(balls);
    }
}

BENCHMARK(worldFrame)->Name("PhysicsWorld/frame")->Apply(ballCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(chipmunkFrame)->Name("ChipmunkAlone/frame")->Apply(ballCounts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("balls in flight, real volley",
        std::to_string(realVolleyOneRevival) + " (one revival a game), " + std::to_string(realVolleyAlwaysRevived)
            + " (revived whenever lost, stage 1,001); 2,000 is the stress case");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
