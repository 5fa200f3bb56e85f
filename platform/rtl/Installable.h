// A service that tests can replace: the installed object when there is one, else one
// default object made on first use.
#pragma once

namespace rtl {

template <class Interface, class Default>
class TInstallable {
public:
    static Interface& Get()
    {
        static Default standard;
        return installed_ ? *installed_ : standard;
    }

    // Installs a replacement (not owned); nullptr restores the default. Returns the previous one.
    static Interface* Set(Interface* replacement)
    {
        Interface* previous = installed_;
        installed_ = replacement;
        return previous;
    }

private:
    static inline Interface* installed_ = nullptr;
};

} // namespace rtl
