/*
 * Loads particle effects from plist text and checks parsing, emission counts, motion, drawing and
 * the handling of bad files. particlePlist builds a complete plist from defaults plus a test's
 * overrides; addSystem writes it to a file, creates the system and adds it to the scene, and
 * frames then advances time, 60 frames to the second. A fixed random source takes the variance
 * out, so counts and positions can be worked out by hand. Systems that cannot load are still
 * created, but have no emitter.
 */
#include "UiFixture.h"

#include "render/PlistValue.h"
#include "scene/Scene.h"
#include "ui/ParticleConfig.h"
#include "ui/ParticleSystem.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>

namespace yb::test {
namespace {


/// A particle-designer plist with sensible defaults; entries override them.
std::string particlePlist(const std::map<std::string, std::string>& overrides)
{
    // The defaults describe 100 particles of 2 s each, sent straight up at 100 a second for 0.5 s.
    // Variances are zero unless a test overrides them. A finish size of -1 keeps the start size
    // for the whole life.
    std::map<std::string, std::string> values {
        { "maxParticles", "<integer>100</integer>" },
        { "duration", "<real>0.5</real>" },
        { "emitterType", "<integer>0</integer>" },
        { "angle", "<real>90</real>" },
        { "angleVariance", "<real>0</real>" },
        { "speed", "<real>100</real>" },
        { "speedVariance", "<real>0</real>" },
        { "particleLifespan", "<real>2</real>" },
        { "particleLifespanVariance", "<real>0</real>" },
        { "startParticleSize", "<real>16</real>" },
        { "startParticleSizeVariance", "<real>0</real>" },
        { "finishParticleSize", "<real>-1</real>" },
        { "finishParticleSizeVariance", "<real>0</real>" },
        { "rotationStart", "<real>0</real>" },
        { "rotationEnd", "<real>90</real>" },
        { "startColorRed", "<real>1</real>" },
        { "startColorGreen", "<real>1</real>" },
        { "startColorBlue", "<real>1</real>" },
        { "startColorAlpha", "<real>1</real>" },
        { "finishColorRed", "<real>1</real>" },
        { "finishColorGreen", "<real>0</real>" },
        { "finishColorBlue", "<real>0</real>" },
        { "finishColorAlpha", "<real>0.5</real>" },
        { "sourcePositionVariancex", "<real>0</real>" },
        { "sourcePositionVariancey", "<real>0</real>" },
        { "gravityx", "<real>0</real>" },
        { "gravityy", "<real>0</real>" },
        { "radialAcceleration", "<real>0</real>" },
        { "tangentialAcceleration", "<real>0</real>" },
        { "maxRadius", "<real>50</real>" },
        { "minRadius", "<real>0</real>" },
        { "rotatePerSecond", "<real>0</real>" },
        { "textureFileName", "<string>spark.png</string>" },
        { "blendFuncSource", "<integer>770</integer>" },
        { "blendFuncDestination", "<integer>771</integer>" },
    };
    // An override replaces a default or adds a key that has none, such as emissionRate. An empty
    // value removes the key, which lets a test leave it out of the file.
    for (const auto& [key, value] : overrides) {
        if (value.empty()) {
            values.erase(key);
        } else {
            values[key] = value;
        }
    }
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    // Values go into the text unescaped, so an override must be a whole element with its type tag,
    // such as <real>5</real>.
    for (const auto& [key, value] : values) {
        text << "<key>" << key << "</key>" << value << "\n";
    }
    text << "</dict></plist>\n";
    return text.str();
}

// A random source that returns the middle of the range -1 to 1, so that variances add nothing.
float still()
{
    return 0.0f;
}

class ParticleSystemTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The picture lies in the same folder as the plist, because the plain name spark.png is
        // looked up beside the file that mentions it.
        writePicture("fx/spark.png", 8, 8, white);
    }

    /// Writes fx/burst.plist and adds a system made from it to the scene.
    ParticleSystem* addSystem(const std::map<std::string, std::string>& overrides = {})
    {
        writeFile("fx/burst.plist", particlePlist(overrides));
        ParticleSystem* system = ParticleSystem::create("fx/burst.plist");
        // An ASSERT would not compile here, since it returns without a value and this function has
        // to return one.
        EXPECT_NE(system, nullptr);
        // Set before any frame runs, so that the particles are emitted with predictable values.
        system->setRandomSource(still);
        scene().addChild(system);
        return system;
    }
};

