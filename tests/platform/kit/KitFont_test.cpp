// Fonts of the kit with the DejaVu core files pinned: the same names and metrics everywhere.

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/kit/Font.h"

namespace {

using namespace yolkit;

const char *kDejaVu = "/usr/share/fonts/truetype/dejavu";

std::string
Pinned()
{
	return std::string(kDejaVu) + "/DejaVuSans.ttf:" + kDejaVu + "/DejaVuSans-Bold.ttf:"
		+ kDejaVu + "/DejaVuSansMono.ttf:" + kDejaVu + "/DejaVuSansMono-Bold.ttf:" + kDejaVu
		+ "/DejaVuSerif.ttf";
}

class KitFont : public testing::Test {
protected:
	void SetUp() override
	{
		setenv("YOLXX_KIT_FONTS", Pinned().c_str(), 1);
		fonts::ReloadForTests();
	}
};

TEST_F(KitFont, Probe)
{
	const int32_t n = count_font_families();
	for (int32_t i = 0; i < n; i++) {
		font_family f;
		ASSERT_EQ(B_OK, get_font_family(i, &f));
		for (int32_t j = 0; j < count_font_styles(f); j++) {
			font_style s;
			get_font_style(f, j, &s);
			printf("%s / %s\n", f, s);
		}
	}
	const BFont *all[3] = {be_plain_font, be_bold_font, be_fixed_font};
	for (const BFont *font : all) {
		font_family f;
		font_style s;
		font->GetFamilyAndStyle(&f, &s);
		font_height h;
		font->GetHeight(&h);
		printf("default %s / %s %g: %.6f %.6f %.6f width %.6f\n", f, s, font->Size(), h.ascent,
			h.descent, h.leading, font->StringWidth("Hello, World"));
	}
}

}  // namespace
