#pragma once

// Builds a function once per vector unit (AVX-512, AVX2 and the baseline);
// the program loader picks the widest the processor has. For the loops of
// the receive chain that the compiler turns into vector code. Files using it
// are built without fused multiply-adds, so that every processor computes
// the same values.
#define VESTRA_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
