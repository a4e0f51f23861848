/*
 * Defines an assertion with two forms: when enabled, a false condition logs its location, text and
 * message and aborts; otherwise nothing is evaluated.
 */
#pragma once
// TV_ASSERT catches programmer errors; it is compiled in for debug and sanitizer builds only.
#include "platform/core/Log.h"

#include <cstdlib>

#if defined(TV_ASSERTS) && TV_ASSERTS
#define TV_ASSERT(cond, ...)                                                        \
    do {                                                                            \
        if (!(cond)) {                                                              \
            ::tv::log::error("assert", "{}:{}: {} — {}", __FILE__, __LINE__, #cond, \
                             ::fmt::format(__VA_ARGS__));                           \
            std::abort();                                                           \
        }                                                                           \
    } while (false)
#else
// sizeof still makes the compiler check the condition but does not run it, so a condition must not
// have side effects the program relies on.
#define TV_ASSERT(cond, ...)   \
    do {                       \
        (void)sizeof(!(cond)); \
    } while (false)
#endif
