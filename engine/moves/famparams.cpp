// Placeholder: the move is not written yet; it leaves the chain unchanged.
#include "engine/moves/moves.h"

namespace engine {

void updMeans(Chain&) {}
void updfVar(Chain&) {}
void updfVars(Chain&) {}
void gibbsMeans(Chain&) {}
void gibbsfVar(Chain&) {}
void gibbsfVars(Chain&) {}

}  // namespace engine
