#include "platform/render/RasterVector.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

TKernels Widest() {
    if (KernelsAvailable(TKernels::Avx512)) return TKernels::Avx512;
    return KernelsAvailable(TKernels::Avx2) ? TKernels::Avx2 : TKernels::Baseline;
}

const char* SettingName(TKernels kernels) {
    switch (kernels) {
    case TKernels::Avx2:
        return "avx2";
    case TKernels::Avx512:
        return "avx512";
    case TKernels::Baseline:
        break;
    }
    return "plain";
}

// The setting's width; unset, the widest. A value it does not know is said once and leaves
// the widest, so a mistyped setting never quietly tests the wrong width as another.
TKernels FromSetting() {
    const char* setting = std::getenv("ZEN_VECTOR_WIDTH");
    if (setting == nullptr || *setting == '\0') return Widest();
    for (const TKernels kernels : {TKernels::Baseline, TKernels::Avx2, TKernels::Avx512})
        if (std::strcmp(setting, SettingName(kernels)) == 0) return std::min(kernels, Widest());
    std::fprintf(stderr, "ZEN_VECTOR_WIDTH=%s is none of plain, avx2, avx512: the widest width is used\n",
                 setting);
    return Widest();
}

// Read by every drawing thread, set between frames.
std::atomic<TKernels>& Active() {
    static std::atomic<TKernels> active{FromSetting()};
    return active;
}

} // namespace

bool KernelsAvailable(TKernels kernels) {
    switch (kernels) {
    case TKernels::Avx2:
        return __builtin_cpu_supports("avx2");
    case TKernels::Avx512:
        // The level's own name is GCC's alone; its AVX-512 features are known to every compiler.
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512vl");
    case TKernels::Baseline:
        return true;
    }
    return false;
}

TKernels ActiveKernels() {
    return Active().load(std::memory_order_relaxed);
}

void CapKernels(TKernels widest) {
    Active().store(std::min(widest, Widest()), std::memory_order_relaxed);
}

const char* KernelsName(TKernels kernels) {
    switch (kernels) {
    case TKernels::Avx2:
        return "AVX2";
    case TKernels::Avx512:
        return "AVX-512";
    case TKernels::Baseline:
        break;
    }
    return "plain";
}

} // namespace plat
