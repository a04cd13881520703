#pragma once

#include <cstdio>
#include <cstdlib>

// A property that must hold for every input: a violation aborts, which the
// fuzzer reports as a crash and the corpus replay test as a failure.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
