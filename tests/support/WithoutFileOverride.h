// Lowers the calling thread's effective capabilities so that file and folder permissions hold
// for root too (a read-only folder cannot be emptied); they come back when it goes. For any
// other user it does nothing: the permissions hold already.
#pragma once
#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zt_test {

class WithoutFileOverride {
public:
    WithoutFileOverride()
    {
        if (::geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, data_) != 0) return;
        saved_ = true;
        std::memcpy(old_, data_, sizeof data_);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            data_[cap / 32].effective &= ~(1u << (cap % 32));
        ::syscall(SYS_capset, &header_, data_);
    }
    ~WithoutFileOverride()
    {
        if (saved_) ::syscall(SYS_capset, &header_, old_);
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    __user_cap_header_struct header_ {};
    __user_cap_data_struct data_[2] {};
    __user_cap_data_struct old_[2] {};
    bool saved_ = false;
};

} // namespace zt_test
