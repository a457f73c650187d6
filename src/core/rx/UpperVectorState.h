#pragma once

namespace vestra {

// Marks the upper halves of the wide vector registers clean (vzeroupper) on
// a processor that has them; does nothing elsewhere. The system's maths
// library picks code for this processor's vector extensions, and after its
// calls the upper halves can be left marked in use: every instruction of the
// baseline instruction set this program is built for then waits on them.
// Called after a run of library maths calls (sine, cosine, logarithm),
// before the vector loops that follow.
void ClearUpperVectorState();

}  // namespace vestra
