#include "engine/net/Web.h"

#include "engine/core/World.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebTransfer.h"

#include <fmt/format.h>

#include <cassert>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace wr {

namespace {

constexpr long kMaxRedirects = 5;

// Addresses come from settings and downloaded lists; a control byte would garble the log.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

// Why the address is not fetched, or empty. Parsed by curl itself, so what is accepted here
// is exactly what it will request.
std::string addressProblem(const CurlLibrary& curl, std::string_view url) {
    if (url.empty()) return "the address is empty";
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl.url(), curl.url_cleanup);
    if (!parsed) return "out of memory";
    const std::string text(url);
    if (CURLUcode rc = curl.url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK)
        return fmt::format("it is not a valid address ({})", curl.url_strerror(rc));
    char* scheme = nullptr;
    if (curl.url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return "it has no scheme";
    const std::string lower = scheme; // curl hands the scheme back in lower case
    curl.free(scheme);
    if (lower != "http" && lower != "https") return fmt::format("only http and https are fetched, not {}", lower);
    return {};
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<WebTransfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->maxBytes > 0 && transfer->response.body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // curl ends the transfer with a write error
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

void finishEarly(WebTransfer& transfer, WebStatus status, std::string error) {
    transfer.response = WebResponse{status, 0, {}, std::move(error)};
    transfer.done = true;
}

WebResponse responseFor(const CurlLibrary& curl, WebTransfer& transfer, CURLcode result) {
    WebResponse r;
    curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &r.httpCode);
    if (result == CURLE_OK) {
        r.status = r.httpCode >= 400 ? WebStatus::HttpError : WebStatus::Success;
        if (r.status == WebStatus::HttpError) r.error = fmt::format("HTTP {}", r.httpCode);
        r.body = std::move(transfer.response.body);
        return r;
    }
    // A cut-off body is no use to anyone, so only answered requests carry one.
    r.status = result == CURLE_OPERATION_TIMEDOUT ? WebStatus::Timeout : WebStatus::NetworkError;
    if (transfer.tooLarge)
        r.error = fmt::format("the response is larger than {} bytes", transfer.maxBytes);
    else
        r.error = transfer.errorText[0] != '\0' ? std::string(transfer.errorText.data()) : curl.easy_strerror(result);
    return r;
}

} // namespace

struct Web::Transfers {
    CurlLibrary curl;
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::shared_ptr<WebTransfer>> running;

    void release(WebTransfer& transfer) {
        curl.multi_remove_handle(multi, transfer.easy);
        curl.easy_cleanup(transfer.easy);
        running.erase(transfer.easy);
    }
};

Web::Web(World& world) : log_(world.log()), transfers_(std::make_unique<Transfers>()) {
    CurlLibrary& curl = transfers_->curl;
    if (!curl.ok()) {
        log_.write(fmt::format("Web: curl could not be loaded: {}; every request will fail", curl.problem()));
        return;
    }
    // Counted by curl, so every world may pair its own init and cleanup.
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log_.write("Web: curl could not be initialised");
    transfers_->multi = curl.multi_init();
    if (!transfers_->multi) log_.write("Web: curl could not be initialised; every request will fail");
}

Web::~Web() {
    while (!transfers_->running.empty()) {
        std::shared_ptr<WebTransfer> transfer = transfers_->running.begin()->second;
        transfers_->release(*transfer);
        transfer->easy = nullptr;
        transfer->web = nullptr;
        finishEarly(*transfer, WebStatus::NetworkError, "the world closed before the transfer ended");
    }
    if (!transfers_->curl.ok()) return;
    if (transfers_->multi) transfers_->curl.multi_cleanup(transfers_->multi);
    transfers_->curl.global_cleanup();
}

WebRequest Web::get(std::string_view url, std::size_t maxBytes) {
    auto transfer = std::make_shared<WebTransfer>();
    const CurlLibrary& curl = transfers_->curl;
    if (!curl.ok()) {
        finishEarly(*transfer, WebStatus::NetworkError, "curl could not be loaded");
        return WebRequest(transfer);
    }
    if (std::string problem = addressProblem(curl, url); !problem.empty()) {
        log_.write(fmt::format("Web request refused for \"{}\": {}", printable(url), problem));
        finishEarly(*transfer, WebStatus::Refused, std::move(problem));
        return WebRequest(transfer);
    }
    CURL* easy = transfers_->multi ? curl.easy_init() : nullptr;
    if (!easy) {
        finishEarly(*transfer, WebStatus::NetworkError, "curl could not start a transfer");
        return WebRequest(transfer);
    }
    const std::string text(url);
    const long timeoutMs = std::lround(timeoutSeconds_ * 1000);
    curl.easy_setopt(easy, CURLOPT_URL, text.c_str());
    // Also holds for redirects, which curl would otherwise follow to FTP.
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Signals would reach the game's own threads; the threaded resolver needs none.
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "wildride");
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText.data());
    // Counted as delivered, after decompression, so a small compressed body cannot unpack
    // into a huge one.
    transfer->maxBytes = maxBytes;
    if (curl.multi_add_handle(transfers_->multi, easy) != CURLM_OK) {
        curl.easy_cleanup(easy);
        finishEarly(*transfer, WebStatus::NetworkError, "curl could not queue the transfer");
        return WebRequest(transfer);
    }
    transfer->easy = easy;
    transfer->web = this;
    transfers_->running.emplace(easy, transfer);
    return WebRequest(transfer);
}

void Web::setTimeoutSeconds(float seconds) {
    // Zero would mean "never" to curl, the one thing a timeout is there to prevent.
    if (!(seconds >= 0.001f)) {
        log_.write(fmt::format("Web: timeout of {} s ignored; it stays {} s", seconds, timeoutSeconds_));
        return;
    }
    timeoutSeconds_ = seconds;
}

std::size_t Web::activeCount() const { return transfers_->running.size(); }

void Web::update() {
    if (transfers_->running.empty()) return;
    const CurlLibrary& curl = transfers_->curl;
    int stillRunning = 0;
    curl.multi_perform(transfers_->multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl.multi_info_read(transfers_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const CURLcode result = message->data.result; // `message` dies with its handle below
        auto it = transfers_->running.find(message->easy_handle);
        assert(it != transfers_->running.end());
        std::shared_ptr<WebTransfer> transfer = it->second;
        transfer->response = responseFor(curl, *transfer, result);
        transfers_->release(*transfer);
        transfer->easy = nullptr;
        transfer->web = nullptr;
        transfer->done = true;
        // Resumed in the next frame's routine phase, through the scheduler, so a routine
        // stopped in between is never resumed.
        if (Routine::Handle waiter = std::exchange(transfer->waiter, {})) detail::waitFrame(waiter);
    }
}

void Web::cancel(WebTransfer& transfer) {
    assert(transfer.web == this && transfer.easy);
    transfers_->release(transfer);
    transfer.easy = nullptr;
    transfer.web = nullptr;
    finishEarly(transfer, WebStatus::NetworkError, "aborted");
}

} // namespace wr
