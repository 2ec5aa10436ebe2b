#pragma once

#include "http/HttpClientSettings.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace yb {

class CurlWorker;

/// Sends HTTP requests from the main thread and hands each answer back on the
/// main thread, exactly once. Every request goes out at once and runs
/// concurrently with the others on one worker thread. TLS certificates and
/// host names are always verified, only http and https are spoken, and at
/// most HttpClientSettings::maxRedirects redirects are followed: a GET's as
/// its request allows (HttpRedirects), a POST's never.
///
/// send() and the destructor belong to the main thread; so do the tasks the
/// poster receives, which must run there.
class HttpClient {
public:
    /// Queues a task to run on the main thread. It is called from the worker
    /// thread and must stay callable until the client is destroyed.
    using MainThreadPoster = std::function<void(std::function<void()> task)>;
    using Callback = std::function<void(const HttpResponse& response)>;

    explicit HttpClient(MainThreadPoster poster, HttpClientSettings settings = {});
    /// Stops the worker. Answers not yet delivered are dropped: no callback
    /// runs once the client is gone.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sends the request; `callback` runs once on the main thread with the
    /// answer or the failure, never inside send() itself.
    void send(HttpRequest request, Callback callback);

    [[nodiscard]] const HttpClientSettings& settings() const { return m_settings; }
    /// Requests sent whose callback has not run yet.
    [[nodiscard]] std::size_t pendingCount() const { return m_pending->size(); }

    /// The running engine's client, which the game uses; null outside an
    /// engine or when it has none. Owned by the engine.
    [[nodiscard]] static HttpClient* instance();

private:
    using PendingCallbacks = std::unordered_map<std::uint64_t, Callback>;

    static void deliver(const std::weak_ptr<PendingCallbacks>& pending, std::uint64_t id, const HttpResponse& response);

    const HttpClientSettings m_settings;
    // Main thread only. Tasks on the poster's queue hold it weakly, which is
    // how answers arriving after the client's end are dropped.
    std::shared_ptr<PendingCallbacks> m_pending;
    std::uint64_t m_nextId = 1;
    std::unique_ptr<CurlWorker> m_worker;
};

} // namespace yb
