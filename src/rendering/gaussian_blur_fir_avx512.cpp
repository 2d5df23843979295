// The short blur built with AVX-512 (byte and word instructions); only
// called when the processor has them.
#define QUIBBET_BLUR_FIR_NAME blurFirAvx512
#include "rendering/gaussian_blur_fir.inc"
