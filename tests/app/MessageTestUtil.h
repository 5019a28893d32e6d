#pragma once
// Test helpers for messages: the routing data behind YMessage's interface, and its flat bytes.

#include <string.h>

#include <string>

#include <yolxx/app/Message.h>

class YMessageInspector {
public:
	static int64 Team(const YMessage &m) { return m.fTeam; }
	static uint64 TargetToken(const YMessage &m) { return m.fTargetToken; }
	static int64 TargetStamp(const YMessage &m) { return m.fTargetStamp; }
	static uint64 ReplyToken(const YMessage &m) { return m.fReplyToken; }
	static int64 ReplyStamp(const YMessage &m) { return m.fReplyStamp; }
	static void *ReplyPort(const YMessage &m) { return m.fReplyPort; }
	static bool OwnsPort(const YMessage &m) { return m.fOwnsPort; }
	static bool HasIndex(const YMessage &m) { return m.fIndex != NULL; }

	static void SetTeam(YMessage &m, int64 team) { m.fTeam = team; }
	static void SetTarget(YMessage &m, uint64 token, int64 stamp)
	{
		m.fTargetToken = token;
		m.fTargetStamp = stamp;
	}
	static void SetReply(YMessage &m, uint64 token, int64 stamp)
	{
		m.fReplyToken = token;
		m.fReplyStamp = stamp;
	}
	static void SetIsReply(YMessage &m, bool isReply) { m.fIsReply = isReply; }
	// Only for flattening: the handle is never used, and must be cleared before the message goes.
	static void SetReplyPort(YMessage &m, void *port, bool owns)
	{
		m.fReplyPort = port;
		m.fOwnsPort = owns;
	}
};

namespace message_test {

// A four-character code, first character in the high byte.
constexpr uint32
Code(const char (&text)[5])
{
	return (uint32)(uint8)text[0] << 24 | (uint32)(uint8)text[1] << 16
		| (uint32)(uint8)text[2] << 8 | (uint32)(uint8)text[3];
}

// The message's flat form, or "" when it cannot be flattened.
inline std::string
FlatBytes(const YMessage &message)
{
	std::string bytes(message.FlattenedSize(), '\0');
	if (bytes.empty() || !message.Flatten(&bytes[0], (uint32)bytes.size()))
		return std::string();
	return bytes;
}

// Writes flat forms byte by byte, as a foreign writer would: the header, then records.
class FlatBuilder {
public:
	struct Header {
		uint32 what = 0;
		int64 team = 0;
		uint64 targetToken = Y_MAXUINT64;
		int64 targetStamp = INT64_MAX;
		uint64 replyToken = Y_MAXUINT64;
		int64 replyStamp = INT64_MAX;
		uint32 portMarker = 0;
		uint8 isReply = 0;
	};

	FlatBuilder &U8(uint8 value)
	{
		fRecords.push_back((char)value);
		return *this;
	}
	FlatBuilder &U32(uint32 value)
	{
		for (int i = 0; i < 4; i++)
			U8((uint8)(value >> (8 * i)));
		return *this;
	}
	FlatBuilder &U64(uint64 value)
	{
		U32((uint32)value);
		return U32((uint32)(value >> 32));
	}
	FlatBuilder &Bytes(const std::string &bytes)
	{
		fRecords += bytes;
		return *this;
	}
	// One whole record; counted for the header.
	FlatBuilder &Record(const std::string &name, uint32 type, uint8 copied, const std::string &data)
	{
		U32((uint32)name.size()).Bytes(name).U32(type).U8(copied).U32((uint32)data.size());
		fCount++;
		return Bytes(data);
	}
	// A record whose data is a kept pointer's value of the given width.
	FlatBuilder &PointerRecord(const std::string &name, uint64 value, int width)
	{
		U32((uint32)name.size()).Bytes(name).U32(Y_POINTER_TYPE).U8(0).U32((uint32)width);
		fCount++;
		for (int i = 0; i < width; i++)
			U8((uint8)(value >> (8 * i)));
		return *this;
	}

	// The flat form: total is the real length unless given, count the records unless given.
	std::string Build(const Header &header, int64 total = -1, int64 count = -1) const
	{
		FlatBuilder h;
		const uint64 length = 61 + fRecords.size();
		h.U32(total >= 0 ? (uint32)total : (uint32)length).U32(header.what).U64((uint64)header.team)
			.U64(header.targetToken).U64((uint64)header.targetStamp).U64(header.replyToken)
			.U64((uint64)header.replyStamp).U32(header.portMarker).U8(header.isReply)
			.U64(count >= 0 ? (uint64)count : fCount);
		return h.fRecords + fRecords;
	}

private:
	std::string fRecords;
	uint64 fCount = 0;
};

inline std::string
Int32Bytes(int32 value)
{
	std::string bytes(4, '\0');
	memcpy(&bytes[0], &value, 4);
	return bytes;
}

}	// namespace message_test
