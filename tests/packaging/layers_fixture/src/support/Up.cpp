// Reaches up: support below app.
#include <yolxx/app/Message.h>
#include <yolxx/support/List.h>
