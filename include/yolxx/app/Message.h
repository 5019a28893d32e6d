#pragma once
// The unit of communication of the library: a 32-bit `what` code, named fields of typed values
// and the routing data the messaging classes fill in (target handler, reply handler, reply port).
//
// Fields keep the order in which their names were first added, and items keep their order within
// a name; a name holds items of one type only. The flat form (Flatten/Unflatten) is the format of
// nested messages, of reply ports and of files: little-endian, a 61-byte header, then one record
// per item in that order.
//
// | type code                     | item bytes                                           |
// | Y_BOOL_TYPE, Y_INT8_TYPE      | 1 (a bool is 0 or 1)                                 |
// | Y_INT16_TYPE                  | 2                                                    |
// | Y_INT32_TYPE, Y_FLOAT_TYPE    | 4                                                    |
// | Y_INT64_TYPE, Y_DOUBLE_TYPE   | 8                                                    |
// | Y_POINT_TYPE                  | 8: float x, y                                        |
// | Y_RECT_TYPE                   | 16: float left, top, right, bottom                   |
// | Y_STRING_TYPE                 | the text and its NUL                                 |
// | Y_POINTER_TYPE                | the pointer itself, kept; meaningful in this process |
// | Y_MESSENGER_TYPE              | 44: uint32 40 (native order), the flat messenger     |
// | Y_MESSAGE_TYPE                | the message's flat form                              |
// | Y_ANY_TYPE, Y_MIME_TYPE, ...  | untyped bytes                                        |
//
// A copied item owns a block of its bytes; an item that is not copied keeps the caller's pointer,
// whose memory stays the caller's. Items of the fixed-size types above are refused unless they
// have their type's size (or no data at all), so a typed Find never reads past an item.
//
// Lookups by name take constant time on average, however many fields a message holds.
//
// Not locked: one thread uses a message at a time. Messages cross threads as copies made by the
// queues, or as flat bytes. Every operation reports failure by its result and then leaves the
// message as it was.

#include <atomic>
#include <new>

#include <yolxx/app/TypeConstants.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/String.h>
#include <yolxx/support/SupportDefs.h>

class YHandler;

// The field store's parts, defined inside the library.
namespace yol_message {
struct Field;
struct Item;
struct NewItem;
class ArenaBuilder;
struct ArenaPlan;
}

class YOLXX_EXPORT YMessage {
public:
	YMessage();
	explicit YMessage(uint32 what);
	// Copies follow the rules of operator=, starting from team 0.
	YMessage(const YMessage &other);
	// Closes the reply port when this copy owns it; deletes its handle in any case.
	virtual ~YMessage();
	// Messages come from the global allocation functions; a posted copy lies in one block with
	// its fields, which delete frees whole.
	static void *operator new(size_t size);
	static void *operator new(size_t size, const std::nothrow_t &) noexcept;
	static void *operator new(size_t, void *where) noexcept { return where; }
	static void operator delete(void *block);

	// Copies what and every field. Target and reply port are kept only for a message built in
	// this team, the port on a new handle that the copy does not own; the reply address is kept
	// when there is no reply port. Assigning a message to itself changes nothing. Items that
	// cannot be copied for want of memory are left out.
	YMessage &operator=(const YMessage &other);

	// --- generic fields ---
	// With copy, the size bytes at data are copied (data may be NULL when size is 0: an item
	// without data); without, the pointer itself is kept. A NULL name always fails, as does a
	// second type for an existing name, and a copied item of a fixed-size type that does not
	// have its size. Copied items are at most 0x7fffffff bytes.
	bool AddData(const char *name, uint32 type, const void *data, uint32 size, bool copy);
	// The item's bytes (the owned block, or the kept pointer) and size (-1 for a kept pointer);
	// either out-pointer may be NULL.
	bool FindData(const char *name, uint32 type, int32 index, const void **data,
		int32 *size) const;
	bool FindData(const char *name, uint32 type, const void **data, int32 *size) const;
	bool ReplaceData(const char *name, uint32 type, int32 index, const void *data, uint32 size,
		bool copy);
	bool ReplaceData(const char *name, uint32 type, const void *data, uint32 size, bool copy);
	// One item; every item of the type; the whole name. A name left without items goes.
	bool RemoveData(const char *name, uint32 type, int32 index);
	bool RemoveData(const char *name, uint32 type);
	bool RemoveData(const char *name);
	bool HasData(const char *name, uint32 type, int32 index) const;
	// True at once for equal names (present or not); false when new_name exists.
	bool Rename(const char *old_name, const char *new_name);

