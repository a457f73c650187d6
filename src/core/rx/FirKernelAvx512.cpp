#define VESTRA_FIR_LANES 16
#define VESTRA_FIR_NAME ConvolveAvx512
#include "core/rx/FirKernelBody.h"
