#pragma once
// The consent-string decoder reports every failure as one of these; its caller treats any of
// them as a string it could not decode.

#include <exception>
#include <stdexcept>
#include <string>

namespace sdk {

class DecodingException : public std::runtime_error {
public:
    explicit DecodingException(const std::string& message);
    DecodingException(const std::string& message, std::exception_ptr inner);
    // Takes the inner error's message as its own.
    explicit DecodingException(std::exception_ptr inner);

    // The error that caused this one, or null.
    const std::exception_ptr& Inner() const { return _inner; }

private:
    std::exception_ptr _inner;
};

class ValidationException : public DecodingException {
public:
    using DecodingException::DecodingException;
};

// A read of a field name that no segment has.
class InvalidFieldException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A field's bits run past the end of its segment.
class SubstringException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number too wide for its bit width.
class EncodingException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of an exception_ptr's error, or "" for null or a non-standard error.
std::string MessageOf(const std::exception_ptr& error);

}  // namespace sdk
