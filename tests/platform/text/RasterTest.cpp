/*
 * Draws short texts into a TextBox, rasterizes them and judges the returned RGBA bytes: picture
 * size, colour, amount of ink, and whether one picture is handed out again until something
 * changes. The fixture adds nothing to its base, which sets the font directory once for the suite,
 * and each test builds its own box.
 */
#include "TextTestFonts.h"

#include "platform/TextBox.h"

using namespace platform;

namespace {

class RasterTest : public TextTest { };

long inkedPixels(Image const& img)
{
    long n = 0;
    // Index 3 is the alpha byte of the first four-byte pixel, so a faint edge pixel counts as much
    // as a solid one.
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        n += img.rgba[i] > 0;
    return n;
}

TEST_F(RasterTest, DrawsTheTextInItsColourInsideTheBox)
{
    TextBox b(200, 50);
    TextFormat f;
    f.size = 30;
    f.color = 0x3366CC;
    b.setDefaultTextFormat(f);
    b.setText("Hi");
    auto img = b.rasterize(2.0);
    ASSERT_EQ(img->width, 400);
    ASSERT_EQ(img->height, 100);
    EXPECT_GT(inkedPixels(*img), 100);
    for (size_t i = 0; i < img->rgba.size(); i += 4) {
        if (img->rgba[i + 3] == 0)
            continue;
        // The colour must be exact even on half-covered edge pixels, so the bytes are not
        // premultiplied by alpha.
        ASSERT_EQ(img->rgba[i], 0x33);
        ASSERT_EQ(img->rgba[i + 1], 0x66);
        ASSERT_EQ(img->rgba[i + 2], 0xCC);
    }
}

TEST_F(RasterTest, EveryCatalogueScriptLeavesInk)
{
    for (char const* word : { "Yes", "是", "예", "כן", "نعم", "हाँ", "হ্যাঁ", "ใช่", "បាទ", "ແມ່ນ", "დიახ", "Այո", "ਹਾਂ", "ஆம்", "అవును" }) {
        TextBox b(200, 60);
        TextFormat f;
        f.size = 30;
        b.setDefaultTextFormat(f);
        b.setText(word);
        EXPECT_GT(inkedPixels(*b.rasterize(1.0)), 30) << word;
    }
}

TEST_F(RasterTest, PictureIsKeptUntilTheBoxChanges)
{
    TextBox b(100, 40);
    b.setText("abc");
    auto first = b.rasterize(1.0);
    // Compares the handles, not the pixels: an unchanged box at the same scale must return the
    // same picture.
    EXPECT_EQ(b.rasterize(1.0), first);
    uint64_t rev = b.revision();
    TextFormat f = b.currentFormat();
    f.color = 0xFF0000;
    b.setTextFormat(f);
    EXPECT_NE(b.revision(), rev);
    auto second = b.rasterize(1.0);
    EXPECT_NE(second, first);
    EXPECT_NE(b.rasterize(2.0), second);
}

TEST_F(RasterTest, EmptyTextGivesATransparentPicture)
{
    TextBox b(50, 20);
    auto img = b.rasterize(1.0);
    EXPECT_EQ(img->width, 50);
    EXPECT_EQ(inkedPixels(*img), 0);
}

}
