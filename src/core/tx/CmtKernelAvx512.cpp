/*
 * Compiles the shared C/MT column loop for AVX-512, sixteen floats per vector.
 */
#include "core/tx/CmtKernel.h"

#define VESTRA_CMT_LANES 16
#define VESTRA_CMT_SUFFIX Avx512
#include "core/tx/CmtKernelBody.h"
