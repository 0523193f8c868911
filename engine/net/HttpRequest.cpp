/*
 * Performs one HTTP GET through libcurl on a thread of its own. Send starts the worker, and Run
 * configures the transfer and blocks until it ends, while libcurl calls HttpCallbacks on that same
 * thread to collect headers and body and to poll for an abort. The results are plain fields,
 * published by the release store to _done; _abort carries the one signal in the other direction.
 */
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine {
namespace {

constexpr size_t MAX_BODY_BYTES = 1 << 20;  // more is read but not kept

std::string Lower(std::string text) {
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which a plain char above 127 may become.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

void GlobalInit() {
    static std::once_flag once;
    // Global setup must happen once per process, and call_once makes requests sent at the same
    // time wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpCallbacks {
    static size_t Header(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        const size_t length = size * count;
        std::string_view line(data, length);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        if (line.rfind("HTTP/", 0) == 0) {
            // A new response (after a redirect or an interim 100): only the last one's headers count.
            request->_headers.clear();
            request->_statusLine = Trimmed(line);
        } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            // Splits at the first colon, so later colons stay in the value: "Content-Type:
            // text/html" is stored as "content-type" with "text/html".
            request->_headers[Lower(Trimmed(line.substr(0, colon)))] = Trimmed(line.substr(colon + 1));
        }
        return length;
    }
    static size_t Body(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        const size_t length = size * count;
        // The inner min keeps the unsigned subtraction from wrapping. With 1048000 bytes stored,
        // 576 more are kept from a chunk of 1000.
        const size_t room = MAX_BODY_BYTES - std::min(MAX_BODY_BYTES, request->_body.size());
        request->_body.append(data, std::min(room, length));
        // Reports the whole chunk even when it was cut, because libcurl treats a smaller count as
        // a write error.
        return length;
    }
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A nonzero result makes libcurl abort. Relaxed order suffices, as the flag guards no
        // other data.
        return static_cast<HttpRequest*>(user)->_abort.load(std::memory_order_relaxed) ? 1 : 0;
    }
};

HttpRequest::HttpRequest(std::string url, long timeoutSeconds) : _url(std::move(url)), _timeout(timeoutSeconds) {}

HttpRequest::~HttpRequest() {
    // The flag must be set before the join, or the join would wait for the transfer to end by
    // itself. The worker uses this object until then.
    _abort.store(true, std::memory_order_relaxed);
    if (_worker.joinable()) _worker.join();
}

void HttpRequest::Send() {
    // The thread stays joinable after Run returns, so a finished request is not sent again either.
    if (_worker.joinable() || IsDone()) return;
    GlobalInit();
    _worker = std::thread([this] { Run(); });
}

std::string HttpRequest::GetResponseHeader(const std::string& name) const {
    auto it = _headers.find(Lower(name));
    return it == _headers.end() ? std::string() : it->second;
}

// Runs on the worker; the fields it writes are read by the main thread only after _done.
void HttpRequest::Run() {
    CURL* curl = curl_easy_init();
    if (!curl) {
        _error = "the HTTP library could not start a transfer";
        // Failure also counts as done; otherwise a routine waiting on this request would never
        // resume.
        _done.store(true, std::memory_order_release);
        return;
    }
    // Starts zeroed so that message[0] later tells whether libcurl wrote a text, and it must
    // outlive the transfer.
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, _timeout);
    // Keeps libcurl from using signals for timeouts, which would be unsuitable on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpCallbacks::Header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpCallbacks::Body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Progress calls are off by default; without this line _abort would never be polled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpCallbacks::Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &_status);
    // An error status such as 404 still ends in CURLE_OK here, so it needs its own branch.
    if (code != CURLE_OK) {
        _error = message[0] ? Trimmed(message) : curl_easy_strerror(code);
    } else if (_status >= 400) {
        _error = _statusLine.empty() ? "HTTP status " + std::to_string(_status) : _statusLine;
    }
    curl_easy_cleanup(curl);
    _done.store(true, std::memory_order_release);
}

}  // namespace engine