	// Items of the type under the name; -1 when the name or the type is absent.
	int32 CountItems(const char *name, uint32 type) const;
	// 1 for a present name, -1 otherwise (a name has one type).
	int32 CountTypesByName(const char *name) const;
	// The type of the name (index 0 is the only one).
	bool TypeAt(const char *name, int32 index, uint32 *type) const;
	bool IsEmpty() const;
	// Frees every field; the routing data stays.
	void MakeEmpty();

	// The message, its routing and every item, through YOL_OUTPUT.
	void PrintToStream() const;

	// --- typed fields ---
	// Find without an index reads item 0. A NULL result pointer only tests that the item exists;
	// an item without data gives false. Remove and Has take the item's index.
	bool AddBool(const char *name, bool value);
	bool FindBool(const char *name, bool *value) const;
	bool FindBool(const char *name, int32 index, bool *value) const;
	bool ReplaceBool(const char *name, bool value);
	bool ReplaceBool(const char *name, int32 index, bool value);
	bool RemoveBool(const char *name, int32 index);
	bool HasBool(const char *name, int32 index) const;

	bool AddInt8(const char *name, int8 value);
	bool FindInt8(const char *name, int8 *value) const;
	bool FindInt8(const char *name, int32 index, int8 *value) const;
	bool ReplaceInt8(const char *name, int8 value);
	bool ReplaceInt8(const char *name, int32 index, int8 value);
	bool RemoveInt8(const char *name, int32 index);
	bool HasInt8(const char *name, int32 index) const;

	bool AddInt16(const char *name, int16 value);
	bool FindInt16(const char *name, int16 *value) const;
	bool FindInt16(const char *name, int32 index, int16 *value) const;
	bool ReplaceInt16(const char *name, int16 value);
	bool ReplaceInt16(const char *name, int32 index, int16 value);
	bool RemoveInt16(const char *name, int32 index);
	bool HasInt16(const char *name, int32 index) const;

	bool AddInt32(const char *name, int32 value);
	bool FindInt32(const char *name, int32 *value) const;
	bool FindInt32(const char *name, int32 index, int32 *value) const;
	bool ReplaceInt32(const char *name, int32 value);
	bool ReplaceInt32(const char *name, int32 index, int32 value);
	bool RemoveInt32(const char *name, int32 index);
	bool HasInt32(const char *name, int32 index) const;

	bool AddInt64(const char *name, int64 value);
	bool FindInt64(const char *name, int64 *value) const;
	bool FindInt64(const char *name, int32 index, int64 *value) const;
	bool ReplaceInt64(const char *name, int64 value);
	bool ReplaceInt64(const char *name, int32 index, int64 value);
	bool RemoveInt64(const char *name, int32 index);
	bool HasInt64(const char *name, int32 index) const;

	bool AddFloat(const char *name, float value);
	bool FindFloat(const char *name, float *value) const;
	bool FindFloat(const char *name, int32 index, float *value) const;
	bool ReplaceFloat(const char *name, float value);
	bool ReplaceFloat(const char *name, int32 index, float value);
	bool RemoveFloat(const char *name, int32 index);
	bool HasFloat(const char *name, int32 index) const;

	bool AddDouble(const char *name, double value);
	bool FindDouble(const char *name, double *value) const;
	bool FindDouble(const char *name, int32 index, double *value) const;
	bool ReplaceDouble(const char *name, double value);
	bool ReplaceDouble(const char *name, int32 index, double value);
	bool RemoveDouble(const char *name, int32 index);
	bool HasDouble(const char *name, int32 index) const;

	// A NULL string, or a YString without buffer, fails. The const char ** form points into the
	// message, valid until the item is replaced or removed.
	bool AddString(const char *name, const char *string);
	bool AddString(const char *name, const YString &string);
	bool FindString(const char *name, const char **string) const;
	bool FindString(const char *name, int32 index, const char **string) const;
	bool FindString(const char *name, YString *string) const;
	bool FindString(const char *name, int32 index, YString *string) const;
	bool ReplaceString(const char *name, const char *string);
	bool ReplaceString(const char *name, int32 index, const char *string);
	bool ReplaceString(const char *name, const YString &string);
	bool ReplaceString(const char *name, int32 index, const YString &string);
	bool RemoveString(const char *name, int32 index);
	bool HasString(const char *name, int32 index) const;

	bool AddPoint(const char *name, YPoint point);
	bool FindPoint(const char *name, YPoint *point) const;
	bool FindPoint(const char *name, int32 index, YPoint *point) const;
	bool ReplacePoint(const char *name, YPoint point);
	bool ReplacePoint(const char *name, int32 index, YPoint point);
	bool RemovePoint(const char *name, int32 index);
	bool HasPoint(const char *name, int32 index) const;

