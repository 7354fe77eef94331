#pragma once
// The consent-management result after a consent form closed: the stored consent strings, the
// form's number and how long it was open.

#include <string>

namespace sdk {

class ICmpInfo {
public:
    virtual ~ICmpInfo() = default;
    virtual const std::string& TcfString() const = 0;
    virtual const std::string& AdditionalConsents() const = 0;
    virtual int Num() const = 0;
    virtual float Time() const = 0;
};

}  // namespace sdk
