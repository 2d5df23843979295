// Built with AVX2 and FMA enabled; only called when the processor has both.
#define QUIBBET_BLUR_KERNEL_NAME blurAvx2
#define QUIBBET_BLUR_FIR_NAME blurFirAvx2
#include "rendering/gaussian_blur_kernel.inc"
#include "rendering/gaussian_blur_fir.inc"
