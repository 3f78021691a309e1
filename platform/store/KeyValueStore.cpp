#include "platform/store/KeyValueStore.h"

namespace stackyard {

// Defined out of line so the vtable has one home.
KeyValueStore::~KeyValueStore() = default;

}  // namespace stackyard
