#include "support/EngineFixture.h"

#include "base/AutoreleasePool.h"

#include <cstdlib>

namespace yb::test {

EngineFixture::~EngineFixture()
{
    AutoreleasePool::current().drain();
}

void EngineFixture::SetUp()
{
    startEngine();
}

void EngineFixture::TearDown()
{
    m_engine.reset();
}

Engine& EngineFixture::engine()
{
    Engine* running = Engine::running();
    if (running == nullptr) {
        ADD_FAILURE() << "no engine is running";
        std::abort();
    }
    return *running;
}

void EngineFixture::restartEngine()
{
    m_engine.reset();
    startEngine();
}

void EngineFixture::startEngine()
{
    m_engine = std::make_unique<Engine>(engineConfig());
    engineStarted();
}

} // namespace yb::test
