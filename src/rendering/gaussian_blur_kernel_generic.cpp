// Built for the baseline instruction set, for processors without AVX2.
#define QUIBBET_BLUR_KERNEL_NAME blurGeneric
#define QUIBBET_BLUR_FIR_NAME blurFirGeneric
#include "rendering/gaussian_blur_kernel.inc"
#include "rendering/gaussian_blur_fir.inc"
