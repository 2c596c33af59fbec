// Batch mode on a console program's output stream. A run in batch mode never
// reads its input, so the questions it would ask (quit now? end now?) are not
// shown; the run's last line still ends with a line end. The mark travels
// with the stream, so every prompt of a run sees it without each caller
// passing it on.
#pragma once

#include <iosfwd>

namespace numerics {

// Marks out as the output of a batch run (or unmarks it).
void setBatchConsole(std::ostream& out, bool batch);

// True when out was marked by setBatchConsole(out, true).
bool isBatchConsole(std::ostream& out);

}  // namespace numerics
