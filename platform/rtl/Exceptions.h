// The exception classes of the runtime layer, with the class library's messages.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rtl {

// Root of every error the runtime raises. ClassName() names the class the way the
// class library did, so a handler can show it when the message is empty.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
    std::string Message() const { return what(); }
    virtual const char* ClassName() const { return "Exception"; }
};

#define RTL_EXCEPTION(Name, Base)                                              \
    class Name : public Base {                                                 \
    public:                                                                    \
        using Base::Base;                                                      \
        const char* ClassName() const override { return #Name; }               \
    }

RTL_EXCEPTION(EStreamError, Exception);
RTL_EXCEPTION(EFOpenError, EStreamError);     // "Cannot open file %s"
RTL_EXCEPTION(EFCreateError, EStreamError);   // "Cannot create file %s"
RTL_EXCEPTION(EReadError, EStreamError);      // "Stream read error"
RTL_EXCEPTION(EWriteError, EStreamError);     // "Stream write error"
RTL_EXCEPTION(EListError, Exception);         // "List index out of bounds (%d)"
RTL_EXCEPTION(EConvertError, Exception);      // "'%s' is not a valid integer value"
RTL_EXCEPTION(ERangeError, Exception);        // "Range check error"
RTL_EXCEPTION(EInOutError, Exception);        // "I/O error %d"
RTL_EXCEPTION(EPackError, Exception);         // a resource pack that is refused
RTL_EXCEPTION(EPathError, Exception);         // a path that would leave its folder
RTL_EXCEPTION(ELogError, Exception);          // an uninstall-log entry that would break the line format

#undef RTL_EXCEPTION

// Raisers with the class library's texts.
[[noreturn]] void RaiseOpenError(const std::string& fileName);
[[noreturn]] void RaiseCreateError(const std::string& fileName);
[[noreturn]] void RaiseReadError();
[[noreturn]] void RaiseWriteError();
[[noreturn]] void RaiseListError(int64_t index);
[[noreturn]] void RaiseConvertError(const std::string& text);
[[noreturn]] void RaiseRangeError();
[[noreturn]] void RaiseInOutError(int code);

// StrToInt: a decimal integer (optional sign, optional leading blanks none), else EConvertError.
int StrToInt(const std::string& text);

} // namespace rtl
