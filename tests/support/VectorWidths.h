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

// Holds the kernels at a width until it ends.
class TKernelWidth {
public:
    TKernelWidth() = default;
    TKernelWidth(const TKernelWidth&) = delete;
    TKernelWidth& operator=(const TKernelWidth&) = delete;
    ~TKernelWidth() { plat::CapKernels(before_); }

    // Skips the running case where the processor lacks the width.
    void Take(plat::TKernels width) {
        if (!plat::KernelsAvailable(width))
            GTEST_SKIP() << "this processor has no " << plat::KernelsName(width);
        plat::CapKernels(width);
    }

private:
    plat::TKernels before_ = plat::ActiveKernels();
};

// A case at each width: TEST_P over the widths its suite is instantiated with.
class TAtEachWidth : public ::testing::TestWithParam<plat::TKernels> {
protected:
    void SetUp() override { width_.Take(GetParam()); }

private:
    TKernelWidth width_;
};

// A fixture's cases at each width, the fixture's own SetUp run at the width; the fixture itself
// still serves TEST_F cases at the widest width.
template <typename Fixture>
class TEachWidthOf : public Fixture, public ::testing::WithParamInterface<plat::TKernels> {
protected:
    void SetUp() override {
        width_.Take(GetParam());
        if (!::testing::Test::IsSkipped()) Fixture::SetUp();
    }

private:
    TKernelWidth width_;
};

// Runs `draw` at the plain width, the one every wider width must give pixel for pixel.
template <typename DrawFn> void AtPlainWidth(const DrawFn& draw) {
    TKernelWidth plain;
    plain.Take(plat::TKernels::Baseline);
    draw();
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
