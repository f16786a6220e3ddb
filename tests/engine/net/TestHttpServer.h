#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wr::testing {

// A local HTTP server on 127.0.0.1 at a free port with a few fixed pages. It stops by
// itself after kLifetime or kMaxRequests, so a test that goes wrong cannot hang the run.
class TestHttpServer {
public:
    static constexpr auto kLifetime = std::chrono::seconds(30);
    static constexpr int kMaxRequests = 100;
    static constexpr std::size_t kBigSize = 200000;

    // `routes` adds a test's own pages before the server starts.
    explicit TestHttpServer(const std::function<void(httplib::Server&)>& routes = {}) {
        server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
            if (++requests_ <= kMaxRequests) return httplib::Server::HandlerResponse::Unhandled;
            res.status = 503;
            return httplib::Server::HandlerResponse::Handled;
        });
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, rider", "text/plain");
        });
        server_.Get("/bytes",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content(bytesBody(), "image/png"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("it broke", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server_.Get("/redirect-to-file",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        // curl follows redirects to FTP unless told not to.
        server_.Get("/redirect-to-ftp", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/text");
        });
        // Larger than a small download's limit: with its length said up front, and without.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBigSize, 'x'), "application/octet-stream");
        });
        server_.Get("/big-unsized", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= kBigSize) {
                    sink.done();
                    return true;
                }
                const std::string chunk(4096, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Promises more than it sends, then hangs up.
        server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                const std::string part = "{\"Version\": 1, \"AppsList-Android\": [";
                return sink.write(part.data(), part.size());
            });
        });
        if (routes) routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Bound and listening already: connections wait in the backlog until the loop runs.
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            loopEnded_ = true;
        });
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            cv_.wait_for(lock, kLifetime, [this] { return closing_; });
            stopServer();
        });
    }
    ~TestHttpServer() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        cv_.notify_all();
        watchdog_.join();
        thread_.join();
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

    static std::string bytesBody() { return std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12); }

private:
    void stopServer() {
        // stop() does nothing until the loop has started, which would leave it running; on a
        // busy machine the loop's thread may not have run yet however long one waits.
        while (!server_.is_running() && !loopEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server_.stop();
    }

    httplib::Server server_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> loopEnded_{false};
    std::thread thread_;
    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool closing_ = false;
};

// A socket on 127.0.0.1 that listens but never accepts: the kernel completes the
// connection and then nothing ever answers, which only a timeout ends.
class SilentListener {
public:
    SilentListener() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 8);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_;
    int port_ = 0;
};

// A port on 127.0.0.1 that is bound but not listening, so connecting is refused at once.
// It stays bound while the object lives: a port merely found free could be taken by a
// test server running in parallel before the refused connection is tried.
class RefusedPort {
public:
    RefusedPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~RefusedPort() { ::close(fd_); }
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_;
    int port_ = 0;
};

} // namespace wr::testing
