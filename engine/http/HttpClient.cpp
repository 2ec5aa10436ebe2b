#include "http/HttpClient.h"

#include "base/Assert.h"
#include "base/EngineSlot.h"

#include "CurlWorker.h"

namespace yb {

HttpClient::HttpClient(MainThreadPoster poster, HttpClientSettings settings)
    : m_settings(settings)
    , m_pending(std::make_shared<PendingCallbacks>())
{
    YB_ASSERT(poster != nullptr, "HttpClient needs a main-thread poster");
    // The worker only ever sees this relay: it never touches a callback.
    auto relay
        = [poster = std::move(poster), pending = std::weak_ptr(m_pending)](std::uint64_t id, HttpResponse response) {
              poster([pending, id, response = std::move(response)] { deliver(pending, id, response); });
          };
    m_worker = std::make_unique<CurlWorker>(m_settings, std::move(relay));
}

// m_worker is declared last and so destroyed first: its thread has been joined before m_pending
// goes.
HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, Callback callback)
{
    const std::uint64_t id = m_nextId++;
    m_pending->emplace(id, std::move(callback));
    m_worker->submit(id, std::move(request));
}

void HttpClient::deliver(const std::weak_ptr<PendingCallbacks>& pending, std::uint64_t id, const HttpResponse& response)
{
    // Holding the table keeps it alive even if the callback destroys the client.
    const std::shared_ptr<PendingCallbacks> callbacks = pending.lock();
    if (!callbacks) {
        return;
    }
    const auto found = callbacks->find(id);
    if (found == callbacks->end()) {
        return;
    }
    // Taken out and erased before the call, because the callback may call send(), and that
    // insertion could rehash the table and invalidate the iterator.
    const Callback callback = std::move(found->second);
    callbacks->erase(found);
    if (callback) {
        callback(response);
    }
}

HttpClient* HttpClient::instance()
{
    return EngineSlot<HttpClient>::get();
}

} // namespace yb
