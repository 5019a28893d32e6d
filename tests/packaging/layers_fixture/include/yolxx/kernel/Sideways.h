#pragma once
// Sideways: kernel beside xml.
#include <yolxx/xml/SimpleXmlNode.h>
#include <yolxx/yolxx.h>
