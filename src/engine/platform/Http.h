#pragma once
// The web client's transport: GET and form POST requests that run off the main thread and
// complete on it, in a later frame, through HttpClient::Poll.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talom::engine {

// How a request ended (InProgress until Poll delivers it).
enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// One request, shared between the caller and the worker that sends it.
struct HttpRequest {
    std::string url;
    bool isDone = false; // set on the main thread only, by HttpClient::Poll
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;
    std::string text;  // the reply body
    std::string error; // the description of a failure
    long sequence = 0; // the requests of a scene are numbered 1, 2, ... as they are made
    // What a recording keeps of the reply instead of its body, when set: a downloaded replay
    // is summed up in a line, so it never swells the player's own. Called on the main thread.
    std::function<std::string(const HttpRequest&)> recordedText;
};

// An address split into what a request needs: scheme ("http" or "https"), host, port and
// the target (path and query, made safe to send).
struct HttpUrl {
    std::string scheme;
    std::string host;
    int port = 0;
    std::string target;
};

class HttpClient {
  public:
    // Sends a GET; the url may carry a query.
    static std::shared_ptr<HttpRequest> Get(const std::string& url);
    // Sends an ordinary URL-encoded form, fields in the given order.
    static std::shared_ptr<HttpRequest>
    PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields);
    // Called once per frame on the main thread, before components update: requests that
    // finished since the last call become isDone here, so never in the frame they were sent.
    // Also cuts off requests that ran past their time-out.
    static void Poll();
    // Percent-encodes everything but letters, digits and "-_.~".
    static std::string UrlEncode(const std::string& s);
    // Standard base64 (RFC 4648, with "=" padding), for bytes sent as a form field.
    static std::string Base64Encode(const std::string& bytes);
    // Splits and checks an address; nothing (and `error` filled) when it is malformed.
    static std::optional<HttpUrl> ParseUrl(const std::string& url, std::string* error = nullptr);
    // How long one request may take, from sending to the last byte of the reply.
    static inline double timeoutSeconds = 15;
    // A PEM file of certificates that https replies are checked against; empty for the
    // system's trusted certificates. Certificates are always checked.
    static inline std::string trustedCertificates;
    // Cuts off running requests, drops queued and undelivered ones and joins the workers.
    // Called when a scene is torn down (it is also registered with the static registry).
    static void Shutdown();
    // Finished requests waiting for the next Poll (tests wait on it).
    static std::size_t ReadyCount();

    // Recordings and replays: a reply reaches the game at a step no clock can foretell, so a
    // recording notes each delivery (told here, from Poll) and a replay hands the same reply
    // over at the same step.
    static inline std::function<void(const HttpRequest&)> onDelivered;
    // While set, requests are not sent: each waits until Deliver hands it its reply.
    static inline bool scripted = false;
    // Completes the scripted request of that number now; false when there is none waiting.
    static bool Deliver(long sequence, HttpResult result, long responseCode, std::string text,
                        std::string error);
};

} // namespace talom::engine
