// A small console tour of the support classes: strings, the formatting engine, lists and the log.
#include <yolxx/yolxx.h>

#include <stdlib.h>

int main()
{
	YString greeting("hello, world");
	greeting.CapitalizeEachWord().Append("!");
	YOL_OUTPUT("%s\n", greeting.String());

	YList words(0);
	const char *names[] = {"looper", "handler", "message", "messenger"};
	for (const char *name : names)
		words.AddItem((void *)name);
	YString joined;
	for (int i = 0; i < words.CountItems(); i++)
		joined.AppendFormat(i == 0 ? "%s" : ", %s", (const char *)words.ItemAt(i));
	YOL_OUTPUT("%I32i words: %s\n", words.CountItems(), joined.String());

	// The engine truncates instead of rounding: 2/3 prints as 0.66666.
	char *text = y_strdup_printf("%I64i bytes, ratio %g", (long long)1 << 40, 2.0 / 3.0);
	YOL_OUTPUT("%s\n", text);
	free(text);

	YOL_WARNING("%s --- this is how the library warns", "main");
	YOL_OUTPUT("yolxx %d.%d.%d\n", yol_major_version, yol_minor_version, yol_micro_version);
	return 0;
}
