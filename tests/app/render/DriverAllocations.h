#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace stackyard::app {

// Mesa's driver keeps some start-up allocations for the life of the process and
// is unloaded before the leak check can name it; they are not ours to free.
// While one of these lives, the leak check leaves new allocations alone.
struct DriverAllocations {
    DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace stackyard::app
