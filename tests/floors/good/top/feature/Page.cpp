#include "low/Base.h"
#include "mid/room/deep/Thing.h"
