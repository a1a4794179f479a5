#include "fixedworkarea.h"
