/*
 * Checks the library's three version values against the YOLXX_TEST_ macros.
 */
#include <yolxx/yolxx.h>

#include <gtest/gtest.h>

TEST(Version, BytesMatchTheBuild)
{
	EXPECT_EQ(yol_major_version, YOLXX_TEST_MAJOR);
	EXPECT_EQ(yol_minor_version, YOLXX_TEST_MINOR);
	EXPECT_EQ(yol_micro_version, YOLXX_TEST_MICRO);
}
