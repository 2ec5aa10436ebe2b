#include "CurlTransfer.h"

#include "base/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace yb {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

/// "scheme://host:port" of an absolute URL in lower case, the port named even
/// when it is the scheme's default; empty when curl cannot read the URL.
std::string originOf(const std::string& url)
{
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    std::string origin;
    for (const auto& [part, after] :
        { std::pair(CURLUPART_SCHEME, "://"), std::pair(CURLUPART_HOST, ":"), std::pair(CURLUPART_PORT, "") }) {
        char* text = nullptr;
        if (curl_url_get(parsed.get(), part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK) {
            return {};
        }
        origin += text;
        origin += after;
        curl_free(text);
    }
    std::transform(origin.begin(), origin.end(), origin.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return origin;
}

std::string refusalReason(HttpFailure refusal)
{
    switch (refusal) {
    case HttpFailure::RedirectRefused:
        return "redirect not followed (off the request's origin, or of a POST)";
    case HttpFailure::TooManyRedirects:
        return "more than " + std::to_string(HttpClientSettings::maxRedirects) + " redirects";
    default:
        return "time ran out before a redirect";
    }
}

bool isRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isValidHeaderLine(std::string_view line)
{
    const auto colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) {
        return false;
    }
    const std::string_view name = line.substr(0, colon);
    if (name.find_first_of(" \t") != std::string_view::npos) {
        return false;
    }
    return line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

HttpFailure failureFor(CURLcode result)
{
    switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpFailure::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return HttpFailure::Tls;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpFailure::TooManyRedirects;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpFailure::TooLarge;
    default:
        return HttpFailure::Transport;
    }
}

} // namespace

std::optional<HttpResponse> CurlTransfer::refusal(const HttpRequest& request)
{
    const auto badHeader = std::find_if_not(request.headers.begin(), request.headers.end(),
        [](const std::string& line) { return isValidHeaderLine(line); });
    if (request.url.empty() || badHeader != request.headers.end()) {
        HttpResponse response;
        response.status = static_cast<long>(HttpFailure::InvalidRequest);
        response.error = request.url.empty() ? "empty URL" : "malformed header line";
        response.tag = request.tag;
        logTagged("http", "request '%s' refused: %s", request.tag.c_str(), response.error.c_str());
        return response;
    }
    return std::nullopt;
}

CurlTransfer::CurlTransfer(std::uint64_t id, HttpRequest request, const HttpClientSettings& settings)
    : m_id(id)
    , m_request(std::move(request))
    , m_maxBodyBytes(settings.maxBodyBytes)
    , m_maxHeaderBytes(settings.maxHeaderBytes)
    , m_connectTimeout(settings.connectTimeout)
    , m_deadline(std::chrono::steady_clock::now() + settings.totalTimeout)
    , m_origin(originOf(m_request.url))
    , m_handle(curl_easy_init())
{
    if (m_handle) {
        configure(settings);
    }
}

CurlTransfer::~CurlTransfer() = default;

void CurlTransfer::configure(const HttpClientSettings& settings)
{
    CURL* easy = m_handle.get();
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_URL, m_request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
    // Signals cannot be used for time-outs on a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // followRedirect() decides about each redirect itself.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    static_cast<void>(limitTimeToDeadline());
    // Refuses a declared length over the cap before any of the body arrives;
    // onBody catches answers that do not declare one.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    for (const std::string& line : m_request.headers) {
        appendHeader(line);
    }
    if (m_request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
        // Without this curl waits for a "100 Continue" that many servers never send.
        appendHeader("Expect:");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headerList.get());
}

bool CurlTransfer::limitTimeToDeadline()
{
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(m_deadline - std::chrono::steady_clock::now());
    if (left <= milliseconds::zero()) {
        return false;
    }
    curl_easy_setopt(
        m_handle.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(m_connectTimeout, left).count()));
    curl_easy_setopt(m_handle.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    return true;
}

