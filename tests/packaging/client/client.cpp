/*
 * Prints the library's major, minor and micro version numbers.
 */
#include <yolxx/yolxx.h>

#include <cstdio>

int main()
{
	printf("yolxx %d.%d.%d\n", yol_major_version, yol_minor_version, yol_micro_version);
	return 0;
}
