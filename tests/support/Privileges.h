#pragma once
// Root as an ordinary user sees files: CI runs the tests as root, who reads
// and writes any file and folder whatever its permissions. While one of these
// lives, the calling thread holds no capability that overrides them, so that
// a file without read permission is unreadable and a folder without write
// permission unwritable, as for any user; the capabilities come back after.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;
    ~AsOrdinaryUser() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    // Whether permissions now bind this thread (always, for a user who is not root).
    bool Binding() const { return dropped_ || ::geteuid() != 0; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};
