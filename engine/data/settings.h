// The engine's settings: the analysis parameter file's record with its
// defaults (see formats/analysis_settings.h).
#pragma once

#include "formats/analysis_settings.h"

namespace engine {

using formats::AnalysisSettings;

}  // namespace engine
