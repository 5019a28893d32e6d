// A folder the table does not know.
#include <yolxx/support/List.h>
