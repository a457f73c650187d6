// Builds the four-float, two-channel convolution loop as ConvolveSse2.
#define VESTRA_FIR_LANES 4
#define VESTRA_FIR_NAME ConvolveSse2
#include "core/rx/FirKernelBody.h"
