/*
 * Compiles the shared C/MT column loop for AVX2, eight floats per vector.
 */
#include "core/tx/CmtKernel.h"

#define VESTRA_CMT_LANES 8
#define VESTRA_CMT_SUFFIX Avx2
#include "core/tx/CmtKernelBody.h"
