/*
 * Sends web requests on a few worker threads and hands the replies back on the main thread. Start
 * numbers each request, checks its address and queues a Job; a worker runs Send and leaves an
 * Outcome in the pool's finished list, and Poll copies that into the request. Workers carry the
 * request pointer but leave its fields alone, so the fields need no lock; the pool's mutex guards
 * the queue, the finished list and the running clients. In scripted mode requests bypass the pool
 * and Deliver completes them. Shutdown drops what is left, after which new requests can be made.
 */
#include "engine/platform/Http.h"

#include "engine/core/Static.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace talom::engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WORKER_COUNT = 4;
// Counts only waiting jobs, not those the workers have already taken: with 64 waiting, the next
// one is refused.
constexpr std::size_t MAX_QUEUED = 64;
// 8 MiB, or 8,388,608 bytes: a body of exactly that size is accepted, one byte more is not.
constexpr std::size_t MAX_REPLY_BYTES = 8u << 20;

// What a worker found out; copied into the request by Poll on the main thread.
struct Outcome {
    HttpResult result = HttpResult::ConnectionError;
    long responseCode = 0;
    std::string text;
    std::string error;
};

// Holds copies of all that a worker needs. The time-out and certificate path are read from
// HttpClient's static settings when the request is made, so changing them later neither races with
// a worker nor alters a request already queued.
struct Job {
    std::shared_ptr<HttpRequest> request;
    HttpUrl url;
    bool post = false;
    std::string body;
    double timeout = 15;
    std::string trustedCertificates;
};

struct Finished {
    std::shared_ptr<HttpRequest> request;
    Outcome outcome;
};

// A request on the wire, so Poll and Shutdown can cut it off.
struct Active {
    // Borrowed from the unique_ptr in Send, which must erase this entry before the client is
    // destroyed.
    httplib::ClientImpl* client;
    Clock::time_point deadline;
    // Set under the pool's mutex when the client is stopped, so that Send can tell a time-out from
    // an ordinary network failure.
    bool cutOff = false;
};

Outcome Failed(HttpResult result, std::string error) {
    Outcome o;
    o.result = result;
    o.error = std::move(error);
    return o;
}

// The reply body, collected with a cap so a hostile server cannot fill the memory.
struct ReplySink {
    std::string body;
    bool tooLarge = false;
    bool Take(const char* data, std::size_t length) {
        // Tested before appending, so the body never grows past the cap. Returning false makes the
        // library abandon the transfer, and tooLarge tells Send why.
        if (body.size() + length > MAX_REPLY_BYTES) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    }
};

// A failure that left no reply, in words a player could read.
Outcome FromError(httplib::Error error) {
    using E = httplib::Error;
    // Read, decompression and cancellation failures become DataProcessingError; the rest,
    // including codes not listed here, become ConnectionError. The response code stays 0 in both
    // cases.
    switch (error) {
    case E::Connection:
        return Failed(HttpResult::ConnectionError, "Cannot connect to destination host");
    case E::ConnectionTimeout:
        return Failed(HttpResult::ConnectionError, "Request timeout");
    case E::BindIPAddress:
        return Failed(HttpResult::ConnectionError, "Cannot bind the local address");
    case E::Write:
        return Failed(HttpResult::ConnectionError, "Cannot send the request");
    case E::ExceedRedirectCount:
        return Failed(HttpResult::ConnectionError, "Too many redirects");
    case E::SSLConnection:
        return Failed(HttpResult::ConnectionError, "Secure connection failed");
    case E::SSLLoadingCerts:
        return Failed(HttpResult::ConnectionError, "Cannot load the trusted certificates");
    case E::SSLServerVerification:
        return Failed(HttpResult::ConnectionError, "Cannot verify the certificate of the destination host");
    case E::Read:
        return Failed(HttpResult::DataProcessingError, "Cannot read the reply");
    case E::Compression:
        return Failed(HttpResult::DataProcessingError, "Cannot decompress the reply");
    case E::Canceled:
        return Failed(HttpResult::DataProcessingError, "Request cancelled");
    default:
        return Failed(HttpResult::ConnectionError, "Unknown error (" + httplib::to_string(error) + ")");
    }
}

// A status outside 200 to 299 is a ProtocolError, yet its body and code are kept so the caller can
// still read what the server said. A 404 typically gives the error "HTTP/1.1 404 Not Found"; the
// reason is left off when the server sent none.
Outcome FromResponse(const httplib::Response& response, std::string body) {
    Outcome o;
    o.responseCode = response.status;
    o.text = std::move(body);
    if (response.status >= 200 && response.status < 300) {
        o.result = HttpResult::Success;
        return o;
    }
    o.result = HttpResult::ProtocolError;
    const std::string version = response.version.empty() ? "HTTP/1.1" : response.version;
    o.error = version + " " + std::to_string(response.status);
    if (!response.reason.empty()) o.error += " " + response.reason;
    return o;
}