	bool AddRect(const char *name, YRect rect);
	bool FindRect(const char *name, YRect *rect) const;
	bool FindRect(const char *name, int32 index, YRect *rect) const;
	bool ReplaceRect(const char *name, YRect rect);
	bool ReplaceRect(const char *name, int32 index, YRect rect);
	bool RemoveRect(const char *name, int32 index);
	bool HasRect(const char *name, int32 index) const;

	// The pointer is kept, never followed; NULL fails. Flat forms carry it only back into this
	// process: Unflatten refuses kept pointers from another team.
	bool AddPointer(const char *name, const void *pointer);
	bool FindPointer(const char *name, void **pointer) const;
	bool FindPointer(const char *name, int32 index, void **pointer) const;
	bool ReplacePointer(const char *name, const void *pointer);
	bool ReplacePointer(const char *name, int32 index, const void *pointer);
	bool RemovePointer(const char *name, int32 index);
	bool HasPointer(const char *name, int32 index) const;

	// Stored as the message's flat form; Find unflattens within the item's own bytes. HasMessage
	// is true only for an item with data.
	bool AddMessage(const char *name, const YMessage *message);
	bool FindMessage(const char *name, YMessage *message) const;
	bool FindMessage(const char *name, int32 index, YMessage *message) const;
	bool ReplaceMessage(const char *name, const YMessage *message);
	bool ReplaceMessage(const char *name, int32 index, const YMessage *message);
	bool RemoveMessage(const char *name, int32 index);
	bool HasMessage(const char *name, int32 index) const;

	// --- routing ---
	// Answers this message with a copy of reply marked as a reply; reply_to, when given,
	// receives the answers to it. With a reply port (a synchronous sender waits there) the copy
	// is written to the port: Y_DUPLICATE_REPLY when the port holds a reply already, else the
	// write's status within the time-out. Otherwise it goes through a messenger to the reply
	// handler: -1 when there is none (or it is in another team), else the send's status.
	// Y_BAD_VALUE for a NULL reply.
	y_status_t SendReply(const YMessage *reply, YHandler *reply_to = NULL,
		y_bigtime_t timeout = Y_INFINITE_TIMEOUT) const;
	// A new message with that code, sent as above without a time-out.
	y_status_t SendReply(uint32 what, YHandler *reply_to = NULL) const;
	// The message has a reply port that can still be opened.
	bool IsSourceWaiting() const;
	bool IsReply() const;
	// The message has a reply address: a reply token or a reply port.
	bool WasDelivered() const;

	// --- flat form ---
	// 61 + (13 + name length + data length) per item; a kept pointer takes 8 data bytes. 0 when
	// the form would not fit the format's 32-bit sizes.
	uint32 FlattenedSize() const;
	// False for a NULL buffer, one of 60 bytes or less, or one too small for the form.
	bool Flatten(char *buffer, uint32 size) const;
	// Takes what, fields and the routing the header carries (target and reply address only from
	// this team; never a reply port) from exactly the header's total bytes, which must lie within
	// size. Either the whole message is read or nothing changes; the bytes may be anything. Kept
	// pointers come back only from this team, and only for types no typed Find reads through.
	bool Unflatten(const char *data, uint32 size);

	uint32 what;

private:
	typedef yol_message::Field Field;
	typedef yol_message::Item Item;
	typedef yol_message::NewItem NewItem;

	friend class YMessenger;
	friend class YLooper;
	friend class YMessageQueue;
	friend class YMessageInspector;	// tests look at the routing data

	void InitRouting(int64 team);
	// operator=, building the fields in room (CopyRoom bytes of other) when given.
	void Assign(const YMessage &other, void *room);
	// Closes the reply port when owned, deletes its handle and forgets it.
	void ReleaseReplyPort();
	void ResetAddresses();

