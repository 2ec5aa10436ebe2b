#include "CurlWorker.h"

#include "base/Assert.h"

#include <mutex>

namespace yb {
namespace {

// The longest the worker sleeps when nothing happens; submit() and the
// destructor wake it at once, and curl shortens the wait for its own timers.
constexpr int idleWaitMs = 1000;

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CurlWorker::CurlWorker(HttpClientSettings settings, Completion completion)
    : m_settings(settings)
    , m_completion(std::move(completion))
{
    YB_ASSERT(m_settings.connectTimeout.count() > 0 && m_settings.totalTimeout.count() > 0,
        "HTTP time-outs must be positive");
    initialiseCurlOnce();
    m_multi.reset(curl_multi_init());
    YB_ASSERT(m_multi != nullptr, "curl_multi_init failed");
    m_thread = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi.get());
    m_thread.join();
}

void CurlWorker::submit(std::uint64_t id, HttpRequest request)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.emplace_back(id, std::move(request));
    }
    curl_multi_wakeup(m_multi.get());
}

void CurlWorker::run()
{
    while (admitQueued()) {
        int running = 0;
        curl_multi_perform(m_multi.get(), &running);
        collectFinished();
        curl_multi_poll(m_multi.get(), nullptr, 0, idleWaitMs, nullptr);
    }
    abandonAll();
}

bool CurlWorker::admitQueued()
{
    Queue queued;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return false;
        }
        queued.swap(m_queue);
    }
    for (auto& [id, request] : queued) {
        start(id, std::move(request));
    }
    return true;
}

void CurlWorker::start(std::uint64_t id, HttpRequest request)
{
    if (auto refusal = CurlTransfer::refusal(request)) {
        m_completion(id, std::move(*refusal));
        return;
    }
    auto transfer = std::make_unique<CurlTransfer>(id, std::move(request), m_settings);
    if (curl_multi_add_handle(m_multi.get(), transfer->handle()) != CURLM_OK) {
        m_completion(id, transfer->finish(CURLE_FAILED_INIT));
        return;
    }
    m_transfers.emplace(transfer->handle(), std::move(transfer));
}

void CurlWorker::collectFinished()
{
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &remaining)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        const auto found = m_transfers.find(easy);
        if (found == m_transfers.end()) {
            continue;
        }
        curl_multi_remove_handle(m_multi.get(), easy);
        if (found->second->followRedirect(result)) {
            if (curl_multi_add_handle(m_multi.get(), easy) == CURLM_OK) {
                continue;
            }
            result = CURLE_FAILED_INIT;
        }
        std::unique_ptr<CurlTransfer> transfer = std::move(found->second);
        m_transfers.erase(found);
        m_completion(transfer->id(), transfer->finish(result));
    }
}

void CurlWorker::abandonAll()
{
    for (const auto& [easy, transfer] : m_transfers) {
        curl_multi_remove_handle(m_multi.get(), easy);
    }
    m_transfers.clear();
}

} // namespace yb
