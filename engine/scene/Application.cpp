/*
 * Keeps one process-wide pointer to the application object: the constructor sets it if it is
 * empty, and instance() reads it.
 */
#include "scene/Application.h"

#include "base/Assert.h"

namespace yb {
namespace {

Application*& currentApplication()
{
    static Application* application = nullptr;
    return application;
}

} // namespace

Application::Application()
{
    YB_ASSERT(currentApplication() == nullptr, "a second application object");
    if (currentApplication() == nullptr) {
        currentApplication() = this;
    }
}

Application::~Application()
{
    // A second object was never registered, so its end leaves the pointer alone.
    if (currentApplication() == this) {
        currentApplication() = nullptr;
    }
}

Application* Application::instance()
{
    return currentApplication();
}

} // namespace yb
