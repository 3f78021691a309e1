#pragma once

#include <string>

#include "platform/services/JsonText.h"  // JsonString, for the trace's strings

namespace stackyard::app {

// A number with a fixed count of decimals: the same value always prints the
// same bytes, which the byte-identical trace relies on.
std::string JsonFixed(double value, int decimals);

}  // namespace stackyard::app
