// CHR is a value record whose accessors live in the header.
#include "CHR.h"
