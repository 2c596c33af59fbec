// The outcome of reading or checking input (see formats/status.h).
#pragma once

#include "formats/status.h"

namespace engine {

using formats::Status;

}  // namespace engine
