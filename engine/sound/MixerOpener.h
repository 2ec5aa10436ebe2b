#pragma once

#include <functional>
#include <thread>

namespace yb {

class SoundEngine;

/// Opens the audio device on a thread of its own and hands the mixer to a
/// SoundEngine on the main thread. Finding a device, or finding that there
/// is none, can take a tenth of a second that the first frame need not wait
/// for; until the mixer arrives the engine keeps the backend it has.
///
/// Start it only once the video subsystem is up: SDL's subsystems may not be
/// started from two threads at once.
class MixerOpener {
public:
    /// Queues a task for the main thread; callable from any thread.
    using MainThreadPost = std::function<void(std::function<void()>)>;

    /// Starts opening now. The main-thread task that `post` gets makes the
    /// mixer `engine`'s backend, or logs that there is no audio device and
    /// leaves the engine as it is. `engine` must outlive that task.
    MixerOpener(SoundEngine& engine, MainThreadPost post);
    /// Waits until the device is open or refused. A mixer whose task has not
    /// run yet lives and dies with that task.
    ~MixerOpener();
    MixerOpener(const MixerOpener&) = delete;
    MixerOpener& operator=(const MixerOpener&) = delete;

private:
    std::thread m_thread;
};

} // namespace yb