// SSLClient derives from ClientImpl, whose destructor is virtual, so Send can use and destroy
// either kind through the base pointer.
std::unique_ptr<httplib::ClientImpl> MakeClient(const HttpUrl& url, const std::string& trustedCertificates) {
    if (url.scheme == "https") {
        auto client = std::make_unique<httplib::SSLClient>(url.host, url.port);
        client->enable_server_certificate_verification(true);
        if (!trustedCertificates.empty()) client->set_ca_cert_path(trustedCertificates.c_str());
        return client;
    }
    return std::make_unique<httplib::ClientImpl>(url.host, url.port);
}

// Owns the workers and every list they share with the main thread. The mutex is not recursive and
// is never held during network traffic, a join or a delivery callback.
class Pool {
  public:
    Pool() {
        StaticRegistry::Register([] { HttpClient::Shutdown(); });
    }
    ~Pool() { Stop(); }

    void Submit(Job job) {
        std::lock_guard lock(mutex);
        if (queue.size() >= MAX_QUEUED) {
            // A refusal is filed as a finished outcome, so the caller learns of it through Poll
            // like any other failure.
            done.push_back(
                {std::move(job.request), Failed(HttpResult::ConnectionError, "Too many requests in flight")});
            return;
        }
        // Threads start with the first job, and again with the first job after Stop, which leaves
        // this list empty.
        if (workers.empty()) {
            for (int i = 0; i < WORKER_COUNT; ++i)
                workers.emplace_back([this] { Run(); });
        }
        queue.push_back(std::move(job));
        wake.notify_one();
    }

    // Completes a request without sending it (a malformed address).
    void CompleteNow(std::shared_ptr<HttpRequest> request, Outcome outcome) {
        std::lock_guard lock(mutex);
        done.push_back({std::move(request), std::move(outcome)});
    }

    std::vector<Finished> TakeFinished() {
        std::lock_guard lock(mutex);
        std::vector<Finished> out;
        // Swapping empties the list under the lock, so each outcome is delivered once and Poll can
        // work through its copy unlocked.
        out.swap(done);
        return out;
    }

    std::size_t ReadyCount() {
        std::lock_guard lock(mutex);
        return done.size();
    }

    // Cuts off requests past their deadline (every frame, from Poll).
    void CutOffLate() {
        std::lock_guard lock(mutex);
        const auto now = Clock::now();
        for (auto& a : active) {
            if (now < a.deadline) continue;
            a.cutOff = true;
            // Makes the blocked send in the worker return; the entry stays listed until that
            // worker erases it, so a later frame may stop it again.
            a.client->stop();
        }
    }

    void Stop() {
        std::vector<std::thread> joining;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
            for (auto& a : active) {
                a.cutOff = true;
                a.client->stop();
            }
            // The threads are moved out so they can be joined without the lock, which they need in
            // order to finish: joining while holding it would deadlock.
            joining.swap(workers);
        }
        wake.notify_all();
        for (auto& t : joining)
            t.join();
        std::lock_guard lock(mutex);
        // Cleared only after the joins, when no old worker can add to it. Resetting the flag then
        // lets Submit start fresh workers.
        done.clear();
        stopping = false;
    }

  private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                // The predicate covers spurious wake-ups and jobs queued while no worker was
                // waiting. Stopping is tested first on waking, so a stopped pool takes no more
                // jobs.
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            Outcome outcome = Send(job);
            std::lock_guard lock(mutex);
            // An outcome that arrives during Stop is dropped, so its request never becomes done.
            if (!stopping) done.push_back({std::move(job.request), std::move(outcome)});
        }
    }

    Outcome Send(const Job& job) {
        auto client = MakeClient(job.url, job.trustedCertificates);
        const auto timeout =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(job.timeout));
        const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(timeout);
        client->set_connection_timeout(whole);
        client->set_read_timeout(whole);
        client->set_write_timeout(whole);
        client->set_follow_location(true);
        client->set_url_encode(false); // the target is already made safe by ParseUrl

        httplib::Request req;
        req.method = job.post ? "POST" : "GET";
        req.path = job.url.target;
        if (job.post) {
            req.body = job.body;
            req.set_header("Content-Type", "application/x-www-form-urlencoded");
        }
        ReplySink sink;
        // With a receiver set, the library passes the body here piece by piece and leaves the
        // response's own body empty, which is why FromResponse is given the body separately.
        req.content_receiver = [&sink](const char* data, std::size_t length, uint64_t, uint64_t) {
            return sink.Take(data, length);
        };

        // The clock starts when a worker takes the job, so time spent in the queue does not count.
        // The library's time-outs above limit single steps; a reply that trickles in is caught by
        // this deadline through CutOffLate.
        const auto deadline = Clock::now() + timeout;
        std::list<Active>::iterator mine;
        {
            std::lock_guard lock(mutex);
            // Checked under the same lock that lists the client: either Stop finds the entry and
            // cuts it off, or this sees the flag and sends nothing.
            if (stopping) return Failed(HttpResult::ConnectionError, "Request cancelled");
            // A list keeps this iterator valid while other workers add and erase their own
            // entries.
            mine = active.insert(active.end(), Active{client.get(), deadline});
        }
        auto result = client->send(req);
        bool cutOff = false;
        {
            // The flag must be read before the entry is erased, and the entry erased before the
            // client goes out of scope, or CutOffLate could stop a destroyed client.
            std::lock_guard lock(mutex);
            cutOff = mine->cutOff;
            active.erase(mine);
        }
        // Comes first because the refused transfer also shows up as a cancelled request, which
        // would hide the real cause.
        if (sink.tooLarge) return Failed(HttpResult::DataProcessingError, "The reply is too large");
        // Cut off by Poll, or the library gave up waiting: either way the time ran out.
        if (cutOff || (!result && Clock::now() >= deadline))
            return Failed(HttpResult::ConnectionError, "Request timeout");
        if (!result) return FromError(result.error());
        return FromResponse(result.value(), std::move(sink.body));
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<Finished> done;
    std::list<Active> active;
    std::vector<std::thread> workers;
    bool stopping = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// The configured time-out, kept to something a clock can count.
