#pragma once

// Trace points for the bench's traced build of the program (LD_BENCH_TRACE, built from bench/).
// The shipped program compiles them to nothing: no trace code, no trace text.
//   LD_BENCH_MARK("name");          prints the mark with its time stamp
//   LD_BENCH_HOOK(Call(arguments)); calls ld::bench::Call, e.g. to install the bench's driver
#ifdef LD_BENCH_TRACE
// On the include path of the traced build only.
#include "bench_driver.h"
#include "bench_trace.h"
#define LD_BENCH_MARK(name) ::ld::bench::Mark(name)
#define LD_BENCH_HOOK(call) ::ld::bench::call
#else
#define LD_BENCH_MARK(name) static_cast<void>(0)
#define LD_BENCH_HOOK(call) static_cast<void>(0)
#endif
