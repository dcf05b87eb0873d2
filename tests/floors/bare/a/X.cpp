#include "Y.h"
