#include "platform/simge.h"

#include <gtest/gtest.h>

TEST(Simge, GomuluPng128x128RgbaOlarakCozulur) {
  const auto png = simge_png();
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  const auto simge = simge_coz();
  ASSERT_TRUE(simge);
  EXPECT_EQ(simge->genislik, 128);
  EXPECT_EQ(simge->yukseklik, 128);
  ASSERT_EQ(simge->rgba.size(), 128u * 128u * 4u);
  // straight alpha: the rounded corner is transparent, the middle opaque
  EXPECT_EQ(simge->rgba[3], 0);
  EXPECT_EQ(simge->rgba[(64 * 128 + 64) * 4 + 3], 255);
}
