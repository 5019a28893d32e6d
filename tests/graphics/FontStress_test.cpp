// Several threads copy one font, change its attributes and family, measure with it and its
// copies, and rebuild the registry under them; run under ThreadSanitizer this checks the lock
// order (registry, records, engine) and that no font reaches a deleted engine.

#include <yolxx/graphics/Font.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/FontTestUtil.h"

using namespace font_test;

namespace {

constexpr int kRounds = 3000;
constexpr auto kDeadline = std::chrono::seconds(20);

typedef FontTest FontStressTest;

TEST_F(FontStressTest, CopiesAndChangesOfOneFontAgainstTheRegistrysLocks)
{
	Init();
	YFont shared(*yol_plain_font);
	const auto deadline = std::chrono::steady_clock::now() + kDeadline;
	std::atomic<bool> late{false};
	std::atomic<int64_t> measured{0};

	auto inTime = [&] {
		if (std::chrono::steady_clock::now() < deadline)
			return true;
		late = true;
		return false;
	};

	std::vector<std::thread> threads;
	// Copy, compare, measure the copies.
	for (int t = 0; t < 2; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < kRounds && inTime(); i++) {
				YFont copy(shared);
				YFont assigned;
				assigned = shared;
				(void)(copy == shared);
				float width = copy.StringWidth("copies measure", -1)
					+ assigned.StringWidth("\xC3\xA9t\xC3\xA9", 4);
				int32 count = 0;
				delete[] copy.CharWidths("a\xE2\x82\xAC", &count);
				y_font_height height;
				assigned.GetHeight(&height);
				if (width >= 0)
					measured++;
			}
		});
	}
	// Change the one font's attributes and family, and measure it directly.
	threads.emplace_back([&] {
		const char *styles[][2] = {{"helvetica", "bold"}, {"times", "medium"},
			{"DejaVu Sans", "Book"}};
		for (int i = 0; i < kRounds && inTime(); i++) {
			shared.SetSize(10 + (float)(i % 7));
			shared.SetSpacing((float)(i % 3) * 0.1f);
			shared.SetShear(60 + (float)(i % 50));
			shared.SetBoldStyle(i % 2 == 0);
			shared.SetFamilyAndStyle(styles[i % 3][0], styles[i % 3][1]);
			shared.StringWidth("the shared font");
			(void)shared.FamilyAndStyle();
			(void)NamesOf(shared);
		}
	});
	// Rebuild the registry now and then: every engine goes and new ones come.
	threads.emplace_back([&] {
		for (int i = 0; i < kRounds / 20 && inTime(); i++) {
			ASSERT_TRUE(yol_update_font_families(false));
			if (yol_font_lock()) {
				for (int32 f = 0; f < yol_count_font_families(); f++) {
					const char *family = NULL;
					if (yol_get_font_family(f, &family) == Y_OK)
						(void)yol_count_font_styles(family);
				}
				yol_font_unlock();
			}
			std::this_thread::yield();
		}
	});
	for (std::thread &thread : threads)
		thread.join();
	EXPECT_FALSE(late) << "the stress ran out of time";
	EXPECT_GT(measured, 0);
	EXPECT_GT(shared.Size(), 0);
}

}	// namespace
