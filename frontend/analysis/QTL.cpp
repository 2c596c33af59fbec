// QTL is a value record whose accessors live in the header.
#include "QTL.h"
