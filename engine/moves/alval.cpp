// Placeholder: the move is not written yet; it leaves the chain unchanged.
#include "engine/moves/moves.h"

namespace engine {

void updAlVal(Chain&) {}
void gibbsAlVal(Chain&) {}

}  // namespace engine
