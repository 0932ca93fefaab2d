#pragma once

// Whether the vector paths are compiled. Every one has a portable scalar twin
// that gives the same bytes; building with CUPRENA_PORTABLE compiles the twins
// alone, so that they are tested on machines that have the vector units too.
#if defined(__SSE2__) && !defined(CUPRENA_PORTABLE)
#define CUPRENA_SSE2 1
#include <emmintrin.h>
#endif
