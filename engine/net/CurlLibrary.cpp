/*
 * Opens a shared library at run time and fills a table of function pointers from it. The
 * constructor looks each function up by name, and the first failure leaves ok() false with its
 * reason in problem(). Callers check ok() before using the table, since a pointer that was not
 * found stays null.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <fmt/format.h>

#include <bit>

namespace wr {

CurlLibrary::CurlLibrary(const char* file) {
    // Never unmapped: the TLS libraries it brings register exit handlers of their own.
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* why = dlerror();
        problem_ = fmt::format("{} could not be opened ({})", file, why ? why : "no reason given");
        return;
    }
    // Set before the lookups, because resolve() can only turn ok_ off and names file_ in its
    // message.
    ok_ = true;
    file_ = file;
    resolve(global_init, "curl_global_init");
    resolve(global_cleanup, "curl_global_cleanup");
    resolve(multi_init, "curl_multi_init");
    resolve(multi_cleanup, "curl_multi_cleanup");
    resolve(multi_add_handle, "curl_multi_add_handle");
    resolve(multi_remove_handle, "curl_multi_remove_handle");
    resolve(multi_perform, "curl_multi_perform");
    resolve(multi_info_read, "curl_multi_info_read");
    resolve(easy_init, "curl_easy_init");
    resolve(easy_cleanup, "curl_easy_cleanup");
    resolve(easy_setopt, "curl_easy_setopt");
    resolve(easy_getinfo, "curl_easy_getinfo");
    resolve(easy_strerror, "curl_easy_strerror");
    resolve(url, "curl_url");
    resolve(url_cleanup, "curl_url_cleanup");
    resolve(url_set, "curl_url_set");
    resolve(url_get, "curl_url_get");
    resolve(url_strerror, "curl_url_strerror");
    resolve(free, "curl_free");
}

CurlLibrary::~CurlLibrary() {
    if (handle_) dlclose(handle_);
}

template <typename F>
void CurlLibrary::resolve(F& function, const char* name) {
    function = std::bit_cast<F>(dlsym(handle_, name));
    // Only the first missing name is recorded; later lookups still fill their pointers but leave
    // problem_ alone.
    if (function || !ok_) return;
    ok_ = false;
    problem_ = fmt::format("{} has no {}", file_, name);
}

} // namespace wr
