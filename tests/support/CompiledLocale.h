// A locale compiled for one test from the system's locale sources (the Debian package
// "locales"), so that tests do not depend on the locales a machine has generated. While the
// object lives, the environment names it (LOCPATH, LC_ALL); both are restored afterwards.
#pragma once
#include "TempDir.h"

#include <optional>
#include <string>

namespace zt_test {

class CompiledLocale {
public:
    // name like "en_US" (compiled for UTF-8; "C" needs no compiling). Throws when localedef
    // fails.
    explicit CompiledLocale(const std::string& name);
    ~CompiledLocale();
    CompiledLocale(const CompiledLocale&) = delete;
    CompiledLocale& operator=(const CompiledLocale&) = delete;

private:
    TempDir dir_;
    std::optional<std::string> oldLocPath_;
    std::optional<std::string> oldLcAll_;
    [[maybe_unused]] bool leakChecksOff_ = false;
};

} // namespace zt_test
