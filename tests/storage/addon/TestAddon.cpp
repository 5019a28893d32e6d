// A tiny add-on for the image tests: one function and one variable to look up.

extern "C" {

__attribute__((visibility("default"))) int
yolxx_test_addon_answer(void)
{
	return 42;
}

__attribute__((visibility("default"))) int yolxx_test_addon_value = 7;

}
