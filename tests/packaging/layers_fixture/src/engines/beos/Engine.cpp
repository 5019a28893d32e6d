// Allowed: engines use every library layer and the platform kit.
#include <yolxx/app/Looper.h>
#include <yolxx/xml/SimpleXmlNode.h>
#include "platform/kit/Kit.h"
