#pragma once

namespace yb {

class HostSession;

/// The process's one host-driven session, which the host activity's natives
/// drive (the start-up hook among them).
class JniHostSession {
public:
    /// Lives as long as the process.
    [[nodiscard]] static HostSession& session();
};

} // namespace yb
