#pragma once
// The application's graphics engine, for the layers above (windows, views, bitmaps). Internal.

class YGraphicsEngine;

// The engine of yol_app, or NULL without an application or without an engine. Read under the
// handler-operator locker; the engine lives as long as the application.
YGraphicsEngine *yol_app_graphics_engine();
