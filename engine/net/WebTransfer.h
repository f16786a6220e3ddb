#pragma once

#include "engine/core/Routine.h"
#include "engine/net/WebResponse.h"

#include <curl/curl.h>

#include <array>

namespace wr {

class Web;

// One GET, shared by its WebRequest and, while it runs, the Web module.
struct WebTransfer {
    WebResponse response;
    bool done = false;
    Routine::Handle waiter; // the routine suspended on it; cleared when that one goes away
    Web* web = nullptr;     // while the transfer runs; cleared if the module goes first
    CURL* easy = nullptr;
    std::size_t maxBytes = 0; // 0: no limit
    bool tooLarge = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};
};

} // namespace wr
