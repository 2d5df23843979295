#include "platform/build_info.h"
