/*
 * Compiles the shared C/MT column loop for SSE2, four floats per vector.
 */
#include "core/tx/CmtKernel.h"

#define VESTRA_CMT_LANES 4
#define VESTRA_CMT_SUFFIX Sse2
#include "core/tx/CmtKernelBody.h"
