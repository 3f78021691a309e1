/*
 * Hands out process-wide kind numbers from zero up, none given twice.
 */
#include "platform/scene/OneOfAKind.h"

#include <atomic>

namespace stackyard {

size_t OneOfAKind::NextKind() {
    static std::atomic<size_t> next{0};
    return next++;
}

}  // namespace stackyard
