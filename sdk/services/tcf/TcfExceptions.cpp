/*
 * Builds decoding errors that keep their cause, rethrowing a stored error only to read its text.
 */
#include "sdk/services/tcf/TcfExceptions.h"

namespace sdk {

std::string MessageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

DecodingException::DecodingException(const std::string& message) : std::runtime_error(message) {}

DecodingException::DecodingException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), _inner(std::move(inner)) {}

// The base is built before _inner, so the message is read before the pointer is moved from.
DecodingException::DecodingException(std::exception_ptr inner)
    : std::runtime_error(MessageOf(inner)), _inner(std::move(inner)) {}

}  // namespace sdk
