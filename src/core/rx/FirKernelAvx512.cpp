// Builds sixteen-float convolution loops, for two and for four channels.
#define VESTRA_FIR_LANES 16
#define VESTRA_FIR_NAME ConvolveAvx512
#define VESTRA_FIR_NAME4 ConvolveAvx512Four
#include "core/rx/FirKernelBody.h"
