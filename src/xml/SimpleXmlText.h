#pragma once
// The text rules of the simple XML reader: normalising a tag's inside or the text between tags,
// and decoding the seven entities. Internal.

class YString;

// Normalises length bytes of text into *out (emptied first), scanning from the first byte to the
// last with a quote flag that " and ' toggle:
// - a space inside quotes becomes "&nbsp;";
// - a space outside quotes swallows the spaces behind it, and goes itself when it is then the
//   first or last byte;
// - tabs, carriage returns and line feeds go, inside quotes too;
// - the spaces behind "<" or "=" go, and one blank in front of "=" or ">".
// After a removal the byte in front is looked at again (a space a removal leaves at the end goes
// too); a quote is never looked at twice, so its flag does not flip back. Linear time. When
// memory runs out *out is left empty.
void yol_xml_normalise(const char *text, int length, YString *out);

// Replaces &nbsp; &lt; &gt; &amp; &copy; &reg; &quot; in that order, each everywhere, so
// "&amp;lt;" gives "&lt;".
void yol_xml_decode_entities(YString *text);
