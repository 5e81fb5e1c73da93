// Tests that run once at each vector width: a case's kernels are capped at its width for its
// length, and a width the processor lacks is skipped by name, never passed unrun.
#pragma once

#include "platform/render/RasterVector.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace plat {

// A case's width by name in GoogleTest's reports.
inline void PrintTo(TKernels kernels, std::ostream* out) {
    *out << KernelsName(kernels);
}

} // namespace plat

namespace zentest {

class TAtEachWidth : public ::testing::TestWithParam<plat::TKernels> {
protected:
    void SetUp() override {
        if (!plat::KernelsAvailable(GetParam()))
            GTEST_SKIP() << "this processor has no " << plat::KernelsName(GetParam());
        plat::CapKernels(GetParam());
    }
    void TearDown() override { plat::CapKernels(before_); }

private:
    plat::TKernels before_ = plat::ActiveKernels();
};

// Runs `draw` at the plain width, the one every wider width must give pixel for pixel.
template <typename DrawFn> void AtPlainWidth(const DrawFn& draw) {
    const plat::TKernels before = plat::ActiveKernels();
    plat::CapKernels(plat::TKernels::Baseline);
    draw();
    plat::CapKernels(before);
}

inline std::string WidthName(const ::testing::TestParamInfo<plat::TKernels>& info) {
    switch (info.param) {
    case plat::TKernels::Avx2:
        return "Avx2";
    case plat::TKernels::Avx512:
        return "Avx512";
    case plat::TKernels::Baseline:
        break;
    }
    return "Plain";
}

} // namespace zentest

// Every width; and the vector widths alone, for cases that hold them against the plain one.
#define ZEN_AT_EACH_WIDTH(Suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                                                \
        Width, Suite,                                                                                        \
        ::testing::Values(plat::TKernels::Baseline, plat::TKernels::Avx2, plat::TKernels::Avx512),           \
        zentest::WidthName)
#define ZEN_AT_EACH_VECTOR_WIDTH(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Width, Suite, ::testing::Values(plat::TKernels::Avx2, plat::TKernels::Avx512),  \
                             zentest::WidthName)
