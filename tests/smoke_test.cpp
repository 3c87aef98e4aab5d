/*
 * Checks that the engine links and counts one frame.
 */
#include "platform/engine/Engine.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { dk::Engine e; e.Frame(0.016f); EXPECT_EQ(e.time().frameCount, 1); }
