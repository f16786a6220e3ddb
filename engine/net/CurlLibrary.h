#pragma once

#include <curl/curl.h>

#include <string>

namespace wr {

// libcurl, opened when a world first makes web requests rather than when the game starts:
// it brings some thirty libraries of its own (TLS, Kerberos, LDAP, compression), whose
// loading was a fifth of a headless start to the first gameplay frame, for requests that
// only a menu's cross-promotion makes. Each function is reached through this table.
class CurlLibrary {
public:
    // Opens `file` (by the loader's usual search); ok() tells whether it and every function
    // below were found, problem() why not.
    explicit CurlLibrary(const char* file = "libcurl.so.4");
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    bool ok() const { return ok_; }
    const std::string& problem() const { return problem_; }

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_strerror) url_strerror = nullptr;
    decltype(&curl_free) free = nullptr;

private:
    template <typename F>
    void resolve(F& function, const char* name);

    std::string file_;
    void* handle_ = nullptr;
    bool ok_ = false;
    std::string problem_;
};

} // namespace wr
