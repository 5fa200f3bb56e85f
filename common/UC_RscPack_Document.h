// A document (".ztb") is a scrambled resource pack. Both programs make an unscrambled copy of
// it in their work folder and read that copy as a pack; these routines keep the reading road
// honest towards the user: the document's head is checked before anything is copied, and a
// refusal names the document, never the scratch copy.
#pragma once
#include <functional>
#include <string>

// "The file <Document> is not a Zentrel Browser document."
std::string NotADocumentText(const std::string& Document);

// Reads and unscrambles only the first 68 bytes of Document, the pack header, and refuses
// (rtl::EPackError, NotADocumentText) a file that cannot be a document: one shorter than the
// header or longer than a pack can be (2 GiB), without the pack's sign 101, or whose header
// places the item count or the first item's data outside the file. So a large file that is
// no document is refused before it is copied. EFOpenError when Document cannot be read.
void CheckDocumentHead(const std::string& Document);

// Runs Read, which reads Copy, the unscrambled copy of Document; a refusal of the pack that
// names Copy is raised again naming Document.
void ReadDocumentCopy(const std::string& Document, const std::string& Copy, const std::function<void()>& Read);
