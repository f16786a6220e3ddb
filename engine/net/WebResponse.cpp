/*
 * Maps each WebStatus to its enumerator's spelling as a string literal, or to "?" for a value
 * outside the enumeration.
 */
#include "engine/net/WebResponse.h"

namespace wr {

std::string_view toString(WebStatus status) {
    switch (status) {
    case WebStatus::Success:
        return "Success";
    case WebStatus::NetworkError:
        return "NetworkError";
    case WebStatus::HttpError:
        return "HttpError";
    case WebStatus::Timeout:
        return "Timeout";
    case WebStatus::Refused:
        return "Refused";
    }
    return "?";
}

} // namespace wr
