#pragma once
// The built-in pictures of the alert types (XPM lines as YPixmap::DrawXPM takes them). Internal.

#include <yolxx/controls/Alert.h>

// The picture of a type, NULL for Y_EMPTY_ALERT and any type without one.
const char **yol_alert_icon(y_alert_type type);
