#pragma once
// File permissions that bind the test's own thread even when the tests run as the superuser:
// the thread's effective capabilities to pass over file permissions are lowered for the life
// of the object (and raised again after), so that an unreadable file or a folder without
// write permission refuses it as it refuses any user. Capabilities belong to a thread: the
// editor the test drives on this thread meets the same refusals. Binds() is false when that
// could not be arranged (the test should then be skipped).
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

class PermissionsBind {
 public:
  PermissionsBind() {
    if (::geteuid() != 0) {
      m_binds = true;
      return;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    if (::syscall(SYS_capget, &header, m_saved) != 0) return;
    __user_cap_data_struct lowered[2];
    std::memcpy(lowered, m_saved, sizeof lowered);
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) lowered[cap / 32].effective &= ~(1u << (cap % 32));
    header = {_LINUX_CAPABILITY_VERSION_3, 0};
    m_lowered = ::syscall(SYS_capset, &header, lowered) == 0;
    m_binds = m_lowered;
  }
  ~PermissionsBind() {
    if (!m_lowered) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    ::syscall(SYS_capset, &header, m_saved);
  }
  PermissionsBind(const PermissionsBind&) = delete;
  PermissionsBind& operator=(const PermissionsBind&) = delete;

  bool Binds() const { return m_binds; }

 private:
  __user_cap_data_struct m_saved[2] = {};
  bool m_lowered = false;
  bool m_binds = false;
};
