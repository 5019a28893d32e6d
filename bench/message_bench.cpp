// Flat form throughput, copies and field lookup cost of YMessage, against a plain memcpy of the
// same bytes (the physical limit of any flatten, unflatten or copy). A message keeps its flat
// records from Unflatten, or from its second Flatten, until it changes: BM_Flatten measures
// those kept records, BM_FlattenAfterChange the record-by-record writing. BM_WalkTheFlatRecords
// is the floor of any reader of the form.

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <yolxx/app/Message.h>

namespace {

// A message of count fields of mixed types, one item each, as GUI events and replies hold them.
YMessage
MessageOf(int count)
{
	YMessage message(0x5f4d444e);
	char name[32];
	for (int i = 0; i < count; i++) {
		snprintf(name, sizeof(name), "field %d", i);
		switch (i % 4) {
		case 0: message.AddInt32(name, i); break;
		case 1: message.AddPoint(name, YPoint(i, -i)); break;
		case 2: message.AddString(name, "a short string value"); break;
		default: message.AddInt64(name, (int64)i << 32); break;
		}
	}
	return message;
}

std::string
FlatOf(const YMessage &message)
{
	std::string bytes(message.FlattenedSize(), '\0');
	message.Flatten(&bytes[0], (uint32)bytes.size());
	return bytes;
}

void
BM_Flatten(benchmark::State &state)
{
	const YMessage message = MessageOf((int)state.range(0));
	std::string buffer(message.FlattenedSize(), '\0');
	for (auto _ : state) {
		message.Flatten(&buffer[0], (uint32)buffer.size());
		benchmark::DoNotOptimize(buffer.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)buffer.size());
}

// Flattening a message read from bytes and not changed since, as a message passed on is.
void
BM_FlattenUnflattened(benchmark::State &state)
{
	const std::string bytes = FlatOf(MessageOf((int)state.range(0)));
	YMessage message;
	message.Unflatten(bytes.data(), (uint32)bytes.size());
	std::string buffer(bytes.size(), '\0');
	for (auto _ : state) {
		message.Flatten(&buffer[0], (uint32)buffer.size());
		benchmark::DoNotOptimize(buffer.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)buffer.size());
}

// A message flattened once after every change: the cost of a first flatten.
void
BM_FlattenAfterChange(benchmark::State &state)
{
	YMessage message = MessageOf((int)state.range(0));
	std::string buffer(message.FlattenedSize() + 8, '\0');
	for (auto _ : state) {
		message.ReplaceInt32("field 0", 1);
		message.Flatten(&buffer[0], (uint32)buffer.size());
		benchmark::DoNotOptimize(buffer.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)buffer.size());
}

void
BM_Unflatten(benchmark::State &state)
{
	const std::string bytes = FlatOf(MessageOf((int)state.range(0)));
	YMessage message;
	for (auto _ : state) {
		message.Unflatten(bytes.data(), (uint32)bytes.size());
		benchmark::DoNotOptimize(&message);
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

// Each form read into a message of its own, as a message arriving from a port is: the message
// above reuses its block from one read to the next.
void
BM_UnflattenIntoNewMessage(benchmark::State &state)
{
	const std::string bytes = FlatOf(MessageOf((int)state.range(0)));
	for (auto _ : state) {
		YMessage message;
		message.Unflatten(bytes.data(), (uint32)bytes.size());
		benchmark::DoNotOptimize(&message);
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

// Only steps from record to record through their two lengths, checking each against the bytes
// left: the least any reader of the flat form does, before checking or storing anything.
void
BM_WalkTheFlatRecords(benchmark::State &state)
{
	const std::string bytes = FlatOf(MessageOf((int)state.range(0)));
	const uint8 *records = reinterpret_cast<const uint8 *>(bytes.data()) + 61;
	const uint32 length = (uint32)bytes.size() - 61;
	uint64 count;
	memcpy(&count, bytes.data() + 53, sizeof(count));
	for (auto _ : state) {
		benchmark::DoNotOptimize(records);
		uint32 at = 0;
		bool whole = true;
		for (uint64 i = 0; i < count && whole; i++) {
			uint32 name, data;
			if (length - at < 13) {
				whole = false;
				break;
			}
			memcpy(&name, records + at, 4);
			if (length - at - 13 < name) {
				whole = false;
				break;
			}
			memcpy(&data, records + at + 9 + name, 4);
			if (length - at - 13 - name < data)
				whole = false;
			at += 13 + name + data;
		}
		benchmark::DoNotOptimize(whole);
		benchmark::DoNotOptimize(at);
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

void
BM_MemcpyOfTheFlatBytes(benchmark::State &state)
{
	const std::string bytes = FlatOf(MessageOf((int)state.range(0)));
	std::string buffer(bytes.size(), '\0');
	for (auto _ : state) {
		memcpy(&buffer[0], bytes.data(), bytes.size());
		benchmark::DoNotOptimize(buffer.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

// A copy, as every post makes one: against the memcpy of the message's flat bytes.
void
BM_Copy(benchmark::State &state)
{
	const YMessage message = MessageOf((int)state.range(0));
	for (auto _ : state) {
		YMessage copy(message);
		benchmark::DoNotOptimize(&copy);
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)message.FlattenedSize());
}

// A copy of a message read from bytes, as a message from a port is copied on: one block.
void
BM_CopyOfAMessageReadFromBytes(benchmark::State &state)
{
	const std::string bytes = FlatOf(MessageOf((int)state.range(0)));
	YMessage message;
	message.Unflatten(bytes.data(), (uint32)bytes.size());
	for (auto _ : state) {
		YMessage copy(message);
		benchmark::DoNotOptimize(&copy);
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

// Looks up every field in turn, so the cost is the average over positions.
void
BM_FindInt32(benchmark::State &state)
{
	const int count = (int)state.range(0);
	YMessage message;
	std::vector<std::string> names;
	char name[32];
	for (int i = 0; i < count; i++) {
		snprintf(name, sizeof(name), "field %d", i);
		names.push_back(name);
		message.AddInt32(name, i);
	}
	size_t next = 0;
	for (auto _ : state) {
		int32 value;
		benchmark::DoNotOptimize(message.FindInt32(names[next].c_str(), &value));
		benchmark::DoNotOptimize(value);
		if (++next == names.size())
			next = 0;
	}
	state.SetItemsProcessed((int64_t)state.iterations());
}

}	// namespace

BENCHMARK(BM_Flatten)->Arg(1)->Arg(10)->Arg(16)->Arg(256);
BENCHMARK(BM_FlattenUnflattened)->Arg(1)->Arg(10)->Arg(256);
BENCHMARK(BM_FlattenAfterChange)->Arg(1)->Arg(10)->Arg(256);
BENCHMARK(BM_Unflatten)->Arg(1)->Arg(10)->Arg(16)->Arg(256);
BENCHMARK(BM_UnflattenIntoNewMessage)->Arg(1)->Arg(10)->Arg(256);
BENCHMARK(BM_WalkTheFlatRecords)->Arg(1)->Arg(10)->Arg(256);
BENCHMARK(BM_Copy)->Arg(1)->Arg(10)->Arg(256);
BENCHMARK(BM_CopyOfAMessageReadFromBytes)->Arg(1)->Arg(10)->Arg(256);
BENCHMARK(BM_MemcpyOfTheFlatBytes)->Arg(1)->Arg(10)->Arg(16)->Arg(256);
BENCHMARK(BM_FindInt32)->Arg(1)->Arg(8)->Arg(16)->Arg(256)->Arg(4096)->Arg(65536);
