#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/scene/Routine.h"

namespace engine {

/// One HTTP GET, sent on a worker thread so that no frame waits for the network. A routine
/// awaits it as a wait instruction (`co_await &request`); its results may be read once IsDone().
class HttpRequest final : public WaitInstruction {
public:
    /// Seconds a request may take in all before it fails (connecting included).
    static constexpr long DEFAULT_TIMEOUT_SECONDS = 15;

    explicit HttpRequest(std::string url, long timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);
    /// A request still running is aborted (within a fraction of a second) and its worker joined.
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// Starts the transfer; a second call does nothing.
    void Send();
    bool IsDone() const { return _done.load(std::memory_order_acquire); }
    bool KeepWaiting() override { return !IsDone(); }

    const std::string& url() const { return _url; }
    /// After IsDone(): the failure ("" when it succeeded): the transfer's own error, or for an
    /// error status (400 and above) the response's status line ("HTTP/1.1 500 Internal Server Error").
    const std::string& error() const { return _error; }
    /// After IsDone(): the response's status code (0 without a response).
    long responseCode() const { return _status; }
    /// After IsDone(): the response headers by lower-case name (the last of repeated names).
    const std::map<std::string, std::string>& responseHeaders() const { return _headers; }
    /// A header by name in any letter case; empty when absent.
    std::string GetResponseHeader(const std::string& name) const;
    const std::string& body() const { return _body; }

private:
    void Run();
    friend struct HttpCallbacks;

    std::string _url;
    long _timeout;
    std::thread _worker;
    std::atomic<bool> _done{false};
    std::atomic<bool> _abort{false};
    std::string _error;
    long _status = 0;
    std::string _statusLine;
    std::map<std::string, std::string> _headers;
    std::string _body;
};

}  // namespace engine
