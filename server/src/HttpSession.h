#pragma once

#include "HttpExchange.h"
#include "HttpSettings.h"

#include <list>
#include <memory>

namespace rankd {

class HttpSession;

/// What a connection needs from the server that accepted it.
class ConnectionHost {
public:
    /// Where the server keeps track of a connection, for the graceful stop.
    using Entry = std::list<std::weak_ptr<HttpSession>>::iterator;

    virtual ~ConnectionHost() = default;
    [[nodiscard]] virtual const HttpSettings& settings() const = 0;
    /// The server is stopping: answer what is in hand, keep nothing alive.
    [[nodiscard]] virtual bool stopping() const = 0;
    /// Hands a whole request to a worker.
    virtual void dispatch(HttpExchange exchange, Responder respond) = 0;
    /// A connection is gone.
    virtual void release(Entry entry) = 0;
};

/// One accepted connection, plain or TLS, as the server sees it.
class HttpSession {
public:
    virtual ~HttpSession() = default;
    /// Begins serving; called once, right after the server registered it.
    virtual void start(ConnectionHost::Entry entry) = 0;
    /// Closes the connection if it waits for a request; one that is reading,
    /// working or writing closes after its answer. From any thread.
    virtual void closeIfIdle() = 0;
};

} // namespace rankd