double TimeoutSeconds() {
    const double t = HttpClient::timeoutSeconds;
    // NaN, infinity, zero and negative values fall back to 15 seconds; others are held between a
    // millisecond and an hour, so the conversion to clock ticks cannot overflow.
    if (!std::isfinite(t) || t <= 0) return 15;
    return std::clamp(t, 0.001, 3600.0);
}

// The numbers of the requests made since the last Shutdown, and the scripted ones waiting.
long lastSequence = 0;
std::vector<std::shared_ptr<HttpRequest>> scriptedWaiting;

// Numbers the request before anything can fail, so a malformed address uses up a number too. In
// scripted mode the address is not even parsed: the request just waits for Deliver.
std::shared_ptr<HttpRequest> Start(const std::string& url, bool post, std::string body) {
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    request->sequence = ++lastSequence;
    if (HttpClient::scripted) {
        scriptedWaiting.push_back(request);
        return request;
    }
    std::string error;
    auto parsed = HttpClient::ParseUrl(url, &error);
    if (!parsed) {
        // The failure goes through the finished list, not straight into the request, so that
        // isDone still changes only in Poll.
        ThePool().CompleteNow(request, Failed(HttpResult::ConnectionError, error));
        return request;
    }
    ThePool().Submit(Job{request, std::move(*parsed), post, std::move(body), TimeoutSeconds(),
                         HttpClient::trustedCertificates});
    return request;
}

// --- Addresses -------------------------------------------------------------------------