// Parses text directly, without a file or a system. The overrides pick values that differ from the
// defaults, so a key that was ignored would show.
TEST_F(ParticleSystemTest, ParsesTheDesignerKeys)
{
    const std::optional<ParticleConfig> config = ParticleConfig::parse(
        particlePlist({ { "emitterType", "<integer>1</integer>" }, { "blendFuncDestination", "<integer>1</integer>" },
            { "angleVariance", "<real>12.5</real>" } }),
        "test");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->maxParticles, 100);
    EXPECT_FLOAT_EQ(config->duration, 0.5f);
    // The file has no emissionRate, so the rate is derived: 100 particles / 2 s of life = 50 a
    // second, which keeps the pool just full.
    EXPECT_FLOAT_EQ(config->emissionRate, 50);
    EXPECT_EQ(config->emitterType, ParticleConfig::EmitterType::Radius);
    EXPECT_FLOAT_EQ(config->angle, 90);
    EXPECT_FLOAT_EQ(config->angleVariance, 12.5f);
    EXPECT_FLOAT_EQ(config->finishSize, -1);
    EXPECT_FLOAT_EQ(config->rotationEnd, 90);
    EXPECT_FLOAT_EQ(config->finishColor.a, 0.5f);
    // The start radius comes from the key maxRadius, as radius particles travel from the outer
    // radius inwards.
    EXPECT_FLOAT_EQ(config->startRadius, 50);
    EXPECT_EQ(config->textureFileName, "spark.png");
    // A blend destination of 1 selects additive blending; the default of 771 does not.
    EXPECT_TRUE(config->additiveBlending);
}

TEST_F(ParticleSystemTest, EmitsTheExpectedCountOverItsDuration)
{
    // 100 particles living 2 s: 50 a second, for 0.5 s.
    ParticleSystem* system = addSystem();
    frames(15);
    // 15 frames are 0.25 s, and 0.25 x 50 = 12.5, of which 12 are whole particles.
    EXPECT_EQ(system->getEmitter()->emittedCount(), 12u);
    frames(15);
    // At 0.5 s, 25 particles are out and none has reached its 2 s, so the live count equals the
    // emitted count. The system is no longer active although its particles live on.
    EXPECT_EQ(system->getParticleCount(), 25u);
    EXPECT_FALSE(system->isActive());
    frames(60);
    // Another second adds nothing: emission ended with the duration.
    EXPECT_EQ(system->getEmitter()->emittedCount(), 25u);
}

TEST_F(ParticleSystemTest, EndlessSystemRunsUntilStopped)
{
    // 50 a second living 2 s keeps about 100 alive.
    ParticleSystem* system = addSystem({ { "duration", "<real>-1</real>" } });
    // 600 frames are 10 s, five lifetimes, so the count has settled with deaths and births in
    // balance. The bounds allow for a particle or two in transition.
    frames(600);
    EXPECT_TRUE(system->isActive());
    EXPECT_GE(system->getParticleCount(), 98u);
    EXPECT_LE(system->getParticleCount(), 100u);
    system->stopSystem();
    // 130 frames are about 2.17 s, longer than the 2 s that the last particle can live after the
    // stop.
    frames(130);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), &scene()) << "without auto-remove a finished system stays";
}

TEST_F(ParticleSystemTest, PoolSizeCapsTheLiveParticles)
{
    // 500 a second for 2 s would keep 1000 alive. The pool of 100 fills after 0.2 s, and further
    // particles have to wait for a free place.
    ParticleSystem* system = addSystem({ { "duration", "<real>-1</real>" }, { "emissionRate", "<real>500</real>" } });
    frames(120);
    EXPECT_EQ(system->getParticleCount(), 100u);
}

