#pragma once
// Everything yolxx offers: a program needs only this header and -lyolxx.

// support
#include <yolxx/support/SupportDefs.h>
#include <yolxx/support/List.h>
#include <yolxx/support/String.h>
#include <yolxx/support/Printf.h>
#include <yolxx/support/Log.h>
#include <yolxx/support/UTF8.h>
#include <yolxx/support/GetHex.h>
#include <yolxx/support/StringArray.h>

// kernel
#include <yolxx/kernel/Time.h>
#include <yolxx/kernel/KernelLocker.h>
#include <yolxx/kernel/SimpleLocker.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Area.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Port.h>

// storage
#include <yolxx/storage/Directory.h>
#include <yolxx/storage/Entry.h>
#include <yolxx/storage/File.h>
#include <yolxx/storage/FindDirectory.h>
#include <yolxx/storage/Image.h>
#include <yolxx/storage/Path.h>
#include <yolxx/storage/StorageDefs.h>
#include <yolxx/storage/Volume.h>
#include <yolxx/storage/VolumeRoster.h>

// xml
#include <yolxx/xml/SimpleXmlNode.h>

// graphics
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Polygon.h>
#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/graphics/FontDefs.h>
#include <yolxx/graphics/FontEngine.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/graphics/GraphicsWindowDefs.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GuiEvents.h>

// render
#include <yolxx/render/RenderDefs.h>
#include <yolxx/render/LineGenerator.h>
#include <yolxx/render/EllipseColumns.h>
#include <yolxx/render/ArcGenerator.h>
#include <yolxx/render/Render.h>
#include <yolxx/render/Pixmap.h>

// app
#include <yolxx/app/TypeConstants.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Archivable.h>
#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Handler.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/app/MessageFilter.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/MessageRunner.h>
#include <yolxx/app/Invoker.h>
#include <yolxx/app/Cursor.h>
#include <yolxx/app/Clipboard.h>
#include <yolxx/app/Application.h>

// interface
#include <yolxx/interface/Bitmap.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/ThemeEngine.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

// controls and menus
#include <yolxx/controls/Alert.h>
#include <yolxx/controls/Box.h>
#include <yolxx/controls/Button.h>
#include <yolxx/controls/CheckBox.h>
#include <yolxx/controls/ColorControl.h>
#include <yolxx/controls/Control.h>
#include <yolxx/controls/ListItem.h>
#include <yolxx/controls/ListView.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuBar.h>
#include <yolxx/controls/MenuField.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/MenuSeparatorItem.h>
#include <yolxx/controls/OutlineListView.h>
#include <yolxx/controls/PopUpMenu.h>
#include <yolxx/controls/RadioButton.h>
#include <yolxx/controls/ScrollBar.h>
#include <yolxx/controls/ScrollView.h>
#include <yolxx/controls/StatusBar.h>
#include <yolxx/controls/StringItem.h>
#include <yolxx/controls/StringView.h>
#include <yolxx/controls/SubmenuWindow.h>
#include <yolxx/controls/Tab.h>
#include <yolxx/controls/TabView.h>
#include <yolxx/controls/TextControl.h>
#include <yolxx/controls/TextEditable.h>
#include <yolxx/controls/TextView.h>