bool IsAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Changes ASCII letters only, whatever the locale.
std::string Lower(std::string s) {
    for (auto& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// Writes the high four bits, then the low four: '/' is 0x2F and becomes "%2F".
void AppendPercent(std::string& out, unsigned char c) {
    static const char* hex = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}

// Encodes what may not appear raw in a request line (blanks, control bytes, UTF-8 and a few
// unsafe marks); keeps the query's own "&", "=" and existing %XX escapes as they are.
std::string SafeTarget(const std::string& target) {
    std::string out;
    for (char ch : target) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unsafe = c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' ||
                            c == '^' || c == '`' || c == '{' || c == '|' || c == '}';
        if (unsafe) {
            AppendPercent(out, c);
        } else {
            out += ch;
        }
    }
    return out;
}

// Returns nullopt so that ParseUrl can fail in one statement. Only the first 200 bytes of the
// address are quoted, percent-encoded so that control bytes do not reach the message.
std::nullopt_t Fail(std::string* error, const std::string& url, const std::string& why) {
    // No single quotes in the text: the web client wraps it in a single-quoted error object.
    std::string shown;
    for (char c : SafeTarget(url.substr(0, 200)))
        shown += c == '\'' ? std::string("%27") : std::string(1, c);
    if (error != nullptr) *error = "Malformed address " + shown + ": " + why;
    return std::nullopt;
}

// Splits "host:port" or "[v6]:port" and leaves portText untouched when no port is given. For
// "[::1]:8080" the host is "::1", without brackets, and portText is "8080". A colon with nothing
// after it is refused.
bool ParseHost(const std::string& authority, HttpUrl& out, std::string& portText) {
    std::size_t hostEnd = 0;
    if (!authority.empty() && authority[0] == '[') {
        hostEnd = authority.find(']');
        if (hostEnd == std::string::npos) return false;
        out.host = authority.substr(1, hostEnd - 1);
        if (out.host.empty()) return false;
        for (unsigned char c : out.host) {
            if (!std::isxdigit(c) && c != ':' && c != '.') return false;
        }
        ++hostEnd;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
        out.host = Lower(authority.substr(0, hostEnd));
        if (out.host.empty()) return false;
        for (unsigned char c : out.host) {
            if (!IsAlnum(c) && c != '-' && c != '.' && c != '_') return false;
        }
    }
    if (hostEnd < authority.size()) {
        if (authority[hostEnd] != ':') return false;
        portText = authority.substr(hostEnd + 1);
        if (portText.empty()) return false;
    }
    return true;
}

bool ParsePort(const std::string& text, int& port) {
    // Five digits at most keep the value within 99999, so the int cannot overflow before the range
    // test. The port is written only on success.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

} // namespace

std::optional<HttpUrl> HttpClient::ParseUrl(const std::string& url, std::string* error) {
    const auto sep = url.find("://");
    if (sep == std::string::npos) return Fail(error, url, "no scheme");
    HttpUrl out;
    out.scheme = Lower(url.substr(0, sep));
    if (out.scheme != "http" && out.scheme != "https")
        return Fail(error, url, "only http and https are supported");
    const std::size_t start = sep + 3;
    const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const std::string authority = url.substr(start, end - start);
    if (authority.find('@') != std::string::npos) return Fail(error, url, "user names are not supported");
    std::string portText;
    if (!ParseHost(authority, out, portText)) return Fail(error, url, "bad host");
    // The scheme's default, which ParsePort overwrites when the address names a port.
    out.port = out.scheme == "https" ? 443 : 80;
    if (!portText.empty() && !ParsePort(portText, out.port)) return Fail(error, url, "bad port");

    std::string target = url.substr(end);
    target = target.substr(0, std::min(target.find('#'), target.size()));
    if (target.empty() || target[0] != '/') target.insert(0, "/");
    out.target = SafeTarget(target);
    return out;
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    return Start(url, false, {});
}

std::shared_ptr<HttpRequest>
HttpClient::PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        // Names and values are encoded separately, so a "&" or "=" inside them cannot be taken for
        // a separator: a field a with the value "1&2" becomes "a=1%262".
        body += UrlEncode(name) + "=" + UrlEncode(value);
    }
    return Start(url, true, std::move(body));
}

void HttpClient::Poll() {
    auto& pool = ThePool();
    pool.CutOffLate();
    for (auto& f : pool.TakeFinished()) {
        HttpRequest& r = *f.request;
        r.result = f.outcome.result;
        r.responseCode = f.outcome.responseCode;
        r.text = std::move(f.outcome.text);
        r.error = std::move(f.outcome.error);
        r.isDone = true;
        // Called with the pool unlocked and the request complete, so the callback may start a new
        // request.
        if (HttpClient::onDelivered) HttpClient::onDelivered(r);
    }
}

// Takes the request off the waiting list first, so a second call with the same number returns
// false. It does not call onDelivered.
bool HttpClient::Deliver(long sequence, HttpResult result, long responseCode, std::string text,
                         std::string error) {
    auto it =
        std::find_if(scriptedWaiting.begin(), scriptedWaiting.end(),
                     [sequence](const std::shared_ptr<HttpRequest>& r) { return r->sequence == sequence; });
    if (it == scriptedWaiting.end()) return false;
    std::shared_ptr<HttpRequest> request = *it;
    scriptedWaiting.erase(it);
    request->result = result;
    request->responseCode = responseCode;
    request->text = std::move(text);
    request->error = std::move(error);
    request->isDone = true;
    return true;
}

std::string HttpClient::UrlEncode(const std::string& s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else {
            AppendPercent(out, c);
        }
    }
    return out;
}

std::string HttpClient::Base64Encode(const std::string& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for every three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(static_cast<unsigned char>(bytes[i])) << 16 |
                           uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                           uint32_t(static_cast<unsigned char>(bytes[i + 2]));
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes can remain; the missing ones count as zero bits and padding fills the
    // group. "M" (0x4D) gives the indexes 19 and 16, so "TQ=="; "Ma" gives "TWE=".
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        uint32_t v = uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (left == 2) v |= uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += left == 2 ? alphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Requests dropped here never become done, so code that still holds one must not wait for it.
// Numbering starts again at 1 for the next request.
void HttpClient::Shutdown() {
    ThePool().Stop();
    lastSequence = 0;
    scriptedWaiting.clear();
}

std::size_t HttpClient::ReadyCount() {
    return ThePool().ReadyCount();
}

} // namespace talom::engine