TEST_F(ParticleSystemTest, AutoRemovesWhenTheLastParticleDied)
{
    ParticleSystem* system = addSystem();
    system->setAutoRemoveOnFinish(true);
    // The last particle leaves at 0.5 s and lives 2 s.
    frames(145);
    // 145 frames are about 2.42 s, just before the last particle dies at 2.5 s, so the system must
    // still be there.
    EXPECT_EQ(system->getParent(), &scene());
    frames(10);
    // Ten more frames pass 2.5 s. The check asks the scene and not the system, which may no longer
    // exist once it has been removed.
    EXPECT_EQ(scene().getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, GravityParticlesMoveAndChange)
{
    ParticleSystem* system = addSystem({ { "gravityy", "<real>-50</real>" } });
    frames(60);
    const Particle* oldest = nullptr;
    // Lifetimes are equal here, so the particle with the least time left is the oldest. The
    // pointer refers into the emitter's own particles, so no frame may run until the checks are
    // done.
    for (const Particle& particle : system->getEmitter()->particles()) {
        if (!oldest || particle.timeLeft < oldest->timeLeft) {
            oldest = &particle;
        }
    }
    ASSERT_NE(oldest, nullptr);
    // Straight up at 100 a second, pulled down at 50 a second squared, turning
    // from 0 to 90 degrees and from white to half-transparent red over its 2 s.
    const float age = 2 - oldest->timeLeft;
    EXPECT_NEAR(age, 1, 0.05);
    EXPECT_NEAR(oldest->position.x, 0, 1e-3);
    // At age 1 this gives 100 - 25 = 75. The tolerance of 1 allows for motion being added up frame
    // by frame instead of by the exact formula.
    EXPECT_NEAR(oldest->position.y, 100 * age - 25 * age * age, 1.0);
    EXPECT_NEAR(oldest->rotation, 45 * age, 0.1);
    EXPECT_NEAR(oldest->color.g, 1 - age / 2, 0.01f);
    EXPECT_NEAR(oldest->color.a, 1 - age / 4, 0.01f);
    // The finish size of -1 means no change, so the particle does not shrink towards -1.
    EXPECT_FLOAT_EQ(oldest->size, 16);
}

TEST_F(ParticleSystemTest, RadiusParticlesSpiralInwards)
{
    ParticleSystem* system
        = addSystem({ { "emitterType", "<integer>1</integer>" }, { "particleLifespan", "<real>1</real>" } });
    // 30 frames bring the oldest particle halfway through its life of 1 s, where its distance
    // should be about 25.
    frames(30);
    const Particle* oldest = nullptr;
    for (const Particle& particle : system->getEmitter()->particles()) {
        if (!oldest || particle.timeLeft < oldest->timeLeft) {
            oldest = &particle;
        }
    }
    ASSERT_NE(oldest, nullptr);
    // From radius 50 to 0 over its 1 s life.
    const float age = 1 - oldest->timeLeft;
    EXPECT_NEAR(age, 0.5f, 0.02f);
    // Only the distance from the centre is compared; the angle plays no part in this check.
    EXPECT_NEAR(oldest->position.length(), 50 - 50 * age, 0.01f);
}

TEST_F(ParticleSystemTest, SameRandomSourceGivesTheSameParticles)
{
    const auto run = [&] {
        ParticleSystem* system
            = addSystem({ { "angleVariance", "<real>180</real>" }, { "speedVariance", "<real>40</real>" } });
        // The lambda copies the state, so each run starts again from 7 and gets the same sequence.
        unsigned state = 7;
        system->setRandomSource([state]() mutable {
            state = state * 1103515245u + 12345u;
            // The remainder 0 to 2000 maps to -1 to 1. With 32-bit unsigned wrap-around, the first
            // state is 3429651764, its remainder 1796 and the sample 0.796.
            return static_cast<float>(state % 2001) / 1000.0f - 1.0f;
        });
        frames(20);
        std::vector<Vec2> positions;
        for (const Particle& particle : system->getEmitter()->particles()) {
            positions.push_back(particle.position);
        }
        // The system is removed so that the second run starts with an empty scene; the positions
        // have been copied by then.
        system->removeFromParent();
        return positions;
    };
    const std::vector<Vec2> first = run();
    // 20 frames are a third of a second, and 50 / 3 = 16.7 gives 16 particles. The count also
    // rules out two empty lists comparing equal.
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, DrawsAllParticlesInOneBatch)
{
    // Without speed the particles pile up at the system's position, so one pixel shows whether
    // they were drawn.
    ParticleSystem* system = addSystem({ { "duration", "<real>-1</real>" }, { "speed", "<real>0</real>" } });
    system->setPosition(50, 50);
    frames(10);
    ASSERT_GT(system->getParticleCount(), 1u);
    OffscreenCanvas canvas(100, 100);
    canvas.drawFrame(scene());
    // About eight particles are alive after 10 frames, yet they must share a single geometry call.
    EXPECT_EQ(canvas.renderer().stats().geometryCalls, 1u);
    const Color4B centre = canvas.pixelYUp(50, 50);
    EXPECT_GT(centre.r, 200);
    // At size 16 the pile reaches from 42 to 58, so this corner stays background.
    EXPECT_EQ(canvas.pixelYUp(5, 5), Color4B(0, 0, 0, 255));
}

TEST_F(ParticleSystemTest, BlendingComesFromTheFileAndCanBeSwitched)
{
    ParticleSystem* system = addSystem({ { "blendFuncDestination", "<integer>1</integer>" } });
    EXPECT_TRUE(system->isBlendAdditive());
    system->setBlendAdditive(false);
    EXPECT_FALSE(system->isBlendAdditive());
}

// The system is created and can be drawn without its texture. It has nothing left to emit, so with
// auto-remove on it is gone after one frame.
TEST_F(ParticleSystemTest, MissingTextureLeavesAnEmptySystemThatRemovesItself)
{
    ParticleSystem* system = addSystem({ { "textureFileName", "<string>gone.png</string>" } });
    EXPECT_TRUE(logged("gone.png"));
    system->setAutoRemoveOnFinish(true);
    OffscreenCanvas canvas(20, 20);
    canvas.drawFrame(scene());
    frames(1);
    EXPECT_EQ(scene().getChildrenCount(), 0u);
}

// A texture name that climbs out of the plist's folder is refused as a whole: no emitter is made,
// and the name is logged.
TEST_F(ParticleSystemTest, TextureNameMayNotLeaveThePackage)
{
    ParticleSystem* system = addSystem({ { "textureFileName", "<string>../../spark.png</string>" } });
    EXPECT_EQ(system->getEmitter(), nullptr);
    EXPECT_TRUE(logged("../../spark.png"));
}

struct BrokenCase {
    const char* name;
    // Null means that the file is not written at all, which tests a missing file.
    const char* text;
};

class ParticleBrokenFileTest : public ParticleSystemTest, public ::testing::WithParamInterface<BrokenCase> { };

TEST_P(ParticleBrokenFileTest, LogsTheNameAndStaysEmpty)
{
    if (GetParam().text) {
        writeFile(GetParam().name, GetParam().text);
    }
    ParticleSystem* system = ParticleSystem::create(GetParam().name);
    // A broken file does not give a null pointer. The caller gets an inert system and can add it
    // to the scene as usual.
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(logged(GetParam().name));
    EXPECT_EQ(system->getEmitter(), nullptr);
    EXPECT_FALSE(system->isActive());
    system->setAutoRemoveOnFinish(true);
    scene().addChild(system);
    frames(1);
    EXPECT_EQ(scene().getChildrenCount(), 0u);
}

// In order: no file, XML that breaks off, a dictionary without keys, a count that is not a number,
// and an array where a dictionary is expected.
INSTANTIATE_TEST_SUITE_P(Files, ParticleBrokenFileTest,
    ::testing::Values(BrokenCase { "absent.plist", nullptr }, BrokenCase { "garbage.plist", "<plist><dict><key>" },
        BrokenCase { "empty.plist", "<plist version=\"1.0\"><dict></dict></plist>" },
        BrokenCase { "nan.plist", "<plist><dict><key>maxParticles</key><real>nan</real></dict></plist>" },
        BrokenCase { "array.plist", "<plist><array><integer>5</integer></array></plist>" }));

TEST_F(ParticleSystemTest, HugeCountsAreCapped)
{
    // Two billion still fits a 32-bit integer, so it parses as a valid number and it is the cap
    // that has to bring it down.
    const std::optional<ParticleConfig> config
        = ParticleConfig::parse(particlePlist({ { "maxParticles", "<integer>2000000000</integer>" } }), "huge");
    ASSERT_TRUE(config);
    EXPECT_LE(config->maxParticles, 20000);
}

} // namespace
} // namespace yb::test