	// Field store (MessageFields.cpp).
	Field *FindField(const char *name) const;
	Field *FindField(const char *name, uint32 length, uint32 hash) const;
	int32 FieldPosition(const Field *field) const;
	Item *FindItem(const char *name, uint32 type, int32 index) const;
	// Appends the item under the name, making the field when it is new. On failure nothing
	// changed and an adopted block is still the caller's.
	bool InsertItem(const char *name, uint32 length, uint32 hash, uint32 type,
		const NewItem &item);
	// Gives the field a copy of the name; false when memory runs out.
	bool RenameField(Field *field, const char *name, uint32 length);
	void RemoveField(int32 position);
	void RemoveItemAt(Field *field, int32 index);
	// Room for count fields in an empty message; without it the array grows as fields come.
	void ReserveFields(int32 count);
	void CopyFieldsFrom(const YMessage &other, void *room = NULL);
	// The other's fields built whole in one arena, in room (the other's CopyRoom bytes) when
	// given; false, with nothing changed, when memory runs out.
	bool CopyFieldsWhole(const YMessage &other, void *room);
	// Whether a copy of the fields is their arena moved along, else the plan of one.
	bool CopiesAsBlock() const;
	void PlanCopy(yol_message::ArenaPlan *plan) const;
	// The bytes of an arena that holds a copy of the fields, or 0 without fields.
	size_t CopyRoom() const;
	// A heap copy, as operator= makes it, in one block with its fields: a post costs one
	// allocation and one free. NULL when memory runs out.
	static YMessage *NewCopy(const YMessage &other);
	// Empties the message, then takes the builder's fields and arena and the index (may be NULL).
	void AdoptArena(yol_message::ArenaBuilder &builder, uint32 *index, uint32 indexMask);
	// Empties a message whose fields lie whole in its arena and hands the arena over, unfreed.
	void *DetachWholeArena();
	// The field members of an empty message, freeing nothing.
	void ForgetFields();
	// Unflatten for records whose names repeat apart from each other: item by item.
	bool ReadFieldsOneByOne(const uint8 *records, uint32 length, uint64 count, bool fromThisTeam);
	void SwapFields(YMessage &other);
	// Every change of the fields comes through here: the kept flat records no longer hold.
	void FieldsChanged();
	// Keeps the records just written, at the second flatten of unchanged fields.
	void KeepFlatRecords(const uint8 *records, uint64 count) const;
	void RebuildIndex();
	void IndexField(int32 position);

	// Puts the item in place of item index of the name's type; on success the old item is freed
	// and the message owns the new one's block.
	bool ReplaceItem(const char *name, uint32 type, int32 index, const Item &item);
	// The part every Find shares: false without the item, and without data when a value is
	// wanted; otherwise true, with the item when wanted (else NULL).
	bool FindWithData(const char *name, uint32 type, int32 index, bool wanted,
		const Item **item) const;
	bool FindValue(const char *name, uint32 type, int32 index, void *value, uint32 size) const;

	Field **fFields;
	int32 fFieldCount;
	int32 fFieldCapacity;
	// Open-addressing table of field positions + 1 (0: free slot), only for larger messages.
	uint32 *fIndex;
	uint32 fIndexMask;
	// The flat size, kept up to date so FlattenedSize and nested messages cost nothing extra.
	uint64 fFlatSize;
	// The block that copies and unflattened messages are built in (MessageFields.h), or NULL;
	// fFieldsInArena: the field array lies in it.
	void *fArena;
	bool fFieldsInArena;
	// The flat records (the bytes after the header) of the fields as they stand, fFlatItems of
	// them, or NULL: the bytes read by Unflatten (in the arena), or a block of fFlatCache kept at
	// the second Flatten of unchanged fields. Any change of the fields drops them. fFlattened:
	// flattened since the last change. Flatten is const and may run in several threads at once
	// on one unchanged message, so what it keeps is published atomically: the first block to
	// land in fFlatCache wins, fFlatItems is stored before fFlatRecords is released.
	mutable std::atomic<const uint8 *> fFlatRecords;
	mutable std::atomic<void *> fFlatCache;
	mutable std::atomic<uint64> fFlatItems;
	mutable std::atomic<bool> fFlattened;
	// Every field lies whole in the arena, as AdoptArena left them: emptying frees one block.
	bool fWholeInArena;

	int64 fTeam;
	uint64 fTargetToken;
	int64 fTargetStamp;
	uint64 fReplyToken;
	int64 fReplyStamp;
	void *fReplyPort;
	bool fOwnsPort;
	bool fIsReply;

public:
	// --- messenger fields ---
	// Stored as 44 bytes: uint32 40 (native byte order), then the flat messenger. Find fills the
	// messenger with YMessenger::Unflatten, so a messenger whose handler is gone comes back
	// empty. A NULL messenger fails Add and Replace; HasMessenger is true only for an item with
	// data.
	bool AddMessenger(const char *name, const class YMessenger &messenger);
	bool AddMessenger(const char *name, const class YMessenger *messenger);
	bool FindMessenger(const char *name, class YMessenger *messenger) const;
	bool FindMessenger(const char *name, int32 index, class YMessenger *messenger) const;
	bool ReplaceMessenger(const char *name, const class YMessenger &messenger);
	bool ReplaceMessenger(const char *name, int32 index, const class YMessenger &messenger);
	bool ReplaceMessenger(const char *name, const class YMessenger *messenger);
	bool ReplaceMessenger(const char *name, int32 index, const class YMessenger *messenger);
	bool RemoveMessenger(const char *name, int32 index);
	bool HasMessenger(const char *name, int32 index) const;
};
