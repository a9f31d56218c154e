#pragma once

#include <string>

class wxXmlDocument;

// Parses a whole XML document into `document` as the toolkit's loader does
// with whitespace nodes kept: elements with their attributes in order, text,
// CDATA sections, comments and processing instructions as nodes of their own
// (the XML declaration aside); nothing outside the root element is kept.
// False, with the document left empty, when the bytes are not well-formed.
//
// Its time is linear in the size of the document. The toolkit's loader
// appends each piece of text the parser reports to the text so far, and the
// parser reports every line of a text as a piece of its own, so a text of a
// million lines took minutes; it also finds the end of an element's children
// by walking them, once per child.
bool LoadXmlDocument(const std::string& bytes, wxXmlDocument& document);
