#pragma once

#include <yolxx/support/SupportDefs.h>

// Owned, growable byte string (UTF-8 by convention).
class YOLXX_EXPORT YString {
public:
	// --- storage and editing ---

	// --- search, replace and remove ---

	// --- comparison, splitting and number conversion ---

private:
};
