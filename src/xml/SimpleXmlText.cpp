#include "xml/SimpleXmlText.h"

#include <string.h>

#include <yolxx/support/String.h>

#include "support/Alloc.h"

namespace {

bool
is_blank(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool
is_quote(char c)
{
	return c == '"' || c == '\'';
}

const char kSpaceEntity[] = "&nbsp;";
const size_t kSpaceEntityLength = sizeof(kSpaceEntity) - 1;

}	// namespace

// The text being scanned, T, is kept as two stacks: the bytes in front of the scan position
// (done, in order) and the bytes from it on (pending, reversed, so the top is the byte under
// the scan). Removing a byte at, behind or in front of the position and stepping back one byte
// are then constant-time moves between the stacks.
void
yol_xml_normalise(const char *text, int length, YString *out)
{
	out->MakeEmpty();
	if (text == NULL || length <= 0)
		return;
	size_t spaces = 0;
	for (int i = 0; i < length; i++)
		spaces += text[i] == ' ';
	// T never grows beyond the input with every space spelt "&nbsp;".
	const size_t bound = (size_t)length + spaces * (kSpaceEntityLength - 1);
	char *done = static_cast<char *>(yol_malloc(bound));
	char *pending = static_cast<char *>(yol_malloc(bound));
	if (done == NULL || pending == NULL) {
		yol_free(done);
		yol_free(pending);
		return;
	}
	size_t d = 0;
	size_t p = 0;
	for (int i = length - 1; i >= 0; i--)
		pending[p++] = text[i];

	// Looking again at the byte in front of the scan after a removal; a quote is skipped.
	auto step_back = [&]() {
		if (d > 0 && !is_quote(done[d - 1]))
			pending[p++] = done[--d];
	};
	// Removing the byte just behind the one under the scan (which stays under it).
	auto remove_next = [&]() {
		pending[p - 2] = pending[p - 1];
		p--;
	};

	bool quoted = false;
	while (p > 0) {
		const char c = pending[p - 1];
		const bool hasNext = p > 1;
		const char next = hasNext ? pending[p - 2] : '\0';
		if (is_quote(c)) {
			quoted = !quoted;
		} else if (c == ' ' && quoted) {
			memcpy(done + d, kSpaceEntity, kSpaceEntityLength);
			d += kSpaceEntityLength;
			p--;
			continue;
		} else if (c == ' ') {
			if (hasNext && next == ' ') {
				remove_next();
				continue;
			}
			if (d == 0 || !hasNext) {
				p--;
				step_back();
				continue;
			}
		} else if (c == '\t' || c == '\r' || c == '\n') {
			p--;
			step_back();
			continue;
		} else {
			if ((c == '<' || c == '=') && hasNext && next == ' ') {
				remove_next();
				continue;
			}
			if ((c == '=' || c == '>') && d > 0 && is_blank(done[d - 1])) {
				d--;
				step_back();
				continue;
			}
		}
		done[d++] = c;
		p--;
	}
	if (d <= 0x7ffffffe)
		out->SetTo(done, (int)d);
	yol_free(done);
	yol_free(pending);
}

void
yol_xml_decode_entities(YString *text)
{
	static const char *const kEntities[][2] = {
		{"&nbsp;", " "},
		{"&lt;", "<"},
		{"&gt;", ">"},
		{"&amp;", "&"},
		{"&copy;", "\xC2\xA9"},
		{"&reg;", "\xC2\xAE"},
		{"&quot;", "\""},
	};
	for (const auto &entity : kEntities) {
		if (text->Length() == 0)
			return;
		text->ReplaceAll(entity[0], entity[1], 0);
	}
}
