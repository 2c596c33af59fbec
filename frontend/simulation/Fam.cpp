#include "Fam.h"
