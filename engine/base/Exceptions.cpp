/*
 * Turns an exception pointer into text by rethrowing it.
 */
#include "engine/base/Exceptions.h"

namespace wr {

std::string describeException(const std::exception_ptr& error) {
    // Rethrowing a null pointer is undefined, so null is answered first.
    if (!error) return "no exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

} // namespace wr
