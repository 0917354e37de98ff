#pragma once

#include "platform/text/FontSet.h"

#include <gtest/gtest.h>

// Points the shared font set at the fonts the build copied into the install dir.
class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::text::FontSet::useDirectory(TALVANI_TEST_FONTS); }
};
