#include "engine/net/WebRequest.h"

#include "engine/net/Web.h"
#include "engine/net/WebTransfer.h"

#include <cassert>
#include <utility>

namespace wr {

WebRequest::WebRequest(std::shared_ptr<WebTransfer> transfer) : transfer_(std::move(transfer)) { assert(transfer_); }

WebRequest::WebRequest(WebRequest&&) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        abort();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

WebRequest::~WebRequest() { abort(); }

bool WebRequest::done() const { return transfer_ && transfer_->done; }

const WebResponse& WebRequest::response() const {
    assert(done());
    return transfer_->response;
}

void WebRequest::abort() {
    if (!transfer_ || transfer_->done) return;
    if (transfer_->web) transfer_->web->cancel(*transfer_);
}

WebRequest::Awaiter WebRequest::operator co_await() && { return Awaiter(transfer_, true); }

WebRequest::Awaiter WebRequest::operator co_await() & { return Awaiter(transfer_, false); }

WebRequest::Awaiter::Awaiter(std::shared_ptr<WebTransfer> transfer, bool takeResponse)
    : transfer_(std::move(transfer)), takeResponse_(takeResponse) {
    assert(transfer_); // a moved-from request cannot be awaited
}

// Also runs when the awaiting routine is stopped mid-wait, so the module never resumes a
// routine that is gone.
WebRequest::Awaiter::~Awaiter() { transfer_->waiter = {}; }

bool WebRequest::Awaiter::await_ready() const noexcept { return transfer_->done; }

void WebRequest::Awaiter::await_suspend(Routine::Handle routine) {
    assert(!transfer_->waiter); // one routine awaits a request at a time
    transfer_->waiter = routine;
}

WebResponse WebRequest::Awaiter::await_resume() {
    if (takeResponse_) return std::move(transfer_->response);
    return transfer_->response;
}

} // namespace wr
