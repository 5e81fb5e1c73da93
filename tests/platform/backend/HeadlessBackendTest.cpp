/*
 * Drives THeadlessBackend by hand and checks what it hands back through the backend interface.
 * Keys and mouse motion go in through setters and come out in a sample, while queued events come
 * out one per poll.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(HeadlessBackend, SampleTakesTheMotionSinceThePreviousSample) {
    THeadlessBackend backend;
    backend.MoveMouse(3, -2);
    backend.MoveMouse(1, 1);
    backend.SetKey(30, true);
    TInputSample sample;
    backend.SampleInput(sample);
    // Both moves add up, 3 + 1 and -2 + 1. Taking the sample uses the motion up, but not the key
    // state.
    EXPECT_EQ(sample.MouseDX, 4);
    EXPECT_EQ(sample.MouseDY, -1);
    EXPECT_TRUE(sample.Keys[30]);
    backend.SampleInput(sample);
    EXPECT_EQ(sample.MouseDX, 0);
    EXPECT_TRUE(sample.Keys[30]) << "a held key stays down";
}

TEST(HeadlessBackend, EventsComeOutInOrder) {
    THeadlessBackend backend;
    backend.QueueKeyDown(112);
    backend.QueueKeyDown(27, true);
    backend.QueueQuit();
    TBackendEvent event;
    ASSERT_TRUE(backend.PollEvent(event));
    EXPECT_EQ(event.VirtualKey, 112);
    ASSERT_TRUE(backend.PollEvent(event));
    EXPECT_TRUE(event.Repeat);
    ASSERT_TRUE(backend.PollEvent(event));
    EXPECT_EQ(event.Kind, TEventKind::Quit);
    EXPECT_FALSE(backend.PollEvent(event));
}

TEST(HeadlessBackend, SetBackendReplacesTheQuietStandIn) {
    THeadlessBackend backend;
    backend.CounterValue = 1234;
    SetBackend(&backend);
    EXPECT_EQ(Backend().Counter(), 1234u);
    // Also drops the global pointer to the local backend before that goes out of scope.
    SetBackend(nullptr);
    EXPECT_NE(Backend().OpenWindow({}), 0) << "the stand-in has no window";
}

} // namespace
} // namespace plat
