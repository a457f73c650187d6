// Builds the eight-float, two-channel convolution loop as ConvolveAvx2.
#define VESTRA_FIR_LANES 8
#define VESTRA_FIR_NAME ConvolveAvx2
#include "core/rx/FirKernelBody.h"
