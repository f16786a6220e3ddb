#pragma once

#include "engine/core/Routine.h"
#include "engine/net/WebResponse.h"

#include <memory>

namespace wr {

struct WebTransfer;

// A transfer started by Web::get, awaited by a routine:
//     WebResponse page = co_await world().module<Web>().get(address);
// The routine resumes on a later frame, once the response is complete. Dropping the
// request (or stopping the routine that awaits it) aborts the transfer.
class [[nodiscard]] WebRequest {
public:
    explicit WebRequest(std::shared_ptr<WebTransfer> transfer);
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    ~WebRequest();

    bool done() const;
    // Only once done.
    const WebResponse& response() const;
    void abort();

    class Awaiter {
    public:
        Awaiter(std::shared_ptr<WebTransfer> transfer, bool takeResponse);
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter();

        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle routine);
        WebResponse await_resume();

    private:
        std::shared_ptr<WebTransfer> transfer_;
        bool takeResponse_;
    };
    // Awaiting a temporary hands over its response; awaiting a held request copies it.
    Awaiter operator co_await() &&;
    Awaiter operator co_await() &;

private:
    std::shared_ptr<WebTransfer> transfer_;
};

} // namespace wr
