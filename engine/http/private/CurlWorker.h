#pragma once

#include "http/HttpClientSettings.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include "CurlTransfer.h"

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace yb {

/// The thread that drives every transfer of one client on a libcurl multi
/// stack, so that requests run concurrently without a thread each.
class CurlWorker {
public:
    /// Called on the worker thread, once per submitted request that finishes
    /// before the worker stops.
    using Completion = std::function<void(std::uint64_t id, HttpResponse response)>;

    CurlWorker(HttpClientSettings settings, Completion completion);
    /// Stops the thread; transfers still in flight are abandoned without a completion.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    /// Queues a request and wakes the worker so that it goes out at once. Any thread.
    void submit(std::uint64_t id, HttpRequest request);

private:
    struct MultiDeleter {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };
    using Queue = std::vector<std::pair<std::uint64_t, HttpRequest>>;

    void run();
    /// Starts the queued requests; false once the worker is told to stop.
    [[nodiscard]] bool admitQueued();
    void start(std::uint64_t id, HttpRequest request);
    void collectFinished();
    void abandonAll();

    const HttpClientSettings m_settings;
    const Completion m_completion;
    std::unique_ptr<CURLM, MultiDeleter> m_multi;

    std::mutex m_mutex;
    Queue m_queue;
    bool m_stopping = false;

    // Worker thread only.
    std::unordered_map<CURL*, std::unique_ptr<CurlTransfer>> m_transfers;

    std::thread m_thread;
};

} // namespace yb