std::optional<std::string> CurlTransfer::redirectTarget(CURLcode result) const
{
    if (result != CURLE_OK || m_overCap || !m_handle) {
        return std::nullopt;
    }
    long status = 0;
    char* target = nullptr;
    curl_easy_getinfo(m_handle.get(), CURLINFO_RESPONSE_CODE, &status);
    if (!isRedirectStatus(status) || curl_easy_getinfo(m_handle.get(), CURLINFO_REDIRECT_URL, &target) != CURLE_OK
        || target == nullptr) {
        return std::nullopt;
    }
    return std::string(target);
}

bool CurlTransfer::mayFollow(const std::string& target) const
{
    if (m_request.method == HttpMethod::Post) {
        return false;
    }
    return m_request.redirects == HttpRedirects::AnyOrigin || (!m_origin.empty() && originOf(target) == m_origin);
}

bool CurlTransfer::followRedirect(CURLcode result)
{
    std::optional<std::string> target = redirectTarget(result);
    if (!target) {
        return false;
    }
    if (!mayFollow(*target)) {
        m_refusal = HttpFailure::RedirectRefused;
        return false;
    }
    if (m_redirectsLeft == 0) {
        m_refusal = HttpFailure::TooManyRedirects;
        return false;
    }
    if (!limitTimeToDeadline()) {
        m_refusal = HttpFailure::TimedOut;
        return false;
    }
    --m_redirectsLeft;
    m_request.url = std::move(*target);
    curl_easy_setopt(m_handle.get(), CURLOPT_URL, m_request.url.c_str());
    m_headerBlock.clear();
    m_body.clear();
    m_errorBuffer[0] = '\0';
    return true;
}

void CurlTransfer::appendHeader(const std::string& line)
{
    curl_slist* extended = curl_slist_append(m_headerList.get(), line.c_str());
    if (extended) {
        static_cast<void>(m_headerList.release());
        m_headerList.reset(extended);
    }
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t length = size * count;
    if (length > transfer.m_maxBodyBytes - transfer.m_body.size()) {
        transfer.m_overCap = true;
        return 0;
    }
    transfer.m_body.append(data, length);
    return length;
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t length = size * count;
    // Each redirect hop and each interim answer starts with its own status
    // line; only the final answer's headers are kept.
    if (std::string_view(data, length).starts_with("HTTP/")) {
        transfer.m_headerBlock.clear();
    }
    if (length > transfer.m_maxHeaderBytes - transfer.m_headerBlock.size()) {
        transfer.m_overCap = true;
        return 0;
    }
    transfer.m_headerBlock.append(data, length);
    return length;
}

HttpResponse CurlTransfer::finish(CURLcode result)
{
    if (m_overCap) {
        return failed(HttpFailure::TooLarge, "answer over the size cap");
    }
    if (m_refusal) {
        return failed(*m_refusal, refusalReason(*m_refusal));
    }
    long status = 0;
    if (result == CURLE_OK && m_handle) {
        curl_easy_getinfo(m_handle.get(), CURLINFO_RESPONSE_CODE, &status);
    }
    if (result != CURLE_OK || status <= 0) {
        return failed(result == CURLE_OK ? HttpFailure::Transport : failureFor(result), curlError(result));
    }
    HttpResponse response;
    response.status = status;
    response.headerBlock = std::move(m_headerBlock);
    response.body = std::move(m_body);
    response.tag = m_request.tag;
    return response;
}

HttpResponse CurlTransfer::failed(HttpFailure failure, std::string error) const
{
    logTagged("http", "request '%s' failed: %s", m_request.tag.c_str(), error.c_str());
    HttpResponse response;
    response.status = static_cast<long>(failure);
    response.error = std::move(error);
    response.tag = m_request.tag;
    return response;
}

std::string CurlTransfer::curlError(CURLcode result) const
{
    return m_errorBuffer[0] != '\0' ? std::string(m_errorBuffer) : std::string(curl_easy_strerror(result));
}

} // namespace yb
