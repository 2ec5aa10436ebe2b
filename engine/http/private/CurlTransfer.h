#pragma once

#include "http/HttpClientSettings.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace yb {

/// One request on a libcurl easy handle: sets the handle up with the
/// client's limits, gathers the answer, follows the redirects the request
/// allows (curl's own following cannot keep a request on its origin) and
/// turns curl's result into an HttpResponse. Lives on the HTTP worker thread
/// only.
class CurlTransfer {
public:
    /// The refusal to deliver when the request cannot be sent as it stands.
    [[nodiscard]] static std::optional<HttpResponse> refusal(const HttpRequest& request);

    /// `request` must have passed refusal(). The handle may be null when curl
    /// is out of memory; adding it to a multi stack then fails.
    CurlTransfer(std::uint64_t id, HttpRequest request, const HttpClientSettings& settings);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    [[nodiscard]] std::uint64_t id() const { return m_id; }
    /// The easy handle, owned by this transfer.
    [[nodiscard]] CURL* handle() const { return m_handle.get(); }

    /// Once curl reports the transfer done with `result`: when the answer is
    /// a redirect the request may follow, points the handle at its target
    /// and returns true; the handle must then be added to the multi stack
    /// again. Otherwise false, and finish() gives the answer.
    [[nodiscard]] bool followRedirect(CURLcode result);

    /// The answer, once curl reports the transfer done with `result`.
    [[nodiscard]] HttpResponse finish(CURLcode result);

private:
    struct EasyDeleter {
        void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    };
    struct ListDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    void configure(const HttpClientSettings& settings);
    /// Sets the time-outs to what is left of the whole request's time; false when nothing is.
    [[nodiscard]] bool limitTimeToDeadline();
    /// The target of a redirect answer, or nothing when the answer is none.
    [[nodiscard]] std::optional<std::string> redirectTarget(CURLcode result) const;
    [[nodiscard]] bool mayFollow(const std::string& target) const;
    void appendHeader(const std::string& line);
    [[nodiscard]] HttpResponse failed(HttpFailure failure, std::string error) const;
    [[nodiscard]] std::string curlError(CURLcode result) const;

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);

    std::uint64_t m_id;
    HttpRequest m_request;
    std::size_t m_maxBodyBytes;
    std::size_t m_maxHeaderBytes;
    std::chrono::milliseconds m_connectTimeout;
    /// The end of the time allowed for the whole request, redirects included.
    std::chrono::steady_clock::time_point m_deadline;
    /// The origin of the address the caller named; empty when curl cannot read it.
    std::string m_origin;
    long m_redirectsLeft = HttpClientSettings::maxRedirects;
    /// Why the last answer is not delivered as it is.
    std::optional<HttpFailure> m_refusal;
    std::unique_ptr<CURL, EasyDeleter> m_handle;
    std::unique_ptr<curl_slist, ListDeleter> m_headerList;
    std::string m_headerBlock;
    std::string m_body;
    bool m_overCap = false;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};

} // namespace yb
