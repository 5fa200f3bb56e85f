// A test hook of product code set for one scope: the hook it replaced comes back however the
// test ends (an assertion that returns early, an exception).
//
//   zt_test::ScopedHook hook(TWorkFolder::SetStartHook, [&](TWorkFolder::TStartStep step) { ... });
//
// Set is the product's setter, which installs a hook and returns the one it replaces.
#pragma once
#include <type_traits>
#include <utility>

namespace zt_test {

template <class Hook>
class ScopedHook {
public:
    ScopedHook(Hook (*Set)(Hook), std::type_identity_t<Hook> NewHook) : set_(Set), previous_(Set(std::move(NewHook))) {}
    ~ScopedHook() { set_(std::move(previous_)); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook (*set_)(Hook);
    Hook previous_;
};

} // namespace zt_test
