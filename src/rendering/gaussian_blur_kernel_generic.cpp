// Built for the baseline instruction set, for processors without AVX2.
#define QUIBBET_BLUR_KERNEL_NAME blurGeneric
#include "rendering/gaussian_blur_kernel.inc"
