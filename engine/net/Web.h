#pragma once

#include "engine/core/WorldModule.h"
#include "engine/net/WebRequest.h"

#include <memory>
#include <string_view>

namespace wr {

class Log;
class World;
struct WebTransfer;

// Web requests of a world. Transfers run alongside the frames: each frame's update hands
// the sockets what is ready and completes the requests that finished, on the main thread,
// so a request never holds up a frame. Addresses come from settings; none is built in.
class Web final : public WorldModule {
public:
    static constexpr float kDefaultTimeoutSeconds = 10;

    explicit Web(World& world);
    ~Web() override;
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    // Starts a GET of `url` at once. Anything but an http or https address is refused
    // (logged) and the request is done before it is awaited. With `maxBytes`, a body larger
    // than that is cut off at the limit and the request fails (NetworkError), so a download
    // meant to be small cannot fill the memory or the disk.
    WebRequest get(std::string_view url, std::size_t maxBytes = 0);

    // From the start of a transfer to its last byte, for the requests started after.
    float timeoutSeconds() const { return timeoutSeconds_; }
    void setTimeoutSeconds(float seconds);

    std::size_t activeCount() const;

    void update() override;

private:
    friend class WebRequest;
    struct Transfers;

    void cancel(WebTransfer& transfer);

    Log& log_;
    float timeoutSeconds_ = kDefaultTimeoutSeconds;
    std::unique_ptr<Transfers> transfers_;
};

} // namespace wr
