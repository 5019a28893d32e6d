#pragma once
// The clipboard's shared store: the flat data of the last commit, in a named shared area that
// every process of the user maps. Internal.
//
// Lifetime: the process that first needs the store creates the area and keeps its handle until
// it dies; others map clones. When the creator dies the name goes with it, so each access looks
// the name up again: a process that finds no live area creates a new one and carries over the
// data it still maps, and one that finds another area than the one it maps (told apart by an id
// in its header) moves to it. Lookups, creation and copies run under the kernel layer's robust
// global port lock, so two processes never create it twice and a holder that dies frees it.
//
// Area layout (4-byte words, the area's memory being 4-aligned): id high, id low, generation,
// size of the flat data, capacity; then the flat data. A size above the capacity (a foreign or
// broken area) reads as empty.
//
// Every call is made with the clipboard's process-wide lock held.

#include <yolxx/support/SupportDefs.h>

class YMessage;

constexpr uint32 kYolClipboardCapacity = 1 << 20;

// Replaces data with the store's contents (empty when nothing was committed): false when the
// store cannot be reached or its contents do not read as a message (data is then emptied).
bool yol_clipboard_store_read(YMessage *data);
// Publishes the message: false when it is larger than the capacity or the store cannot be
// reached.
bool yol_clipboard_store_write(const YMessage &data);
// Whether the store holds committed data.
bool yol_clipboard_store_has_data();
